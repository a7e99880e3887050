#include "ledger/settings_file.h"

#include "codepage/sjis.h"
#include "ledger/ini_file.h"
#include "platform/atomic_file.h"

namespace nuvelo {
namespace fs = std::filesystem;

namespace {

// The sections and keys, the one place that names them.
constexpr char kPern[] = "PERN";
constexpr char kName[] = "NAME";
constexpr char kBirth[] = "BIRTH";
constexpr char kRate[] = "RIZUMU";
constexpr char kMonth[] = "NOWYM";

constexpr char kOptions[] = "NUVELO";
constexpr char kHolidays[] = "HOLIDAYS";
constexpr char kStart[] = "START";
constexpr char kTimerLength[] = "TIMER";
constexpr char kBackupTo[] = "BACKUPTO";
constexpr char kTray[] = "TRAY";
constexpr char kRemind[] = "REMIND";
constexpr char kTheme[] = "THEME";

constexpr char kGoal[] = "GOAL";
constexpr char kTarget[] = "TARGET";
constexpr char kFrom[] = "FROM";
constexpr char kUntil[] = "UNTIL";

constexpr std::size_t kValueLimit = 255;  // bytes, as a 256-byte buffer leaves

// Cuts to at most `limit` bytes without splitting a double-byte character.
std::string cutBytes(const std::string& s, std::size_t limit) {
  if (s.size() <= limit) return s;
  std::size_t i = 0;
  while (i < limit) {
    const auto b = static_cast<unsigned char>(s[i]);
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    const std::size_t w = lead ? 2 : 1;
    if (i + w > limit) break;
    i += w;
  }
  return s.substr(0, i);
}

// The file as read once; a missing or unreadable file is an empty document.
class SettingsDocument {
 public:
  explicit SettingsDocument(const fs::path& appFolder) : doc_(readSettingsFile(appFolder).value_or(std::string())) {}

  std::u32string value(std::string_view section, std::string_view key) const {
    const auto v = doc_.value(section, key);
    return v ? sjis::decode(cutBytes(*v, kValueLimit)) : std::u32string();
  }

