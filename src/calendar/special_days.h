#pragma once
// Anniversaries and national holidays: the special-day table, the holiday list
// and the yearly equinox rule, as the month page asks for them day by day.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/messages.h"

namespace nuvelo {

class SpecialDays {
 public:
  static constexpr int kTableRows = 37;
  static constexpr int kHolidays = 14;

  // The page build asks for a refill before its first lookup.
  void requestFill() { SpecialDayTableState = 1; }

  // True when day d of the month in `currentYearMonth` has a label; `label`
  // then holds it filled with full-width spaces to 16 characters. Otherwise
  // false and `label` is left as it was.
  bool Aniv_SET(std::u32string_view currentYearMonth, int d, std::u32string& label, Messages& messages);

  // Sets `mark` to 1 and returns true when day d is a national holiday; otherwise 0 and false.
  bool Holiday_SET(std::u32string_view currentYearMonth, int d, int& mark, Messages& messages);

  struct Row {
    std::u32string key;    // MMDD
    std::u32string label;
  };
  const std::array<Row, kTableRows>& table() const { return SpecialDayTable; }
  const std::array<std::u32string, kHolidays>& holidays() const { return HolidayList; }
  std::int16_t holidayListYear() const { return HolidayListYear; }
  std::int16_t tableState() const { return SpecialDayTableState; }

 private:
  std::array<Row, kTableRows> SpecialDayTable{};
  std::array<std::u32string, kHolidays> HolidayList{};
  std::int16_t HolidayListYear = 0;
  std::int16_t SpecialDayTableState = 0;
};

struct EquinoxDays {
  int spring;
  int autumn;
};
// The equinox rule for year y (16-bit arithmetic, floor toward minus infinity).
EquinoxDays equinoxDays(std::int16_t year);

}  // namespace nuvelo
