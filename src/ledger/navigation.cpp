#include "ledger/navigation.h"

#include "common/guard.h"
#include "ledger/month_page.h"

namespace nuvelo {

std::u32string steppedYearMonth(std::u32string_view cym, int index) {
  std::u32string year = leftChars(cym, 4);
  std::int64_t m = integerValueOf(rightChars(cym, 2));
  if (m < 1) m = 1;
  if (m > 12) m = 12;
  std::u32string month;
  if (index == 0) {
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

void cmdTime_Click(Diary& diary, int index) {
  const bool stepped = guarded(diary.messages, U"ｴﾗｰ cmdTime_Click", [&] {
    diary.state.CurrentYearMonth = steppedYearMonth(diary.state.CurrentYearMonth, index);
  });
  if (stepped) GetDB_SET(diary, 2);
}

}  // namespace nuvelo
