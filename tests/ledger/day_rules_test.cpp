#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "ledger/day_rules.h"

namespace nuvelo {
namespace {

struct RepCase {
  double minutes, rate;
  std::int64_t reps;
};
class RepetitionsTest : public ::testing::TestWithParam<RepCase> {};
TEST_P(RepetitionsTest, ExactForWholeNumbersTruncatedOtherwise) {
  EXPECT_EQ(repetitions(GetParam().minutes, GetParam().rate), GetParam().reps);
}
// Whole minutes at a whole rate are exact (69 / 60 in binary floating point
// made 3449 of 3450); a fractional value, only from a hand-edited file, keeps
// the floating-point reading.
INSTANTIATE_TEST_SUITE_P(Cases, RepetitionsTest,
                         ::testing::Values(RepCase{69, 3000, 3450}, RepCase{11, 2400, 440}, RepCase{138, 3000, 6900},
                                           RepCase{999, 3000, 49950}, RepCase{120, 3000, 6000}, RepCase{0, 3000, 0},
                                           RepCase{60, 1000, 1000}, RepCase{999, 4000, 66600}, RepCase{5, 0, 0},
                                           RepCase{-5, 3000, -250}, RepCase{1, 3333, 55}, RepCase{69, 3000.5, 3450},
                                           RepCase{1.5, 3000, 75},
                                           // Beyond 64 bits the count stops at the end of the range.
                                           RepCase{1, 9e99, std::numeric_limits<std::int64_t>::max()},
                                           RepCase{1, -9e99, std::numeric_limits<std::int64_t>::min()}));

// Every minute the entry dialog lets through, at the rates people use: the
// result is m * r / 60 truncated, worked out here in integers.
TEST(RepetitionsTable, EveryMinuteValueAtCommonRates) {
  for (const std::int64_t rate : {1000, 2400, 2700, 3000, 3333, 3600, 3999}) {
    for (std::int64_t m = 0; m <= 999; ++m) {
      const std::int64_t product = m * rate;
      const std::int64_t expected = (product - product % 60) / 60;
      ASSERT_EQ(repetitions(static_cast<double>(m), static_cast<double>(rate)), expected) << m << " at " << rate;
    }
  }
}

}  // namespace
}  // namespace nuvelo
