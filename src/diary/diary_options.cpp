#include "diary/diary_options.h"

#include "ledger/settings_file.h"

namespace nuvelo {

DiaryOptions readDiaryOptions(const std::filesystem::path& folder) {
  DiaryOptions o;
  const auto values = readSettingsIn(folder, kOptionsSection, {"HOLIDAYS", "START"});
  if (values[0] == U"LAW") o.holidays = HolidayMode::Law;
  if (values[1] == U"TODAY") o.start = StartMonth::Today;
  return o;
}

bool writeHolidayMode(const std::filesystem::path& folder, HolidayMode mode) {
  return writeSettingsIn(folder, kOptionsSection, {{"HOLIDAYS", mode == HolidayMode::Law ? U"LAW" : U"TABLE"}});
}

bool writeStartMonth(const std::filesystem::path& folder, StartMonth start) {
  return writeSettingsIn(folder, kOptionsSection, {{"START", start == StartMonth::Today ? U"TODAY" : U"SETTING"}});
}

}  // namespace nuvelo
