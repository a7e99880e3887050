#pragma once
// Japan's national holidays as the law gave them in a given year: the named
// days come from one table of laws with the years each was in force; the
// substitute holidays and the citizens' holidays are derived from them.

#include <optional>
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

// The holiday on year-month-day, if it is one. Works out the whole year on
// every call; a page asking day by day should use a HolidayLaw instead.
std::optional<LawHoliday> lawHoliday(int year, int month, int day);

// Lookups day by day, with the holidays of the last year asked kept.
class HolidayLaw {
 public:
  const std::vector<LawHoliday>& year(int year);
  std::optional<LawHoliday> holiday(int year, int month, int day);

 private:
  std::optional<int> cachedYear_;
  std::vector<LawHoliday> cached_;
};

}  // namespace nuvelo
