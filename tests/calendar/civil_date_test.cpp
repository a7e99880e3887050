/*
 * Checks that text becomes a date only when it names a real day in the exact form, and that days
 * are counted correctly. The parameterised suite sends slashed text through Date::parseSlashed and
 * holds the result against what slashed() writes. Two plain tests cover the dashed form and steps
 * across month and year ends.
 */
#include "calendar/civil_date.h"

#include <gtest/gtest.h>

namespace nuvelo {
namespace {

struct ParseCase {
  std::u32string text;
  bool real;
};
class SlashedDateTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SlashedDateTest, AcceptsOnlyRealDaysInTheExactForm) {
  const auto d = Date::parseSlashed(GetParam().text);
  // A mismatch ends this case here, so the read-back below runs only for text that was expected to
  // parse.
  ASSERT_EQ(d.has_value(), GetParam().real);
  if (d) {
    EXPECT_EQ(d->slashed(), GetParam().text);  // reads back as written
  }
}
// 2000 divides by 400 and has a 29 February; 2100 is a century that does not, so its 29 February
// is refused.
INSTANTIATE_TEST_SUITE_P(
    Forms, SlashedDateTest,
    ::testing::Values(ParseCase{U"2024/02/29", true}, ParseCase{U"2000/02/29", true}, ParseCase{U"1972/01/01", true},
                      ParseCase{U"2099/12/31", true}, ParseCase{U"2023/02/29", false}, ParseCase{U"2100/02/29", false},
                      ParseCase{U"2024/04/31", false}, ParseCase{U"2024/13/01", false}, ParseCase{U"2024/00/10", false},
                      ParseCase{U"2024/01/00", false}, ParseCase{U"0000/01/01", false}, ParseCase{U"2024/1/01", false},
                      ParseCase{U"2024/01/1", false}, ParseCase{U"24/01/01", false}, ParseCase{U"2024-01-01", false},
                      ParseCase{U"2024/01/01 ", false}, ParseCase{U"２０２４/01/01", false},
                      ParseCase{U"2024/0a/01", false}, ParseCase{U"", false}));

TEST(IsoDateTest, ReadsAndWritesDashes) {
  const auto d = Date::parseIso("1999-03-07");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->iso(), "1999-03-07");
  EXPECT_EQ(d->slashed(), U"1999/03/07");
  EXPECT_EQ(d->year(), 1999);
  EXPECT_EQ(d->month(), 3);
  EXPECT_EQ(d->day(), 7);
  // The dashed form refuses slashes, just as the slashed form refuses dashes.
  EXPECT_FALSE(Date::parseIso("1999/03/07"));
  EXPECT_FALSE(Date::parseIso("1999-02-29"));
}

TEST(DateArithmeticTest, StepsAcrossMonthsYearsAndLeapDays) {
  const Date feb28 = *Date::fromYmd(2024, 2, 28);
  EXPECT_EQ(feb28.plusDays(1), *Date::fromYmd(2024, 2, 29));
  EXPECT_EQ(feb28.plusDays(2), *Date::fromYmd(2024, 3, 1));
  EXPECT_EQ(Date::fromYmd(2023, 2, 28)->plusDays(1), *Date::fromYmd(2023, 3, 1));
  EXPECT_EQ(Date::fromYmd(2023, 12, 31)->plusDays(1), *Date::fromYmd(2024, 1, 1));
  EXPECT_EQ(Date::fromYmd(2024, 1, 1)->plusDays(-1), *Date::fromYmd(2023, 12, 31));
  // The span runs over 29 February 2024, hence 366. Swapping the arguments flips the sign.
  EXPECT_EQ(daysBetween(*Date::fromYmd(2024, 1, 1), *Date::fromYmd(2025, 1, 1)), 366);
  EXPECT_EQ(daysBetween(*Date::fromYmd(2025, 1, 1), *Date::fromYmd(2024, 1, 1)), -366);
  EXPECT_LT(*Date::fromYmd(1999, 12, 31), *Date::fromYmd(2000, 1, 1));
}

}  // namespace
}  // namespace nuvelo
