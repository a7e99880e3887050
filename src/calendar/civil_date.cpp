/*
 * Turns year, month and day numbers or ten-character text into a checked day count, and a day
 * count back into numbers and text. Both parsers share one template that differs only in character
 * type and separator, and it ends in fromYmd, which decides whether the day is real. Failure at
 * any step gives an empty optional. The written forms start from iso.
 */
#include "calendar/civil_date.h"

#include <cstdio>

namespace nuvelo {
namespace {

using namespace std::chrono;

year_month_day civil(sys_days d) { return year_month_day(d); }

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Digits at [from, from + n) of the text, or -1 when any is not a half-width digit.
template <class Text>
int digitsAt(const Text& text, std::size_t from, std::size_t n) {
  int v = 0;
  for (std::size_t i = from; i < from + n; ++i) {
    const auto c = static_cast<char32_t>(static_cast<std::make_unsigned_t<typename Text::value_type>>(text[i]));
    if (!isDigit(c)) return -1;
    v = v * 10 + static_cast<int>(c - U'0');
  }
  return v;
}

template <class Text>
std::optional<Date> parseWith(const Text& text, typename Text::value_type separator) {
  // The length is tested first, so the fixed positions 4 and 7 exist when they are read.
  if (text.size() != 10 || text[4] != separator || text[7] != separator) return std::nullopt;
  const int y = digitsAt(text, 0, 4);
  const int m = digitsAt(text, 5, 2);
  const int d = digitsAt(text, 8, 2);
  if (y < 0 || m < 0 || d < 0) return std::nullopt;
  return Date::fromYmd(y, m, d);
}

}  // namespace

std::optional<Date> Date::fromYmd(int y, int m, int d) {
  // Bounds come before the casts: chrono may keep month and day in one byte, where 257 could turn
  // into 1.
  if (y < 1 || y > kLastWritableYear || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
  const year_month_day ymd{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(m)),
                           std::chrono::day(static_cast<unsigned>(d))};
  // Without this, 2023-02-30 would convert to 2 March instead of being refused.
  if (!ymd.ok()) return std::nullopt;
  return Date(sys_days(ymd));
}

std::optional<Date> Date::parseSlashed(std::u32string_view text) { return parseWith(text, U'/'); }
std::optional<Date> Date::parseIso(std::string_view text) { return parseWith(text, '-'); }

int Date::year() const { return static_cast<int>(civil(days_).year()); }
int Date::month() const { return static_cast<int>(static_cast<unsigned>(civil(days_).month())); }
int Date::day() const { return static_cast<int>(static_cast<unsigned>(civil(days_).day())); }

std::string Date::iso() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year(), month(), day());
  return buf;
}

std::u32string Date::slashed() const {
  std::string s = iso();
  s[4] = s[7] = '/';
  return std::u32string(s.begin(), s.end());
}

}  // namespace nuvelo
