#include "diary/day_entry.h"

#include <array>

#include "common/field_padding.h"
#include "common/sjis.h"
#include "common/text.h"

namespace nuvelo {

EntryForm entryFormFor(std::u32string_view yearMonth, int d, const PageDay& day) {
  EntryForm form;
  form.dateLabel = charsAt(yearMonth, 1, 4) + U"/" + charsAt(yearMonth, 5, 6) + U"/" + zeroPadded(d, 2);
  form.minutes = trim(day.minutes);
  form.note = trim(shownNote(day));
  return form;
}

bool noteCharacterAccepted(char32_t c) {
  const int code = sjis::characterCode(c);
  return !((code >= 0 && code <= 64) || (code >= 91 && code <= 127));
}

std::optional<std::u32string> entryWarning(std::u32string_view minutes, std::u32string_view note) {
  if (!isBlankText(minutes)) {
    if (!readsAsNumber(minutes)) return kMinutesInvalid;
    const double v = valueOf(minutes);
    if (v < 0 || v > 999) return kMinutesRange;
    // Signs, points, exponents and blanks read as numbers above but are no minutes.
    if (!allHalfWidthDigits(minutes)) return kMinutesInvalid;
  }
  if (!isBlankText(note)) {
    if (note.size() > 16) return kNoteTooLong;
    for (char32_t c : note)
      if (!noteCharacterAccepted(c)) return kNoteNotFullWidth;
  }
  return std::nullopt;
}

std::u32string acceptedMinutes(std::u32string_view minutes, Messages& messages) {
  return rightChars(padForField(FieldPadding::RightAlign, minutes, messages), 3);
}

std::u32string acceptedNote(std::u32string_view note, Messages& messages) {
  return leftChars(padForField(FieldPadding::FullWidthFill, note, messages), 16);
}

std::optional<DayEntry> checkDayEntry(std::u32string_view minutes, std::u32string_view note, Messages& messages) {
  if (const auto warning = entryWarning(minutes, note)) {
    messages.show(MessageKind::Warning, *warning);
    return std::nullopt;
  }
  return DayEntry{fixedText(acceptedMinutes(minutes, messages), 3), fixedText(acceptedNote(note, messages), 16)};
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
