#include "diary/show_month.h"

#include "calendar/calendar_math.h"
#include "report/failure.h"

namespace nuvelo {

// Its messages carry the name cmdTime_Click.
void stepMonth(Diary& diary, Step step) {
  const bool stepped = guarded(diary.messages, U"ｴﾗｰ cmdTime_Click", [&] {
    if (!diary.state.yearMonth) throw Failure("no month shown to step from");
    diary.state.yearMonth = diary.state.yearMonth->stepped(step);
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
