#include "calendar/year_month.h"

#include <algorithm>

#include "calendar/calendar_math.h"
#include "text/text.h"

namespace nuvelo {

namespace {

// Four characters spell at most 9999 in digits; with an exponent they spell
// more. Such a year stays beyond any the calendar gives a weekday for, and far
// enough from int's ends that stepping cannot overflow.
constexpr std::int64_t kYearBound = 99'999'999;

}  // namespace

YearMonth::YearMonth(int year, int month) : year_(year), month_(month), monthText_{} {
  const std::u32string mm = zeroPadded(month, 2);
  monthText_ = {mm[0], mm.size() > 1 ? mm[1] : kHalfSpace};
}

YearMonth YearMonth::of(Date day) { return YearMonth(day.year(), day.month()); }

std::optional<YearMonth> YearMonth::fromSetting(std::u32string_view nowym) {
  const FixedText<6> text(nowym);
  if (!readsAsNumber(text)) return std::nullopt;
  const std::u32string mm = rightChars(text, 2);
  const auto year = std::clamp(integerValueOf(leftChars(text, 4)), -kYearBound, kYearBound);
  // Two characters read as at most 99 and at least -9.
  YearMonth ym(static_cast<int>(year), static_cast<int>(integerValueOf(mm)));
  ym.monthText_ = {mm[0], mm[1]};
  return ym;
}

bool YearMonth::isReal() const { return month_ >= 1 && month_ <= 12 && year_ >= 1 && year_ <= kLastWritableYear; }

YearMonth YearMonth::stepped(Step step) const {
  const int m = std::clamp(month_, 1, 12);
  if (step == Step::Next) return m == 12 ? YearMonth(year_ + 1, 1) : YearMonth(year_, m + 1);
  return m == 1 ? YearMonth(year_ - 1, 12) : YearMonth(year_, m - 1);
}

namespace {

// Months counted on from year 0, the month part taken as stepping takes it.
constexpr std::int64_t monthIndex(int year, int month) {
  return std::int64_t{year} * 12 + std::clamp(month, 1, 12) - 1;
}

constexpr std::int64_t kFirstDiaryMonth = monthIndex(kFirstDiaryYear, 1);
constexpr std::int64_t kLastDiaryMonth = monthIndex(kLastDiaryYear, 12);

}  // namespace

bool YearMonth::canStep(Step step) const {
  const std::int64_t here = monthIndex(year_, month_);
  return step == Step::Next ? here < kLastDiaryMonth : here > kFirstDiaryMonth;
}

YearMonth YearMonth::withinDiaryYears() const {
  const std::int64_t here = monthIndex(year_, month_);
  if (here < kFirstDiaryMonth) return YearMonth(kFirstDiaryYear, 1);
  if (here > kLastDiaryMonth) return YearMonth(kLastDiaryYear, 12);
  return *this;
}

int YearMonth::days() const { return daysInMonth(year_, month_); }

std::u32string YearMonth::settingText() const { return yearText() + zeroPadded(month_, 2); }

std::u32string YearMonth::yearText() const { return zeroPadded(year_, 4); }

std::u32string monthCaption(const YearMonth& month) {
  const int m = month.month();
  return month.yearText() + U"年" + (m >= 10 ? U"" : U" ") + decimalText(m) + U"月度";
}

}  // namespace nuvelo
