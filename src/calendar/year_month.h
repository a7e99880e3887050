#pragma once
// A month as the diary shows it: the month page, the year file it is kept in
// and the NOWYM setting it is read from and saved as.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "calendar/civil_date.h"

namespace nuvelo {

enum class Step { Next, Previous };  // ▲, ▽

class YearMonth {
 public:
  // Month m of year y, spelled with two digits. A month outside 1-12 is kept as given.
  YearMonth(int year, int month);
  static YearMonth of(Date day);

  // NOWYM as the start-up reads it: its first six characters, nothing when they
  // do not read as a number (a broken settings file). The year is the value of
  // the first four characters, the month that of the last two, and the month
  // keeps those two characters: the year file tags the month's days with them.
  static std::optional<YearMonth> fromSetting(std::u32string_view nowym);

  int year() const { return year_; }
  int month() const { return month_; }

  // A month 1-12 of a year 1-9999, the years a four-digit file name holds: its
  // page can be built and its days recorded.
  bool isReal() const;
  // Whether `day` falls in this month.
  bool holds(Date day) const { return day.year() == year_ && day.month() == month_; }

  // ▲ / ▽. A month outside 1-12, only possible from a hand-edited file, steps as
  // if it were the nearest of 01 and 12.
  YearMonth stepped(Step step) const;
  // Whether ▲ / ▽ may step: never past 1972年 1月度 back or 2099年12月度 on,
  // the diary's first and last months; a hand-edited month outside them may
  // step towards them.
  bool canStep(Step step) const;
  // The nearest month of the diary's years: this one when it lies in them.
  YearMonth withinDiaryYears() const;

  // Days of the month; a month outside 1-12 counts 31.
  int days() const;

  // YYYYMM as the settings dialog writes NOWYM: "199803".
  std::u32string settingText() const;
  // The year with four digits, the name of the month's year file: "1998".
  std::u32string yearText() const;
  // The month's two characters: "03", or as a hand-edited NOWYM spelled them
  // ("3 " from 19983). The year file tags the month's days with them, the
  // entry dialog's date shows them and the special days are looked up by them.
  std::u32string monthText() const { return {monthText_[0], monthText_[1]}; }

  friend bool operator==(const YearMonth&, const YearMonth&) = default;

 private:
  int year_;
  int month_;
  std::array<char32_t, 2> monthText_;
};

// The page's caption: "1998年12月度", "1999年 3月度".
std::u32string monthCaption(const YearMonth& month);

}  // namespace nuvelo
