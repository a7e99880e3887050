/*
 * Gives a date's weekday as 1 (Sunday) to 7 (Saturday), or 0 for an impossible date or a year
 * beyond a million either way.
 */
#include "calendar/calendar_math.h"

namespace nuvelo {

int weekday(long long y, long long m, long long d) {
  if (m < 1 || m > 12 || d < 1 || d > daysInMonth(y, m)) return 0;
  if (y < -1000000 || y > 1000000) return 0;
  // Days from civil (H. Hinnant's algorithm), 1970-01-01 being a Thursday.
  const long long yy = y - (m <= 2 ? 1 : 0);
  const long long era = (yy >= 0 ? yy : yy - 399) / 400;
  const long long yoe = yy - era * 400;
  // Counts months from March, so the leap day ends the year.
  const long long mp = (m + 9) % 12;
  const long long doy = (153 * mp + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long long days = era * 146097 + doe - 719468;
  // 1970-01-01 has days 0, hence 4, returned as 5.
  long long w = (days + 4) % 7;  // 0 = Sunday
  if (w < 0) w += 7;
  return static_cast<int>(w) + 1;
}

}  // namespace nuvelo
