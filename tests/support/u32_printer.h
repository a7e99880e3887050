#pragma once
// Failure messages show diary texts as UTF-8, so comparisons of std::u32string
// need no conversion on either side, and months as the page names them.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "calendar/year_month.h"
#include "text/text.h"

namespace testing::internal {
template <>
class UniversalPrinter<std::u32string> {
 public:
  static void Print(const std::u32string& s, std::ostream* os) { *os << "U\"" << nuvelo::toUtf8(s) << "\""; }
};
}  // namespace testing::internal

namespace nuvelo {
// 1998/"5 ": the year, then the month's two characters as its days are kept.
inline void PrintTo(const YearMonth& m, std::ostream* os) { *os << m.year() << "/\"" << toUtf8(m.monthText()) << "\""; }
}  // namespace nuvelo
