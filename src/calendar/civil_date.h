#pragma once
// A day of the Gregorian calendar, for the progress figures: day arithmetic
// and the two written forms the diary uses (YYYY/MM/DD in forms and the
// settings file, YYYY-MM-DD on the command line).

#include <chrono>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace nuvelo {

class Date {
 public:
  // 1970-01-01.
  constexpr Date() = default;
  constexpr explicit Date(std::chrono::sys_days days) : days_(days) {}

  // Only a real day of years 1-9999, the years the four-digit forms can write.
  static std::optional<Date> fromYmd(int year, int month, int day);
  // Exactly YYYY/MM/DD or YYYY-MM-DD, half-width digits, a real day.
  static std::optional<Date> parseSlashed(std::u32string_view text);
  static std::optional<Date> parseIso(std::string_view text);

  int year() const;
  int month() const;
  int day() const;
  constexpr std::chrono::sys_days days() const { return days_; }

  constexpr Date plusDays(long long n) const { return Date(days_ + std::chrono::days(n)); }
  // b - a in days.
  friend constexpr long long daysBetween(Date a, Date b) { return (b.days_ - a.days_).count(); }

  std::string iso() const;         // YYYY-MM-DD
  std::u32string slashed() const;  // YYYY/MM/DD

  friend constexpr auto operator<=>(Date, Date) = default;
  friend constexpr bool operator==(Date, Date) = default;

 private:
  std::chrono::sys_days days_{};
};

// The system's local date, now.
Date localToday();

// The latest day fromYmd accepts.
inline constexpr int kLastWritableYear = 9999;

}  // namespace nuvelo
