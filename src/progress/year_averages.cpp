#include "progress/year_averages.h"

#include <algorithm>
#include <stdexcept>

#include "progress/progress.h"

namespace nuvelo {

YearAverages yearAverages(const LedgerHistory& history, Date today, int year) {
  const auto first = Date::fromYmd(year, 1, 1);
  if (!first) throw std::invalid_argument("progress: year outside 1-9999");
  const Date last = std::min(*Date::fromYmd(year, 12, 31), today);
  YearAverages out;
  if (last < *first) return out;
  // The rate only makes the 遍, which no average here uses.
  const SpanFigures f = spanFigures(history, 0, *first, last);
  if (f.daysChanted > 0) out.perChantedDay = static_cast<double>(f.minutes) / f.daysChanted;
  out.perCalendarDay = static_cast<double>(f.minutes) / static_cast<double>(daysBetween(*first, last) + 1);
  return out;
}

}  // namespace nuvelo
