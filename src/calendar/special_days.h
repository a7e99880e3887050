#pragma once
// Anniversaries and national holidays: the special-day table, the holiday list
// and the yearly equinox rule, as the month page asks for them day by day.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calendar/holiday_law.h"
#include "calendar/year_month.h"
#include "report/messages.h"

namespace nuvelo {

class SpecialDays {
 public:
  static constexpr int kTableRows = 37;
  static constexpr int kHolidays = 14;
  // Rows 1 to 27 are the diary's own anniversaries, the rest national holidays.
  static constexpr int kAnniversaryRows = 27;
  // Rows (counted from 1) whose keys the equinox rule writes for the year shown.
  static constexpr int kSpringRow = 29;
  static constexpr int kAutumnRow = 33;

  // The page build asks for a refill before its first lookup.
  void requestFill() { tableState_ = 1; }

  // True when day d of the month has a label; `label` then holds it filled
  // with full-width spaces to 16 characters. Otherwise false and `label` is
  // left as it was. Failures show "記念日ｾｯﾄｴﾗｰ Aniv_SET". Days are looked up
  // by the month's two characters as its days are kept.
  bool anniversaryLabel(const YearMonth& month, int d, std::u32string& label, Messages& messages) {
    return labelOfRows(month, d, label, messages, kTableRows);
  }

  // The same, but only over the diary's own anniversaries (rows 1 to
  // kAnniversaryRows), leaving out the national holidays of the table.
  bool diaryAnniversaryLabel(const YearMonth& month, int d, std::u32string& label, Messages& messages) {
    return labelOfRows(month, d, label, messages, kAnniversaryRows);
  }

  // The label under the law: the diary's own anniversary first, else the name
  // of `holiday` (the law's holiday on that day, or null) when the law names
  // it; substitute and citizens' holidays carry none. As anniversaryLabel.
  bool lawLabel(const YearMonth& month, int d, const LawHoliday* holiday, std::u32string& label, Messages& messages);

  // True when day d is a national holiday of the table. Failures show
  // "祝祭日ｾｯﾄｴﾗｰ Holiday_SET" and return false.
  bool isNationalHoliday(const YearMonth& month, int d, Messages& messages);

  struct Row {
    std::u32string key;  // MMDD
    std::u32string label;
  };
  const std::array<Row, kTableRows>& table() const { return table_; }
  const std::array<std::u32string, kHolidays>& holidays() const { return holidayList_; }
  std::int16_t holidayListYear() const { return holidayListYear_; }
  std::int16_t tableState() const { return tableState_; }

 private:
  bool labelOfRows(const YearMonth& month, int d, std::u32string& label, Messages& messages, int rows);
  void fillTable();
  void applyEquinoxRule(std::int16_t year);
  void rebuildholidayList_(std::int16_t year);

  std::array<Row, kTableRows> table_{};
  std::array<std::u32string, kHolidays> holidayList_{};
  std::int16_t holidayListYear_ = 0;
  std::int16_t tableState_ = 0;
  // The year whose equinox keys rows 29 and 33 hold; the fill never touches
  // them, so the rule needs to run again only for another year.
  std::optional<std::int16_t> equinoxKeysYear_;
};

struct EquinoxDays {
  int spring;
  int autumn;
  bool operator==(const EquinoxDays&) const = default;
};
// The equinox rule for year y (16-bit arithmetic, floor toward minus infinity).
// Throws nuvelo::Failure when y - 1980 leaves the 16-bit range.
EquinoxDays equinoxDays(std::int16_t year);

}  // namespace nuvelo
