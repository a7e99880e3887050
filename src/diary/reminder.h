#pragma once
// The daily reminder and the icon in the notification area: both kept in
// [NUVELO] (TRAY, REMIND). Whether the reminder is due is decided here, from
// the wall clock the caller reads, so a check after a sleep catches a time
// that passed while the computer was off.

#include <cstdint>
#include <filesystem>
#include <optional>

#include "calendar/civil_date.h"
#include "calendar/time_of_day.h"
#include "diary/diary.h"

namespace nuvelo {

inline constexpr char32_t kReminderText[] = U"今日の唱題はまだ記録されていません";

// Whether the reminder is to be shown at `now` on `today`: a reminder time is
// set and has come, today has no minutes, and it has not been shown today.
bool reminderDue(Date today, TimeOfDay now, std::optional<Date> lastReminded, std::int64_t todayMinutes,
                 std::optional<TimeOfDay> remindAt);

// The reminder's one piece of state: the last day it was shown.
class DailyReminder {
 public:
  // reminderDue; when due, today counts as reminded.
  bool check(Date today, TimeOfDay now, std::int64_t todayMinutes, std::optional<TimeOfDay> remindAt);
  std::optional<Date> lastReminded() const { return last_; }

 private:
  std::optional<Date> last_;
};

// The minutes `day` holds in its year file, read as the month page reads them
// (0 when blank or missing); nothing when the file is there but cannot be read.
std::optional<std::int64_t> recordedMinutes(const std::filesystem::path& appFolder, Date day);

// 通知領域に表示 and 通知の時刻…: the option written to [NUVELO], then kept in
// the state; a failed write shows "ﾒﾆｭｰｴﾗｰ Menumenu" and changes nothing.
void setTrayIcon(Diary& diary, bool shown);
void setRemindTime(Diary& diary, std::optional<TimeOfDay> at);

}  // namespace nuvelo
