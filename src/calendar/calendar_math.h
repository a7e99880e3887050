#pragma once
// Gregorian calendar arithmetic shared by the page, the ledger and the totals.

namespace nuvelo {

// The years the diary's calendar covers: the settings dialog accepts them, the
// cumulative totals count them and the holiday law is written for them.
inline constexpr int kFirstDiaryYear = 1972;
inline constexpr int kLastDiaryYear = 2099;

// Gregorian rule: 2100, which ▲ can reach, has a 28-day February.
constexpr bool isLeapYear(long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

constexpr int daysInYear(long long y) { return isLeapYear(y) ? 366 : 365; }

// Days of month m of year y; months outside 1-12 count 31 days.
constexpr int daysInMonth(long long y, long long m) {
  switch (m) {
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      return isLeapYear(y) ? 29 : 28;
    default:
      return 31;
  }
}

// 1 = Sunday ... 7 = Saturday, for a real date of the proleptic Gregorian
// calendar; 0 when y-m-d is not a real date.
int weekday(long long y, long long m, long long d);

}  // namespace nuvelo
