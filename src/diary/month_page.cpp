#include "diary/month_page.h"

#include "ledger/day_rules.h"
#include "text/field.h"
#include "text/text.h"

namespace nuvelo {

namespace {
constexpr char32_t kWeekdays[] = U"日月火水木金土";
}  // namespace

std::u32string shownNote(const PageDay& day) { return day.label.empty() ? day.note : day.label; }

std::u32string noteToSave(const PageDay& day, LabelRule rule) {
  return rule == LabelRule::BecomesNote ? shownNote(day) : day.note;
}

std::u32string repetitionsColumn(std::int64_t reps) { return rightAligned(leftChars(decimalText(reps), 5), 5); }

std::u32string dayLineText(int d, const PageDay& day) {
  std::u32string t = d < 10 ? U" " + decimalText(d) : decimalText(d);
  t += U' ';
  if (day.weekday >= 1 && day.weekday <= 7) t += kWeekdays[day.weekday - 1];
  t += U' ';
  t += day.minutes;
  t += U"分 ";
  t += repetitionsColumn(day.repetitions);
  t += U"遍 ";
  t += shownNote(day);
  return t;
}

std::u32string dayDescription(const PageDay& day) {
  std::u32string said;
  const auto add = [&said](std::u32string_view part) {
    if (!said.empty()) said += U"、";
    said += part;
  };
  if (day.weekday == 1) add(U"日曜");
  if (day.weekday == 7) add(U"土曜");
  if (day.holiday) add(day.holidayName.empty() ? U"祝日" : U"祝日: " + day.holidayName);
  if (!day.anniversaryName.empty()) add(U"記念日: " + day.anniversaryName);
  if (day.today) add(U"今日");
  return said;
}

std::int64_t minutesOnPage(const MonthPage& page, int days) {
  std::int64_t total = 0;
  for (int d = 1; d <= days && d <= 31; ++d) total += integerValueOf(page.day(d).minutes);
  return total;
}

void writeMonthTotals(MonthPage& page, std::int64_t minuteTotal, double rate) {
  page.totalTime = U"月計 " + decimalText(minuteTotal / 60) + U"時間 " + decimalText(minuteTotal % 60) + U"分";
  page.totalRepetitions = U"月計 " + groupedText(repetitions(static_cast<double>(minuteTotal), rate)) + U"遍";
}

}  // namespace nuvelo
