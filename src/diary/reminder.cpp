#include "diary/reminder.h"

#include "calendar/calendar_math.h"
#include "ledger/ledger_file.h"
#include "ledger/settings_file.h"
#include "platform/atomic_file.h"
#include "report/failure.h"
#include "text/text.h"

namespace nuvelo {

bool reminderDue(Date today, TimeOfDay now, std::optional<Date> lastReminded, std::int64_t todayMinutes,
                 std::optional<TimeOfDay> remindAt) {
  return remindAt && now >= *remindAt && lastReminded != today && todayMinutes == 0;
}

bool DailyReminder::check(Date today, TimeOfDay now, std::int64_t todayMinutes, std::optional<TimeOfDay> remindAt) {
  if (!reminderDue(today, now, last_, todayMinutes, remindAt)) return false;
  last_ = today;
  return true;
}

std::optional<std::int64_t> recordedMinutes(const std::filesystem::path& appFolder, Date day) {
  const std::filesystem::path path = ledgerFilePath(appFolder, std::to_string(day.year()));
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return ec ? std::nullopt : std::optional<std::int64_t>(0);
  const std::size_t bound = static_cast<std::size_t>(daysInYear(day.year()));
  const auto bytes = readFilePrefix(path, bound * kRecordBytes);
  if (!bytes) return std::nullopt;
  DayRecords records(static_cast<std::size_t>(daysInMonth(day.year(), day.month())), DayRecord::blank());
  loadMonth(*bytes, zeroPadded(day.month(), 2), bound, records);
  return integerValueOf(records[static_cast<std::size_t>(day.day() - 1)].Minutes);
}

namespace {

// Its messages carry the name Menumenu, as the menu's other items. The state
// follows the file only once the file holds the new value.
template <class Write>
void keepOption(Diary& diary, const char* key, Write write) {
  guarded(diary.messages, U"ﾒﾆｭｰｴﾗｰ Menumenu", [&] {
    if (!write(diary.state.folder))
      throw Failure(std::string(key) + " not written into " + settingsPath(diary.state.folder).string() + ": " +
                    systemErrorText());
  });
}

}  // namespace

void setTrayIcon(Diary& diary, bool shown) {
  keepOption(diary, "TRAY", [&](const std::filesystem::path& folder) {
    if (!writeTrayIcon(folder, shown)) return false;
    diary.state.options.trayIcon = shown;
    return true;
  });
}

void setRemindTime(Diary& diary, std::optional<TimeOfDay> at) {
  keepOption(diary, "REMIND", [&](const std::filesystem::path& folder) {
    if (!writeRemindTime(folder, at)) return false;
    diary.state.options.remindAt = at;
    return true;
  });
}

}  // namespace nuvelo
