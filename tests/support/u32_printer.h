#pragma once
// Failure messages show diary texts as UTF-8, so comparisons of std::u32string
// need no conversion on either side.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "text/text.h"

namespace testing::internal {
template <>
class UniversalPrinter<std::u32string> {
 public:
  static void Print(const std::u32string& s, std::ostream* os) { *os << "U\"" << nuvelo::toUtf8(s) << "\""; }
};
}  // namespace testing::internal
