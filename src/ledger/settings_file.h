#pragma once
// NUVELO.INI beside the ledger folder, in Shift_JIS: section [PERN] as the
// older program keeps it (the user's name, a date, the rate and the month to
// open at), and the diary's own sections for what came later: [NUVELO] (its
// options) and [GOAL] (the campaign goal). Each section has one reader and one
// writer here, and only this file's source names their keys.

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "calendar/time_of_day.h"
#include "calendar/year_month.h"
#include "palette/palette.h"
#include "platform/file_error.h"
#include "text/text.h"

namespace nuvelo {

inline constexpr char kSettingsFileName[] = "NUVELO.INI";
// Far more than any settings file the diary writes (a few hundred bytes): a
// larger one is no settings file, and is never read into memory.
inline constexpr std::size_t kSettingsFileLimit = std::size_t{1} << 20;

std::filesystem::path settingsPath(const std::filesystem::path& appFolder);

// Whether a file of exactly that path exists.
bool settingsFileExists(const std::filesystem::path& appFolder);

// The settings file's bytes; nothing when it cannot be read or is larger than
// kSettingsFileLimit (FileErrc::tooLarge).
std::optional<std::string> readSettingsFile(const std::filesystem::path& appFolder, FileError* why = nullptr);

// [PERN], as the older program keeps it. Every value lands in a field of its
// width, cut or filled with half-width spaces; the diary works with the
// readings below, which are made here and nowhere else.
struct PersonalSettings {
  FixedText<12> name;   // the user's name, filled with full-width spaces
  FixedText<10> birth;  // a date nothing depends on
  FixedText<4> rate;    // repetitions per hour
  FixedText<6> month;   // YYYYMM, the month to open at

  // The rate's value, as every count of repetitions uses it (0 when blank).
  double perHour() const { return valueOf(rate); }
  // The month as the start-up reads it; nothing when it does not read as a
  // number, which makes the file a broken one.
  std::optional<YearMonth> yearMonth() const { return YearMonth::fromSetting(month); }
};

// [NUVELO]. A missing section, key or any other value is the first choice of each.
enum class HolidayMode { Table, Law };           // HOLIDAYS=TABLE / LAW
enum class StartMonth { Setting, Today };        // START=SETTING / TODAY
inline constexpr int kLongestTimerLength = 999;  // minutes, as many as a day holds
struct DiaryOptions {
  HolidayMode holidays = HolidayMode::Table;
  StartMonth start = StartMonth::Setting;
  // TIMER=minutes, 1 to kLongestTimerLength in half-width digits: the timer's
  // length; none when missing, empty or anything else.
  std::optional<int> timerLength;
  std::u32string backupFolder;        // BACKUPTO: a second folder for the backup generations; empty for none
  bool trayIcon = false;              // TRAY=ON / OFF: the icon in the notification area
  std::optional<TimeOfDay> remindAt;  // REMIND=HH:MM; empty (or not a time) for none
  Theme theme = Theme::Light;         // THEME=LIGHT / DARK: the colours of every window
  bool operator==(const DiaryOptions&) const = default;
};

// [GOAL]: target, start day and end day as kept (the goal's own rules read them).
struct GoalTexts {
  std::u32string target;
  std::u32string from;
  std::u32string until;
  bool operator==(const GoalTexts&) const = default;
};

struct Settings {
  PersonalSettings personal;
  DiaryOptions options;
  GoalTexts goal;
};

// Every section from one read of the file; what the file, a section or a key
// lacks reads as empty text, and so does every key of a file that cannot be
// read (too large among them): its NOWYM makes it a broken settings file.
// Never creates or changes the file.
Settings readSettings(const std::filesystem::path& appFolder);

// The writers change only their own keys; every other line keeps its bytes,
// and the file is replaced atomically: false when the write failed, and the
// file is then as it was (a file that cannot be read is never replaced).
//
// The four [PERN] keys in one replacement, in the order name, birth, rate,
// month: the same bytes as four single-key writes, but a failure leaves every
// key as it was. Creates file and section when missing.
bool writePersonalSettings(const std::filesystem::path& appFolder, const PersonalSettings& values);

// The diary's own sections are written only into a settings file that exists:
// what a later feature keeps never starts a settings file, which would skip the
// first run. [NUVELO] one key at a time, as the menu changes them.
bool writeHolidayMode(const std::filesystem::path& appFolder, HolidayMode mode);
bool writeStartMonth(const std::filesystem::path& appFolder, StartMonth start);
// None keeps the key with an empty value.
bool writeTimerLength(const std::filesystem::path& appFolder, std::optional<int> minutes);
// Empty keeps the key with an empty value: no second folder.
bool writeBackupFolder(const std::filesystem::path& appFolder, std::u32string_view folder);
bool writeTrayIcon(const std::filesystem::path& appFolder, bool shown);
// Nothing writes the key with an empty value.
bool writeRemindTime(const std::filesystem::path& appFolder, std::optional<TimeOfDay> at);
bool writeTheme(const std::filesystem::path& appFolder, Theme theme);
// All three [GOAL] keys; empty texts keep the keys with empty values.
bool writeGoalTexts(const std::filesystem::path& appFolder, const GoalTexts& goal);

// One key, for tools and tests that look at a single line. A value is read as
// at most 255 bytes; `readSetting` and `writeSetting` are of [PERN], and
// `writeSetting` creates file and section when missing, as the older program's
// profile calls did. `writeSettingsIn` writes only into a file that exists.
std::u32string readSetting(const std::filesystem::path& appFolder, std::string_view key);
bool writeSetting(const std::filesystem::path& appFolder, std::string_view key, std::u32string_view value);
std::u32string readSettingIn(const std::filesystem::path& appFolder, std::string_view section, std::string_view key);
struct Setting {
  std::string_view key;
  std::u32string_view value;
};
bool writeSettingsIn(const std::filesystem::path& appFolder, std::string_view section,
                     std::initializer_list<Setting> settings);

}  // namespace nuvelo
