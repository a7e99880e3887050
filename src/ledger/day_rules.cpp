#include "ledger/day_rules.h"

#include <cmath>

#include "codepage/sjis.h"
#include "text/field.h"
#include "text/saturating.h"
#include "text/text.h"

namespace nuvelo {

namespace {

// Whole numbers small enough that their product fits 64 bits: every real
// minute total (46 million over the diary's years) and every rate.
bool isSmallWholeNumber(double v) { return std::isfinite(v) && std::trunc(v) == v && std::fabs(v) < 3.0e9; }

}  // namespace

std::int64_t repetitions(double minutes, double rate) {
  if (isSmallWholeNumber(minutes) && isSmallWholeNumber(rate)) {
    // Exact: 69 minutes at 3000 an hour are 3450, not the 3449 that 69 / 60 in
    // binary floating point would give.
    return static_cast<std::int64_t>(minutes) * static_cast<std::int64_t>(rate) / 60;
  }
  // Minutes or a rate that only a hand-edited file makes fractional or huge keep the
  // floating-point reading; beyond 64 bits the count stops at the end of the range.
  return saturatingFromDouble((minutes / 60.0) * rate);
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

std::optional<std::u32string> rhythmWarning(std::u32string_view typed) {
  if (trim(typed).empty()) return kNoRhythm;
  // The character test looks at the text as typed: a leading space is a fault too.
  if (!allHalfWidthDigits(typed)) return kBadRhythm;
  const std::int64_t rate = integerValueOf(typed);
  if (rate < kLeastRhythm || rate > kMostRhythm) return kRhythmOutOfRange;
  return std::nullopt;
}

std::u32string acceptedMinutes(std::u32string_view minutes) { return rightAligned(minutes, 3); }

std::u32string acceptedNote(std::u32string_view note) { return fullWidthFilled(note, 16); }

}  // namespace nuvelo
