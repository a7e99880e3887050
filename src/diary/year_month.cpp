#include "diary/year_month.h"

#include "report/failure.h"

namespace nuvelo {

std::u32string steppedYearMonth(std::u32string_view yearMonth, Step step) {
  std::u32string year = leftChars(yearMonth, 4);
  std::int64_t m = integerValueOf(rightChars(yearMonth, 2));
  if (m < 1) m = 1;
  if (m > 12) m = 12;
  std::u32string month;
  if (step == Step::Next) {
    if (m <= 8)
      month = U"0" + decimalText(m + 1);
    else if (m <= 11)
      month = decimalText(m + 1);
    else {
      month = U"01";
      year = decimalText(integerValueOf(year) + 1);
    }
  } else {
    if (m >= 2 && m <= 10)
      month = U"0" + decimalText(m - 1);
    else if (m == 1) {
      month = U"12";
      year = decimalText(integerValueOf(year) - 1);
    } else
      month = decimalText(m - 1);
  }
  return fixedText(year + month, 6);
}

// Its messages carry the name cmdTime_Click.
void stepMonth(Diary& diary, Step step) {
  const bool stepped = guarded(diary.messages, U"ｴﾗｰ cmdTime_Click",
                               [&] { diary.state.yearMonth = steppedYearMonth(diary.state.yearMonth, step); });
  if (stepped) rebuildMonthPage(diary);
}

}  // namespace nuvelo
