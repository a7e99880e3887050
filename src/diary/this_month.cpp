// This month: 今月 and Home, today's line, and opening at this month.

#include "diary/diary.h"
#include "ledger/settings_file.h"
#include "report/failure.h"

namespace nuvelo {

std::u32string yearMonthOf(Date date) { return zeroPadded(date.year(), 4) + zeroPadded(date.month(), 2); }

void showThisMonth(Diary& diary) {
  diary.state.yearMonth = yearMonthOf(diary.today());
  rebuildMonthPage(diary);
}

void markToday(Diary& diary) {
  const Date today = diary.today();
  const bool thisMonth = diary.state.yearMonth.str() == yearMonthOf(today);
  for (int d = 1; d <= 31; ++d) {
    PageDay& day = diary.page.day(d);
    day.today = thisMonth && d == today.day() && day.visible;
  }
}

// Its messages carry the name Menumenu, as the menu's other items.
void chooseStartMonth(Diary& diary, StartMonth start) {
  guarded(diary.messages, U"ﾒﾆｭｰｴﾗｰ Menumenu", [&] {
    if (!writeStartMonth(diary.state.folder, start))
      throw Failure("START not written into " + settingsPath(diary.state.folder).string());
    diary.state.options.start = start;
  });
}

}  // namespace nuvelo