 private:
  ini::Document doc_;
};

PersonalSettings personalSettingsOf(const SettingsDocument& doc) {
  PersonalSettings p;
  p.name = doc.value(kPern, kName);
  p.birth = doc.value(kPern, kBirth);
  p.rate = doc.value(kPern, kRate);
  p.month = doc.value(kPern, kMonth);
  return p;
}

DiaryOptions diaryOptionsOf(const SettingsDocument& doc) {
  DiaryOptions o;
  if (doc.value(kOptions, kHolidays) == U"LAW") o.holidays = HolidayMode::Law;
  if (doc.value(kOptions, kStart) == U"TODAY") o.start = StartMonth::Today;
  const std::u32string length = doc.value(kOptions, kTimerLength);
  // At most four digits read as a number; a longer run is out of range anyway.
  if (!length.empty() && length.size() <= 4 && allHalfWidthDigits(length)) {
    const auto minutes = static_cast<int>(integerValueOf(length));
    if (minutes >= 1 && minutes <= kLongestTimerLength) o.timerLength = minutes;
  }
  o.backupFolder = doc.value(kOptions, kBackupTo);
  o.trayIcon = doc.value(kOptions, kTray) == U"ON";
  o.remindAt = TimeOfDay::parse(doc.value(kOptions, kRemind));
  if (doc.value(kOptions, kTheme) == U"DARK") o.theme = Theme::Dark;
  return o;
}

GoalTexts goalTextsOf(const SettingsDocument& doc) {
  return {doc.value(kGoal, kTarget), doc.value(kGoal, kFrom), doc.value(kGoal, kUntil)};
}

enum class MissingFile { Start, Refuse };

bool writeInto(const fs::path& appFolder, std::string_view section, std::initializer_list<Setting> settings,
               MissingFile missing) {
  const fs::path path = settingsPath(appFolder);
  std::error_code ec;
  std::string old;
  if (fs::exists(path, ec)) {
    const auto bytes = readSettingsFile(appFolder);
    if (!bytes) return false;
    old = *bytes;
  } else if (missing == MissingFile::Refuse) {
    return false;
  }
  ini::Document doc(old);
  for (const Setting& s : settings) doc.set(section, s.key, sjis::encode(s.value));
  return replaceFileAtomically(path, doc.bytes());
}

}  // namespace

fs::path settingsPath(const fs::path& appFolder) { return appFolder / kSettingsFileName; }

bool settingsFileExists(const fs::path& appFolder) {
  // A file: a folder of that name is no settings file.
  std::error_code ec;
  return fs::is_regular_file(settingsPath(appFolder), ec);
}

std::optional<std::string> readSettingsFile(const fs::path& appFolder, FileError* why) {
  return readFileWithin(settingsPath(appFolder), kSettingsFileLimit, why);
}

Settings readSettings(const fs::path& appFolder) {
  const SettingsDocument doc(appFolder);
  return {personalSettingsOf(doc), diaryOptionsOf(doc), goalTextsOf(doc)};
}

bool writePersonalSettings(const fs::path& appFolder, const PersonalSettings& values) {
  return writeInto(appFolder, kPern,
                   {{kName, values.name}, {kBirth, values.birth}, {kRate, values.rate}, {kMonth, values.month}},
                   MissingFile::Start);
}

bool writeHolidayMode(const fs::path& appFolder, HolidayMode mode) {
  return writeInto(appFolder, kOptions, {{kHolidays, mode == HolidayMode::Law ? U"LAW" : U"TABLE"}},
                   MissingFile::Refuse);
}

bool writeStartMonth(const fs::path& appFolder, StartMonth start) {
  return writeInto(appFolder, kOptions, {{kStart, start == StartMonth::Today ? U"TODAY" : U"SETTING"}},
                   MissingFile::Refuse);
}

bool writeTimerLength(const fs::path& appFolder, std::optional<int> minutes) {
  const std::u32string value = minutes ? decimalText(*minutes) : std::u32string();
  return writeInto(appFolder, kOptions, {{kTimerLength, value}}, MissingFile::Refuse);
}

bool writeBackupFolder(const fs::path& appFolder, std::u32string_view folder) {
  return writeInto(appFolder, kOptions, {{kBackupTo, folder}}, MissingFile::Refuse);
}

bool writeTrayIcon(const fs::path& appFolder, bool shown) {
  return writeInto(appFolder, kOptions, {{kTray, shown ? U"ON" : U"OFF"}}, MissingFile::Refuse);
}

bool writeRemindTime(const fs::path& appFolder, std::optional<TimeOfDay> at) {
  const std::u32string value = at ? at->text() : std::u32string();
  return writeInto(appFolder, kOptions, {{kRemind, value}}, MissingFile::Refuse);
}

bool writeTheme(const fs::path& appFolder, Theme theme) {
  return writeInto(appFolder, kOptions, {{kTheme, theme == Theme::Dark ? U"DARK" : U"LIGHT"}}, MissingFile::Refuse);
}

bool writeGoalTexts(const fs::path& appFolder, const GoalTexts& goal) {
  return writeInto(appFolder, kGoal, {{kTarget, goal.target}, {kFrom, goal.from}, {kUntil, goal.until}},
                   MissingFile::Refuse);
}

std::u32string readSettingIn(const fs::path& appFolder, std::string_view section, std::string_view key) {
  return SettingsDocument(appFolder).value(section, key);
}

std::u32string readSetting(const fs::path& appFolder, std::string_view key) {
  return readSettingIn(appFolder, kPern, key);
}

bool writeSetting(const fs::path& appFolder, std::string_view key, std::u32string_view value) {
  return writeInto(appFolder, kPern, {{key, value}}, MissingFile::Start);
}

bool writeSettingsIn(const fs::path& appFolder, std::string_view section, std::initializer_list<Setting> settings) {
  return writeInto(appFolder, section, settings, MissingFile::Refuse);
}

}  // namespace nuvelo
