// This month: 今月 and Home, today's line, and opening at this month.

#include "diary/backups.h"
#include "diary/diary.h"
#include "platform/file_error.h"
#include "report/failure.h"

namespace nuvelo {

void showThisMonth(Diary& diary) {
  // A clock set beyond the diary's years shows the nearest month it has.
  diary.state.yearMonth = YearMonth::of(diary.today()).withinDiaryYears();
  rebuildMonthPage(diary);
}

void markToday(Diary& diary) {
  const Date today = diary.today();
  const bool thisMonth = diary.state.yearMonth && diary.state.yearMonth->holds(today);
  for (int d = 1; d <= 31; ++d) {
    PageDay& day = diary.page.day(d);
    day.today = thisMonth && d == today.day() && day.visible;
  }
}

// Its messages carry the name Menumenu, as the menu's other items.
void chooseStartMonth(Diary& diary, StartMonth start) {
  if (!mayWrite(diary)) return;
  guarded(diary.messages, U"ﾒﾆｭｰｴﾗｰ Menumenu", [&] {
    backupBeforeSave(diary);
    if (!writeStartMonth(diary.state.folder, start))
      throw Failure("START not written into " + pathText(settingsPath(diary.state.folder)));
    diary.state.options.start = start;
  });
}

}  // namespace nuvelo
