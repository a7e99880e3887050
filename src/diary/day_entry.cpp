#include "diary/day_entry.h"

#include <array>

#include "ledger/day_rules.h"
#include "text/text.h"

namespace nuvelo {

EntryForm entryFormFor(const YearMonth& month, int d, const PageDay& day, LabelRule labels) {
  EntryForm form;
  form.dateLabel = month.yearText() + U"/" + month.monthText() + U"/" + zeroPadded(d, 2);
  form.minutes = trim(day.minutes);
  form.note = trim(noteToSave(day, labels));
  return form;
}

std::optional<DayEntry> checkDayEntry(std::u32string_view minutes, std::u32string_view note, Messages& messages) {
  if (const auto warning = entryWarning(minutes, note)) {
    messages.show(MessageKind::Warning, *warning);
    return std::nullopt;
  }
  return DayEntry{fixedText(acceptedMinutes(minutes), 3), fixedText(acceptedNote(note), 16)};
}

namespace {

struct EncouragementStep {
  int minutes;
  const char32_t* text;
};
// Highest first: the first step the day reaches chooses the message.
constexpr std::array<EncouragementStep, 8> kSteps{{
    {600, U"10時間唱題達成おめでとうございます！＼(^o^)／"},
    {360, U"6時間以上の唱題、すごいですね(^_^)"},
    {240, U"功徳、つきまくり。叶わざるなし"},
    {120, U"素晴らしい一日でしたね。明日からも頑張ってください。"},
    {60, U"やったぁ(^_^)"},
    {30, U"毎日、続けることが大事であり、難しい。"},
    {10, U"今日より明日へ 頑張ろう！"},
    {5, U"千里の道も一歩から"},
}};

}  // namespace

std::optional<std::u32string> encouragementFor(double minutes) {
  for (const EncouragementStep& s : kSteps)
    if (minutes >= s.minutes) return std::u32string(s.text);
  return std::nullopt;
}

}  // namespace nuvelo
