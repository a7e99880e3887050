/*
 * Checks the rules that turn three texts, a target, a start day and an end day, into a goal.
 * goalWarning gives the first fault as a message, and readGoal gives either the goal or that same
 * message, so each case of the table runs both and expects them to agree. goalTexts goes the other
 * way and writes a goal back as text. Three blank values are a case apart: readGoal takes them as
 * no goal without a warning.
 */
#include "progress/goal.h"

#include <gtest/gtest.h>

#include "calendar/calendar_math.h"
#include "text/text.h"

namespace nuvelo {
namespace {

struct GoalCase {
  const char* name;
  std::u32string target, from, until;
  std::u32string warning;  // empty: the checks pass
};

class GoalCheckTest : public ::testing::TestWithParam<GoalCase> {};

TEST_P(GoalCheckTest, FirstFaultWins) {
  const GoalCase& c = GetParam();
  const auto warning = goalWarning(c.target, c.from, c.until);
  const GoalReading read = readGoal(c.target, c.from, c.until);
  if (c.warning.empty()) {
    EXPECT_FALSE(warning) << toUtf8(warning.value_or(U""));
    ASSERT_TRUE(read.goal);
    EXPECT_FALSE(read.warning);
  } else {
    // The text (none) makes a missing warning fail as a mismatch and not as a read of an empty
    // optional.
    EXPECT_EQ(warning.value_or(U"(none)"), c.warning);
    EXPECT_FALSE(read.goal);
    EXPECT_EQ(read.warning.value_or(U"(none)"), c.warning);
  }
}

const std::u32string kRange = kGoalTargetRange;
const std::u32string kFrom = kGoalFromNotADate;
const std::u32string kUntil = kGoalUntilNotADate;
const std::u32string kOrder = kGoalUntilBeforeFrom;
// The diary's last year moves; the cases follow it.
const std::u32string kLastDay = decimalText(kLastDiaryYear) + U"/12/31";
// The day after kLastDay, so the two constants sit on either side of the limit.
const std::u32string kAfterLastDay = decimalText(kLastDiaryYear + 1) + U"/01/01";

// The limits are tried from both sides: targets 1 and 999999999 pass, 0 and 1000000000 do not.
// HugeDigitRun has 23 digits, more than a 64-bit integer holds, and must fail as out of range, not
// wrap round to a value that passes. 2024/02/29 exists and 2023/02/29 does not. An end day equal
// to the start day passes; one day earlier fails.
INSTANTIATE_TEST_SUITE_P(
    Checks, GoalCheckTest,
    ::testing::Values(GoalCase{"Plain", U"1000000", U"2024/01/01", U"2024/12/31", U""},
                      GoalCase{"NoEndDay", U"1", U"2024/01/01", U"", U""},
                      GoalCase{"LargestTarget", U"999999999", U"2024/01/01", U"", U""},
                      GoalCase{"SameStartAndEnd", U"5", U"2024/02/29", U"2024/02/29", U""},
                      GoalCase{"FirstAndLastDiaryDay", U"5", U"1972/01/01", kLastDay, U""},
                      GoalCase{"LeadingZerosWithinRange", U"000000001", U"2024/01/01", U"", U""},
                      GoalCase{"ZeroTarget", U"0", U"2024/01/01", U"", kRange},
                      GoalCase{"TooLarge", U"1000000000", U"2024/01/01", U"", kRange},
                      GoalCase{"HugeDigitRun", U"99999999999999999999999", U"2024/01/01", U"", kRange},
                      GoalCase{"Negative", U"-5", U"2024/01/01", U"", kRange},
                      GoalCase{"Decimal", U"1.5", U"2024/01/01", U"", kRange},
                      GoalCase{"FullWidthDigits", U"１００", U"2024/01/01", U"", kRange},
                      GoalCase{"EmptyTarget", U"", U"2024/01/01", U"", kRange},
                      // The target is checked before a bad start day.
                      GoalCase{"BadTargetAndStart", U"x", U"x", U"x", kRange},
                      GoalCase{"EmptyStart", U"10", U"", U"", kFrom},
                      GoalCase{"NotARealStart", U"10", U"2023/02/29", U"", kFrom},
                      GoalCase{"StartWithDashes", U"10", U"2024-01-01", U"", kFrom},
                      GoalCase{"StartBeforeDiary", U"10", U"1971/12/31", U"", goalFromOutOfRange()},
                      GoalCase{"NotARealEnd", U"10", U"2024/01/01", U"2024/06/31", kUntil},
                      GoalCase{"EndAfterDiary", U"10", U"2024/01/01", kAfterLastDay, goalUntilOutOfRange()},
                      GoalCase{"EndBeforeStart", U"10", U"2024/01/02", U"2024/01/01", kOrder}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GoalRangeTextTest, NamesTheFieldAndTheDiaryDays) {
  EXPECT_EQ(goalFromOutOfRange(), U"「開始日」に入力できる日付は1972/01/01～" + kLastDay + U"です");
  EXPECT_EQ(goalUntilOutOfRange(), U"「終了日」に入力できる日付は1972/01/01～" + kLastDay + U"です");
}

TEST(GoalReadTest, EmptyValuesAreNoGoalAndNoFinding) {
  // U+3000 is the full-width space, which counts as blank like the ordinary one.
  for (const std::u32string blank : {U"", U"  ", U"\u3000"}) {
    const GoalReading r = readGoal(blank, blank, blank);
    EXPECT_FALSE(r.goal);
    EXPECT_FALSE(r.warning);
  }
  // A single value left is a goal that fails the checks.
  EXPECT_EQ(readGoal(U"", U"", U"2024/01/01").warning.value_or(U""), kRange);
}

TEST(GoalReadTest, KeepsTheValuesAndWritesThemBack) {
  const GoalReading r = readGoal(U"1000000", U"2024/01/01", U"2024/12/31");
  ASSERT_TRUE(r.goal);
  EXPECT_EQ(r.goal->target, 1000000);
  EXPECT_EQ(r.goal->from, *Date::fromYmd(2024, 1, 1));
  EXPECT_EQ(r.goal->until, Date::fromYmd(2024, 12, 31));
  const GoalTexts t = goalTexts(*r.goal);
  EXPECT_EQ(t.target, U"1000000");
  EXPECT_EQ(t.from, U"2024/01/01");
  EXPECT_EQ(t.until, U"2024/12/31");
  // A goal without an end day gives an empty text, which the checks accept as an end day left
  // open.
  EXPECT_EQ(goalTexts(Goal{7, *Date::fromYmd(2024, 1, 1), std::nullopt}).until, U"");
}

}  // namespace
}  // namespace nuvelo
