#include "progress/goal.h"

#include "calendar/calendar_math.h"
#include "text/text.h"

namespace nuvelo {
namespace {

Date firstDiaryDay() { return Date::fromYmd(kFirstDiaryYear, 1, 1).value(); }
Date lastDiaryDay() { return Date::fromYmd(kLastDiaryYear, 12, 31).value(); }

std::u32string outOfRange(std::u32string_view field) {
  return U"「" + std::u32string(field) + U"」に入力できる日付は" + firstDiaryDay().slashed() + U"～" +
         lastDiaryDay().slashed() + U"です";
}

// Half-width digits only (blanks around allowed), value within the target range.
std::optional<std::int64_t> targetValue(std::u32string_view text) {
  const std::u32string t = trim(text);
  if (t.empty() || !allHalfWidthDigits(t)) return std::nullopt;
  const std::size_t first = t.find_first_not_of(U'0');
  if (first == std::u32string::npos) return std::nullopt;  // all zeros
  if (t.size() - first > 9) return std::nullopt;           // beyond 999999999, and beyond any overflow
  const std::int64_t v = integerValueOf(t);
  if (v < kGoalTargetMin || v > kGoalTargetMax) return std::nullopt;
  return v;
}

enum class DayCheck { Ok, NotADate, OutOfRange };

DayCheck checkDay(std::u32string_view text, std::optional<Date>& out) {
  out = Date::parseSlashed(trim(text));
  if (!out) return DayCheck::NotADate;
  if (*out < firstDiaryDay() || *out > lastDiaryDay()) return DayCheck::OutOfRange;
  return DayCheck::Ok;
}

GoalReading check(std::u32string_view target, std::u32string_view from, std::u32string_view until) {
  const auto t = targetValue(target);
  if (!t) return {std::nullopt, std::u32string(kGoalTargetRange)};
  std::optional<Date> start;
  switch (checkDay(from, start)) {
    case DayCheck::NotADate:
      return {std::nullopt, std::u32string(kGoalFromNotADate)};
    case DayCheck::OutOfRange:
      return {std::nullopt, goalFromOutOfRange()};
    case DayCheck::Ok:
      break;
  }
  std::optional<Date> end;
  if (!isBlankText(until)) {
    switch (checkDay(until, end)) {
      case DayCheck::NotADate:
        return {std::nullopt, std::u32string(kGoalUntilNotADate)};
      case DayCheck::OutOfRange:
        return {std::nullopt, goalUntilOutOfRange()};
      case DayCheck::Ok:
        break;
    }
    if (*end < *start) return {std::nullopt, std::u32string(kGoalUntilBeforeFrom)};
  }
  return {Goal{*t, *start, end}, std::nullopt};
}

}  // namespace

std::u32string goalFromOutOfRange() { return outOfRange(U"開始日"); }
std::u32string goalUntilOutOfRange() { return outOfRange(U"終了日"); }

std::optional<std::u32string> goalWarning(std::u32string_view target, std::u32string_view from,
                                          std::u32string_view until) {
  return check(target, from, until).warning;
}

GoalReading readGoal(std::u32string_view target, std::u32string_view from, std::u32string_view until) {
  if (isBlankText(target) && isBlankText(from) && isBlankText(until)) return {};
  return check(target, from, until);
}

GoalTexts goalTexts(const Goal& goal) {
  return {decimalText(goal.target), goal.from.slashed(), goal.until ? goal.until->slashed() : std::u32string()};
}

}  // namespace nuvelo
