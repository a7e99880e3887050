#include "diary/show_month.h"

#include "calendar/calendar_math.h"
#include "report/failure.h"

namespace nuvelo {

// Its messages carry the name cmdTime_Click.
void stepMonth(Diary& diary, Step step) {
  bool stepped = false;
  guarded(diary.messages, U"ｴﾗｰ cmdTime_Click", [&] {
    std::optional<YearMonth>& shown = diary.state.yearMonth;
    if (!shown) throw Failure("no month shown to step from");
    // At the diary's first or last month the step stops: nothing changes.
    if (!shown->canStep(step)) return;
    shown = shown->stepped(step);
    stepped = true;
  });
  if (stepped) rebuildMonthPage(diary);
}

void showMonth(Diary& diary, int year, int month) {
  if (month < 1 || month > 12 || year < kFirstDiaryYear || year > kLastDiaryYear) return;
  diary.state.yearMonth = YearMonth(year, month);
  rebuildMonthPage(diary);
}

std::optional<int> shownYear(const Diary& diary) {
  const std::optional<YearMonth>& ym = diary.state.yearMonth;
  if (!ym || ym->year() < kFirstDiaryYear || ym->year() > kLastDiaryYear) return std::nullopt;
  return ym->year();
}

}  // namespace nuvelo
