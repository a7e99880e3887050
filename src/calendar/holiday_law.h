#pragma once
// Japan's national holidays as the law gave them in a given year: the named
// days come from one table of laws with the years each was in force; the
// substitute holidays and the citizens' holidays are derived from them.

#include <string>
#include <vector>

#include "calendar/calendar_math.h"

namespace nuvelo {

enum class HolidayKind {
  Named,       // a holiday of the law, or a one-off day declared by its own law
  Substitute,  // the day off that follows a named holiday on a Sunday
  Citizens,    // a day between two named holidays
};

struct LawHoliday {
  int month = 0;
  int day = 0;
  HolidayKind kind = HolidayKind::Named;
  std::u32string name;  // the name it had that year; empty unless Named
  bool operator==(const LawHoliday&) const = default;
};

// Every holiday of `year`, in date order; the law table is written for the
// diary's years, so other years have none.
std::vector<LawHoliday> lawHolidaysOf(int year);

}  // namespace nuvelo
