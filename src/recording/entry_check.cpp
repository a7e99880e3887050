#include "recording/entry_check.h"

#include "common/sjis.h"
#include "common/text.h"
#include "common/to_upper.h"

namespace nuvelo {

EntryForm loadEntryForm(const DiaryState& state) {
  const std::u32string_view cym = state.CurrentYearMonth;
  EntryForm form;
  form.dateLabel =
      charsAt(cym, 1, 4) + U"/" + charsAt(cym, 5, 6) + U"/" + zeroPadded(integerValueOf(state.SelectedDay), 2);
  form.minutes = trim(state.SelectedMinutes);
  form.note = trim(state.SelectedNote);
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
  return rightChars(ToUpper(1, minutes, messages), 3);
}

std::u32string acceptedNote(std::u32string_view note, Messages& messages) {
  return leftChars(ToUpper(3, note, messages), 16);
}

bool enterDay(DiaryState& state, Messages& messages, std::u32string_view minutes, std::u32string_view note) {
  if (const auto warning = entryWarning(minutes, note)) {
    messages.show(MessageKind::Warning, *warning);
    return false;
  }
  state.SelectedMinutes = acceptedMinutes(minutes, messages);
  state.SelectedNote = acceptedNote(note, messages);
  return true;
}

}  // namespace nuvelo
