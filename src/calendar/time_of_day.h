#pragma once
// A time of the day to the minute, as a daily reminder is set: "21:00".

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace nuvelo {

struct TimeOfDay {
  int hour = 0;    // 0-23
  int minute = 0;  // 0-59

  // "HH:MM" or "H:MM" in half-width digits, 0:00-23:59; blanks around allowed.
  static std::optional<TimeOfDay> parse(std::u32string_view text);
  // "HH:MM".
  std::u32string text() const;
  int minutesOfDay() const { return hour * 60 + minute; }

  friend auto operator<=>(const TimeOfDay&, const TimeOfDay&) = default;
};

}  // namespace nuvelo
