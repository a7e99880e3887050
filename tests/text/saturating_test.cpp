#include "text/saturating.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nuvelo {
namespace {

struct SatCase {
  const char* name;
  std::int64_t a, b;
  std::int64_t sum, difference, product;
};

class SaturatingTest : public ::testing::TestWithParam<SatCase> {};

TEST_P(SaturatingTest, StopsAtTheEndsOfTheRange) {
  const SatCase& c = GetParam();
  EXPECT_EQ(saturatingAdd(c.a, c.b), c.sum);
  EXPECT_EQ(saturatingSub(c.a, c.b), c.difference);
  EXPECT_EQ(saturatingMul(c.a, c.b), c.product);
}

constexpr std::int64_t kMax = kInt64Max;
constexpr std::int64_t kMin = kInt64Min;

INSTANTIATE_TEST_SUITE_P(Cases, SaturatingTest,
                         ::testing::Values(SatCase{"Small", 7, -3, 4, 10, -21},
                                           SatCase{"AtTheTop", kMax, 1, kMax, kMax - 1, kMax},
                                           SatCase{"AtTheBottom", kMin, 1, kMin + 1, kMin, kMin},
                                           SatCase{"TopAndBottom", kMax, kMin, -1, kMax, kMin},
                                           SatCase{"BottomAndTop", kMin, kMax, -1, kMin, kMin},
                                           SatCase{"BottomTimesMinusOne", kMin, -1, kMin, kMin + 1, kMax},
                                           SatCase{"TopTimesMinusOne", kMax, -1, kMax - 1, kMax, -kMax},
                                           SatCase{"BigSquares", 3037000500, 3037000500, 6074001000, 0, kMax},
                                           SatCase{"BigMixedSigns", -3037000500, 3037000500, 0, -6074001000, kMin}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CeilingDivTest, RoundsUpWithoutOverflowing) {
  EXPECT_EQ(ceilingDiv(0, 7), 0);
  EXPECT_EQ(ceilingDiv(14, 7), 2);
  EXPECT_EQ(ceilingDiv(15, 7), 3);
  EXPECT_EQ(ceilingDiv(kMax, 1), kMax);
  EXPECT_EQ(ceilingDiv(kMax, 2), kMax / 2 + 1);
  EXPECT_EQ(ceilingDiv(kMax, kMax), 1);
}

TEST(SaturatingFromDoubleTest, TruncatesAndStopsAtTheEnds) {
  EXPECT_EQ(saturatingFromDouble(2.9), 2);
  EXPECT_EQ(saturatingFromDouble(-2.9), -2);
  // 2^63 is the first double beyond the range; the one below it fits.
  EXPECT_EQ(saturatingFromDouble(9223372036854775808.0), kMax);
  EXPECT_EQ(saturatingFromDouble(std::nextafter(9223372036854775808.0, 0.0)), 9223372036854774784);
  EXPECT_EQ(saturatingFromDouble(-9223372036854775808.0), kMin);
  EXPECT_EQ(saturatingFromDouble(-1e300), kMin);
  EXPECT_EQ(saturatingFromDouble(HUGE_VAL), kMax);
  EXPECT_EQ(saturatingFromDouble(-HUGE_VAL), kMin);
  EXPECT_EQ(saturatingFromDouble(std::nan("")), 0);
}

}  // namespace
}  // namespace nuvelo
