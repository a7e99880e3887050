// The value of a text, computed without strtod for the numbers a double holds
// exactly, against the reading that handed every number to strtod: the same
// double, bit for bit, and the same whole number, on edge texts and on a
// million random ones.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "text/saturating.h"
#include "text/text.h"

namespace nuvelo {
namespace {

// The reading as it was: the number's characters gathered, then strtod.
constexpr bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Scans "sign? digits* (. digits*)? (e sign? digits+)?", skipping blanks inside
// as the value of a text does. Returns the ASCII form of what it read.
std::string strtodForm(std::u32string_view t) {
  std::size_t i = 0;
  const auto blank = [&] { return i < t.size() && (isBlank(t[i]) || t[i] == U'\t'); };
  std::string out;
  while (blank()) ++i;
  if (i < t.size() && (t[i] == U'+' || t[i] == U'-')) {
    out += static_cast<char>(t[i++]);
    while (blank()) ++i;
  }
  bool mantissa = false;
  const auto digits = [&] {
    while (i < t.size()) {
      if (isDigit(t[i])) {
        out += static_cast<char>(t[i++]);
        mantissa = true;
      } else if (blank()) {
        ++i;
      } else {
        break;
      }
    }
  };
  digits();
  if (i < t.size() && t[i] == U'.') {
    out += '.';
    ++i;
    digits();
  }
  if (!mantissa) return {};
  if (i < t.size() && (t[i] == U'e' || t[i] == U'E')) {
    std::string exp = "e";
    std::size_t j = i + 1;
    if (j < t.size() && (t[j] == U'+' || t[j] == U'-')) exp += static_cast<char>(t[j++]);
    bool expDigits = false;
    while (j < t.size() && isDigit(t[j])) {
      exp += static_cast<char>(t[j++]);
      expDigits = true;
    }
    if (expDigits) out += exp;
  }
  return out;
}

double strtodValueOf(std::u32string_view text) {
  const std::string n = strtodForm(text);
  if (n.empty()) return 0.0;
  const double v = std::strtod(n.c_str(), nullptr);
  return std::isfinite(v) ? v : 0.0;
}

// The whole number as the reading takes it from the double: truncated, and
// at the ends of the int64 range beyond them.
std::int64_t strtodIntegerValueOf(std::u32string_view text) { return saturatingFromDouble(strtodValueOf(text)); }

// Both readings of one text; the double compared by its bits, so that -0 is not 0.
::testing::AssertionResult readsAsBefore(std::u32string_view text) {
  const double before = strtodValueOf(text), now = valueOf(text);
  const std::int64_t wholeBefore = strtodIntegerValueOf(text), wholeNow = integerValueOf(text);
  if (std::bit_cast<std::uint64_t>(before) == std::bit_cast<std::uint64_t>(now) && wholeBefore == wholeNow)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << '"' << toUtf8(text) << "\": value " << now << " (was " << before
                                       << "), whole number " << wholeNow << " (was " << wholeBefore << ')';
}

TEST(ValueReadingTest, EdgeTextsReadAsWithStrtod) {
  const char32_t* texts[] = {
      U"", U" ", U"\u3000", U"\t", U"-", U"+", U".", U"-.", U"+.", U"e5", U".e5", U"0", U"-0", U"+0", U"0.0", U"-0.0",
      U"-0e5", U"0e999999999999", U"-0e-999999", U"5.", U".5", U"-.5", U"1e", U"1e+", U"1e-", U"1e5", U"1E5", U"1e-5",
      U"1.5e3", U"1.5 e3", U"1 . 5", U"1e 5", U"1e+-5", U"  120", U"999", U"   ", U" 42", U"3000",
      // Around 2^53, where doubles stop holding every whole number.
      U"9007199254740991", U"9007199254740992", U"9007199254740993", U"9007199254740993.0", U"-9007199254740993",
      U"9007199254740992.5", U"900719925474099.25",
      // Fractions that a double rounds up to the next whole number.
      U"0.99999999999999999", U"0.9999999999999999", U"0.999999999999999", U"999999999999999.9", U"9999999999999999.5",
      U"4503599627370495.5", U"4503599627370496.5", U"-0.99999999999999999",
      // Powers of ten at the end of what is exact, and past it.
      U"1e22", U"1e23", U"1e-22", U"1e-23", U"123e20", U"123e-25", U"9007199254740992e22", U"9007199254740993e-22",
      // Many digits, leading and trailing zeros.
      U"123456789012345678901234567890", U"1234567890123456789", U"12345678901234567890", U"00000000000000000000000001",
      U"0.000000000000000000000000001e30", U"1.00000000000000000000000000", U"10000000000000000000000",
      U"0000000000000000000000000000000000000.5",
      // Infinity, the smallest doubles, and where the whole number saturates.
      U"1e308", U"1.7976931348623157e308", U"1.7976931348623159e308", U"1e309", U"-1e309", U"1e-320", U"4.9e-324",
      U"2.4e-324", U"2.5e-324", U"1e-400", U"9.2e18", U"9.19999999999999e18", U"9.3e18", U"-9.2e18",
      U"9223372036854775807", U"9223372036854775808", U"-9223372036854775808", U"18446744073709551616",
      // Blanks inside, and what ends the number.
      U" 1 2 3 ", U"1\u30002", U"\t7", U"1\t2", U"12abc", U"abc12", U"\uff11\uff12", U"0x1A", U"inf", U"nan",
      U"1e99999999999", U"1e-99999999999", U"5e-5x", U"+ 5", U"- 5", U"--5", U"+-5", U"1..5", U"1.5.5", U"1e5e5",
      U"１２０", U"１", U"120分"};
  for (const char32_t* t : texts) EXPECT_TRUE(readsAsBefore(t));
}

// Texts over digits, signs, points, exponent marks, blanks (half-width,
// full-width, tabs) and letters, half of them shaped like numbers and blanks
// scattered in.
TEST(ValueReadingTest, AMillionRandomTextsReadAsWithStrtod) {
  std::mt19937_64 random(20240612);
  const std::u32string any = U"0123456789012345678901234567890123456789+-.eE  \u3000\tax";
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  const auto digits = [&](std::u32string& t, std::size_t most) {
    for (std::size_t n = pick(most + 1); n > 0; --n) t += static_cast<char32_t>(U'0' + pick(10));
  };
  int failures = 0;
  for (int i = 0; i < 1'000'000 && failures < 10; ++i) {
    std::u32string t;
    if (i % 2 == 0) {
      for (std::size_t n = pick(16); n > 0; --n) t += any[pick(any.size())];
    } else {
      if (pick(3) == 0) t += U"+-"[pick(2)];
      // Every number of digits up to 24, so as to cross 2^53 and 19 digits often.
      digits(t, pick(4) == 0 ? 24 : 6);
      if (pick(2) == 0) {
        t += U'.';
        digits(t, pick(4) == 0 ? 24 : 4);
      }
      if (pick(3) == 0) {
        t += U"eE"[pick(2)];
        if (pick(2) == 0) t += U"+-"[pick(2)];
        digits(t, 3);
      }
      for (std::size_t n = pick(3); n > 0; --n) t.insert(pick(t.size() + 1), 1, U" \u3000\t"[pick(3)]);
    }
    const ::testing::AssertionResult same = readsAsBefore(t);
    if (!same) ++failures;
    EXPECT_TRUE(same);
  }
}

}  // namespace
}  // namespace nuvelo
