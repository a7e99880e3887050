#pragma once
// The averages of any one year, so a view of another year than today's shows
// that year's and not today's.

#include <optional>

#include "calendar/civil_date.h"
#include "progress/ledger_history.h"

namespace nuvelo {

struct YearAverages {
  // Minutes per chanted day (minutes > 0); none without one.
  std::optional<double> perChantedDay;
  // Minutes per calendar day from 1 January to the year's end or to today,
  // whichever comes first; none for a year after today.
  std::optional<double> perCalendarDay;
  bool operator==(const YearAverages&) const = default;
};

YearAverages yearAverages(const LedgerHistory& history, Date today, int year);

}  // namespace nuvelo
