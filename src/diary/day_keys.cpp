#include "diary/day_keys.h"

#include <algorithm>

namespace nuvelo {

namespace {

bool shown(const MonthPage& page, int d) { return d >= 1 && d <= 31 && page.day(d).visible; }

// The first visible day from `from` walking by `step`, staying within [low, high].
std::optional<int> firstShown(const MonthPage& page, int from, int step, int low, int high) {
  for (int d = from; d >= low && d <= high; d += step)
    if (shown(page, d)) return d;
  return std::nullopt;
}

}  // namespace

std::optional<int> movedDay(const MonthPage& page, int day, DayKey key) {
  if (day < 1 || day > 31) return std::nullopt;
  switch (key) {
    case DayKey::Up:
      return firstShown(page, day - 1, -1, 1, 31);
    case DayKey::Down:
      return firstShown(page, day + 1, 1, 1, 31);
    case DayKey::Right:
      if (day > 15) return std::nullopt;
      return firstShown(page, day + 15, -1, 16, 31);
    case DayKey::Left:
      if (day <= 15) return std::nullopt;
      return firstShown(page, std::min(day - 15, 15), -1, 1, 15);
  }
  return std::nullopt;
}

}  // namespace nuvelo
