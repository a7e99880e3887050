#pragma once
// What the diary keeps of its own in NUVELO.INI, section [NUVELO]: how
// national holidays are marked and which month it opens at. A missing
// section, key or any other value is the first choice of each.

#include <filesystem>

namespace nuvelo {

inline constexpr char kOptionsSection[] = "NUVELO";

enum class HolidayMode { Table, Law };     // HOLIDAYS=TABLE / LAW
enum class StartMonth { Setting, Today };  // START=SETTING / TODAY

struct DiaryOptions {
  HolidayMode holidays = HolidayMode::Table;
  StartMonth start = StartMonth::Setting;
  bool operator==(const DiaryOptions&) const = default;
};

DiaryOptions readDiaryOptions(const std::filesystem::path& folder);

// One key through the one settings writer; only into a settings file that
// exists, never touching [PERN]. False when nothing was written.
bool writeHolidayMode(const std::filesystem::path& folder, HolidayMode mode);
bool writeStartMonth(const std::filesystem::path& folder, StartMonth start);

}  // namespace nuvelo
