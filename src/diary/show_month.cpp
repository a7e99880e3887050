#include "diary/show_month.h"

#include "calendar/calendar_math.h"

namespace nuvelo {

void showMonth(Diary& diary, int year, int month) {
  if (month < 1 || month > 12 || year < kFirstDiaryYear || year > kLastDiaryYear) return;
  diary.state.yearMonth = zeroPadded(year, 4) + zeroPadded(month, 2);
  rebuildMonthPage(diary);
}

std::optional<int> shownYear(const Diary& diary) {
  const std::u32string year = leftChars(diary.state.yearMonth, 4);
  if (year.size() != 4 || !allHalfWidthDigits(year)) return std::nullopt;
  const auto y = static_cast<int>(integerValueOf(year));
  if (y < kFirstDiaryYear || y > kLastDiaryYear) return std::nullopt;
  return y;
}

}  // namespace nuvelo
