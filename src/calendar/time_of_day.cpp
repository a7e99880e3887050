/*
 * Reads a reminder time by locating its colon, and writes it back with two digits on each side, so
 * "9:05" returns as "09:05".
 */
#include "calendar/time_of_day.h"

#include "text/text.h"

namespace nuvelo {

std::optional<TimeOfDay> TimeOfDay::parse(std::u32string_view text) {
  const std::u32string t = trim(text);
  const std::size_t colon = t.find(U':');
  // Exactly two characters must follow the colon: "9:05" has it at 1 and size 4, while "9:5" is
  // refused.
  if (colon == std::u32string::npos || colon < 1 || colon > 2 || t.size() != colon + 3) return std::nullopt;
  const std::u32string_view hours = std::u32string_view(t).substr(0, colon);
  const std::u32string_view minutes = std::u32string_view(t).substr(colon + 1);
  if (!allHalfWidthDigits(hours) || !allHalfWidthDigits(minutes)) return std::nullopt;
  const TimeOfDay time{static_cast<int>(integerValueOf(hours)), static_cast<int>(integerValueOf(minutes))};
  if (time.hour > 23 || time.minute > 59) return std::nullopt;
  return time;
}

std::u32string TimeOfDay::text() const { return zeroPadded(hour, 2) + U":" + zeroPadded(minute, 2); }

}  // namespace nuvelo
