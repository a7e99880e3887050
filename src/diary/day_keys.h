#pragma once
// Moving between day lines with the arrow keys.

#include <optional>

#include "diary/month_page.h"

namespace nuvelo {

enum class DayKey { Up, Down, Left, Right };

// The day line the key moves to from day `day` (1-31), over the visible lines
// of `page`; nothing when there is none in that direction. ↑ / ↓ go to the
// previous / next visible day. → from the left column (1-15) goes to the same
// row of the right one (d + 15), ← from the right column back (d - 15, 31 to
// 15); when that line is hidden, the nearest visible line above it in its column.
std::optional<int> movedDay(const MonthPage& page, int day, DayKey key);

}  // namespace nuvelo
