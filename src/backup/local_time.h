#pragma once
// The local date and time of day a generation is named after.

#include <compare>

#include "calendar/civil_date.h"

namespace nuvelo {

struct LocalTime {
  Date date;
  int hour = 0, minute = 0, second = 0;
  friend auto operator<=>(const LocalTime&, const LocalTime&) = default;
};

// The system's local date and time, now.
LocalTime localNow();

}  // namespace nuvelo
