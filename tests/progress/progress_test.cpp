#include "progress/progress.h"

#include <gtest/gtest.h>

#include "progress_fixture.h"
#include "text/field.h"

namespace nuvelo {

inline void PrintTo(const Date& d, std::ostream* os) { *os << d.iso(); }
inline void PrintTo(const Streak& s, std::ostream* os) {
  *os << s.days << " days " << (s.first ? s.first->iso() : "-") << ".." << (s.last ? s.last->iso() : "-");
}

namespace {

using testing::day;
using testing::Entry;
using testing::HistoryFolder;

constexpr double kRate = 3000;

ProgressFigures figuresOf(const std::vector<Entry>& entries, const char* today,
                          const std::optional<Goal>& goal = std::nullopt, std::optional<int> year = std::nullopt,
                          double rate = kRate) {
  HistoryFolder folder;
  folder.record(entries);
  return computeProgress(loadLedgerHistory(folder.app()), rate, day(today), goal, year);
}

Streak streak(int days, const char* first, const char* last) { return {days, day(first), day(last)}; }

struct StreakCase {
  const char* name;
  std::vector<Entry> entries;
  const char* today;
  Streak current;
  Streak longest;
};

class StreakTest : public ::testing::TestWithParam<StreakCase> {};

TEST_P(StreakTest, CurrentAndLongest) {
  const StreakCase& c = GetParam();
  const ProgressFigures f = figuresOf(c.entries, c.today);
  EXPECT_EQ(f.current, c.current);
  EXPECT_EQ(f.longest, c.longest);
}

INSTANTIATE_TEST_SUITE_P(
    Days, StreakTest,
    ::testing::Values(
        StreakCase{"AcrossAMonthEnd",
                   {{"2023-01-30", U" 10"}, {"2023-01-31", U" 10"}, {"2023-02-01", U" 10"}, {"2023-02-02", U" 10"}},
                   "2023-02-02",
                   streak(4, "2023-01-30", "2023-02-02"),
                   streak(4, "2023-01-30", "2023-02-02")},
        StreakCase{"AcrossAYearEnd",
                   {{"2022-12-30", U" 10"}, {"2022-12-31", U" 10"}, {"2023-01-01", U" 10"}, {"2023-01-02", U" 10"}},
                   "2023-01-02",
                   streak(4, "2022-12-30", "2023-01-02"),
                   streak(4, "2022-12-30", "2023-01-02")},
        StreakCase{"Across29February",
                   {{"2024-02-28", U" 10"}, {"2024-02-29", U" 10"}, {"2024-03-01", U" 10"}},
                   "2024-03-01",
                   streak(3, "2024-02-28", "2024-03-01"),
                   streak(3, "2024-02-28", "2024-03-01")},
        // Without 29 February, 28 February and 1 March are neighbours.
        StreakCase{"AcrossFebruaryOfACommonYear",
                   {{"2023-02-27", U" 10"}, {"2023-02-28", U" 10"}, {"2023-03-01", U" 10"}},
                   "2023-03-01",
                   streak(3, "2023-02-27", "2023-03-01"),
                   streak(3, "2023-02-27", "2023-03-01")},
        StreakCase{"TodayEmptyEndsYesterday",
                   {{"2023-06-10", U" 10"}, {"2023-06-11", U" 10"}, {"2023-06-12", U" 10"}},
                   "2023-06-13",
                   streak(3, "2023-06-10", "2023-06-12"),
                   streak(3, "2023-06-10", "2023-06-12")},
        // Zero minutes recorded today is nothing yet, too.
        StreakCase{"TodayZeroEndsYesterday",
                   {{"2023-06-11", U" 10"}, {"2023-06-12", U" 10"}, {"2023-06-13", U"  0"}},
                   "2023-06-13",
                   streak(2, "2023-06-11", "2023-06-12"),
                   streak(2, "2023-06-11", "2023-06-12")},
        StreakCase{"TodayAndYesterdayEmpty",
                   {{"2023-06-10", U" 10"}, {"2023-06-11", U" 10"}},
                   "2023-06-13",
                   Streak{},
                   streak(2, "2023-06-10", "2023-06-11")},
        StreakCase{"GapOfOneDay",
                   {{"2023-06-01", U" 10"},
                    {"2023-06-02", U" 10"},
                    {"2023-06-03", U" 10"},
                    {"2023-06-05", U" 10"},
                    {"2023-06-06", U" 10"}},
                   "2023-06-06",
                   streak(2, "2023-06-05", "2023-06-06"),
                   streak(3, "2023-06-01", "2023-06-03")},
        // Equally long runs: the first one stays the longest.
        StreakCase{"TieKeepsTheEarlier",
                   {{"2023-06-01", U" 10"}, {"2023-06-02", U" 10"}, {"2023-06-04", U" 10"}, {"2023-06-05", U" 10"}},
                   "2023-06-05",
                   streak(2, "2023-06-04", "2023-06-05"),
                   streak(2, "2023-06-01", "2023-06-02")},
        // A negative entry (a broken record) breaks a run like zero does.
        StreakCase{"NegativeMinutesBreak",
                   {{"2023-06-01", U" 10"}, {"2023-06-02", U" -5"}, {"2023-06-03", U" 10"}},
                   "2023-06-03",
                   streak(1, "2023-06-03", "2023-06-03"),
                   streak(1, "2023-06-01", "2023-06-01")},
        StreakCase{"NoRecordsAtAll", {}, "2023-06-06", Streak{}, Streak{}},
        StreakCase{"DayAfterTodayIgnored",
                   {{"2023-06-10", U" 10"},
                    {"2023-06-11", U" 10"},
                    {"2023-06-12", U"  5"},
                    {"2023-06-13", U" 10"},
                    {"2023-06-14", U" 10"},
                    {"2023-06-15", U" 10"}},
                   "2023-06-12",
                   streak(3, "2023-06-10", "2023-06-12"),
                   streak(3, "2023-06-10", "2023-06-12")},
        // The whole diary chanted, today its last day: the walk back stops at its first day.
        StreakCase{"FromTheFirstDiaryDay",
                   {{"1972-01-01", U" 10"}, {"1972-01-02", U" 10"}},
                   "1972-01-02",
                   streak(2, "1972-01-01", "1972-01-02"),
                   streak(2, "1972-01-01", "1972-01-02")}),
    [](const auto& info) { return std::string(info.param.name); });

// 遍 of a span come from its whole minutes: 1 + 1 minutes at 3333 give 111,
// where the two days shown alone (55 + 55) would add up to 110.
TEST(ProgressFiguresTest, RepetitionsOfEverySpanComeFromItsMinutes) {
  const ProgressFigures f =
      figuresOf({{"2022-12-31", U"  1"}, {"2023-01-01", U"  1"}, {"2023-01-02", U"   "}, {"2023-02-01", U"  0"}},
                "2023-02-01", std::nullopt, std::nullopt, 3333);
  EXPECT_EQ(f.total, (SpanFigures{2, 111, 2}));
  ASSERT_EQ(f.years.size(), 2u);
  EXPECT_EQ(f.years[0], (YearFigures{2022, {1, 55, 1}}));
  EXPECT_EQ(f.years[1], (YearFigures{2023, {1, 55, 1}}));
  ASSERT_EQ(f.months.size(), 3u);  // December 2022 to today's month
  EXPECT_EQ(f.months[0], (MonthFigures{2022, 12, {1, 55, 1}}));
  EXPECT_EQ(f.months[1], (MonthFigures{2023, 1, {1, 55, 1}}));
  EXPECT_EQ(f.months[2], (MonthFigures{2023, 2, {0, 0, 0}}));
  // Days run from the first recorded month to today.
  ASSERT_EQ(f.days.size(), 31u + 31u + 1u);
  EXPECT_EQ(f.days.front(), (DayFigures{day("2022-12-01"), 0, 0}));
  EXPECT_EQ(f.days[30], (DayFigures{day("2022-12-31"), 1, 55}));
  EXPECT_EQ(f.days.back(), (DayFigures{day("2023-02-01"), 0, 0}));
}

TEST(ProgressFiguresTest, DaysAfterTodayCountNowhere) {
  const ProgressFigures f = figuresOf(
      {{"2023-06-12", U" 10"}, {"2023-06-13", U" 20"}, {"2023-07-01", U" 40"}, {"2024-01-01", U" 80"}}, "2023-06-12");
  EXPECT_EQ(f.total, (SpanFigures{10, 500, 1}));
  EXPECT_EQ(f.thisYear, f.total);
  EXPECT_EQ(f.last30Days, f.total);
  ASSERT_EQ(f.years.size(), 1u);
  EXPECT_EQ(f.years[0].figures, f.total);
  ASSERT_EQ(f.months.size(), 1u);  // June, up to today
  EXPECT_EQ(f.days.back().date, day("2023-06-12"));
}

TEST(ProgressFiguresTest, AveragesPerChantedDayAndThePace) {
  // This year: 60 + 30 + 90 minutes on three chanted days; last year is not in it.
  // The last 30 days are 2023-02-21 to 2023-03-22: 30 + 90 minutes.
  const ProgressFigures f = figuresOf({{"2022-12-31", U"600"},
                                       {"2023-01-05", U" 60"},
                                       {"2023-02-20", U"  0"},
                                       {"2023-02-21", U" 30"},
                                       {"2023-03-22", U" 90"}},
                                      "2023-03-22");
  EXPECT_EQ(f.thisYear, (SpanFigures{180, 9000, 3}));
  ASSERT_TRUE(f.averageThisYear);
  EXPECT_DOUBLE_EQ(*f.averageThisYear, 60.0);
  EXPECT_EQ(f.last30Days, (SpanFigures{120, 6000, 2}));
  ASSERT_TRUE(f.averageLast30Days);
  EXPECT_DOUBLE_EQ(*f.averageLast30Days, 60.0);
  EXPECT_DOUBLE_EQ(f.pacePerDay, 200.0);
}

TEST(ProgressFiguresTest, TheThirtiethDayBackIsOutsideTheWindow) {
  const ProgressFigures f = figuresOf({{"2023-02-20", U" 50"}}, "2023-03-22");
  EXPECT_EQ(f.last30Days, (SpanFigures{}));
  EXPECT_FALSE(f.averageLast30Days);
  EXPECT_EQ(f.pacePerDay, 0.0);
  EXPECT_TRUE(f.averageThisYear);
}

TEST(ProgressFiguresTest, NoRecordsGiveZerosAndEmptyLists) {
  const ProgressFigures f = figuresOf({}, "2023-03-22");
  EXPECT_EQ(f.total, (SpanFigures{}));
  EXPECT_FALSE(f.averageThisYear);
  EXPECT_FALSE(f.averageLast30Days);
  EXPECT_TRUE(f.years.empty());
  EXPECT_TRUE(f.months.empty());
  EXPECT_TRUE(f.days.empty());
}

TEST(ProgressFiguresTest, AYearLimitsOnlyTheLists) {
  const std::vector<Entry> entries = {{"2021-03-03", U" 10"}, {"2022-05-05", U" 20"}, {"2023-02-02", U" 40"}};
  const ProgressFigures past = figuresOf(entries, "2023-02-02", std::nullopt, 2022);
  EXPECT_EQ(past.total, (SpanFigures{70, 3500, 3}));
  ASSERT_EQ(past.years.size(), 1u);
  EXPECT_EQ(past.years[0], (YearFigures{2022, {20, 1000, 1}}));
  ASSERT_EQ(past.months.size(), 12u);
  EXPECT_EQ(past.months[4], (MonthFigures{2022, 5, {20, 1000, 1}}));
  EXPECT_EQ(past.days.size(), 365u);

  // Today's year: the months and days up to today.
  const ProgressFigures now = figuresOf(entries, "2023-02-02", std::nullopt, 2023);
  ASSERT_EQ(now.months.size(), 2u);
  EXPECT_EQ(now.days.size(), 33u);
  // A year after today has nothing to list.
  EXPECT_TRUE(figuresOf(entries, "2023-02-02", std::nullopt, 2024).months.empty());
}

struct GoalCase {
  const char* name;
  std::vector<Entry> entries;
  const char* today;
  Goal goal;
  std::int64_t reached;
  std::int64_t remaining;
  std::optional<std::int64_t> perDayNeeded;
  std::optional<Date> projected;
};

class GoalFiguresTest : public ::testing::TestWithParam<GoalCase> {};

TEST_P(GoalFiguresTest, ReachedRemainingNeededProjected) {
  const GoalCase& c = GetParam();
  const ProgressFigures f = figuresOf(c.entries, c.today, c.goal);
  ASSERT_TRUE(f.goal);
  EXPECT_EQ(f.goal->goal, c.goal);
  EXPECT_EQ(f.goal->reached, c.reached);
  EXPECT_EQ(f.goal->remaining, c.remaining);
  EXPECT_EQ(f.goal->perDayNeeded, c.perDayNeeded);
  EXPECT_EQ(f.goal->projected, c.projected);
}

Goal goal(std::int64_t target, const char* from, const char* until = nullptr) {
  return {target, day(from), until ? std::optional<Date>(day(until)) : std::nullopt};
}

// 60 minutes at 3000 are 3000 遍.
INSTANTIATE_TEST_SUITE_P(Goals, GoalFiguresTest,
                         ::testing::Values(
                             // Before the start day nothing counts toward the goal, but all three days set the pace:
                             // 9000 遍 in the last 30 days, 300 a day.
                             GoalCase{"NotReached",
                                      {{"2023-05-31", U" 60"}, {"2023-06-01", U" 60"}, {"2023-06-10", U" 60"}},
                                      "2023-06-10",
                                      goal(10000, "2023-06-01", "2023-06-19"),
                                      6000,
                                      4000,
                                      400,                 // 4000 over the 10 days 06-10..06-19
                                      day("2023-06-24")},  // 4000 / 300 a day = 13.3, so 14 days on
                             GoalCase{"NeededRoundsUp",
                                      {{"2023-06-10", U" 60"}},
                                      "2023-06-10",
                                      goal(3010, "2023-06-01", "2023-06-12"),
                                      3000,
                                      10,
                                      4,  // 10 over 3 days
                                      day("2023-06-11")},
                             GoalCase{"EndDayIsToday",
                                      {{"2023-06-10", U" 60"}},
                                      "2023-06-10",
                                      goal(5000, "2023-06-01", "2023-06-10"),
                                      3000,
                                      2000,
                                      2000,
                                      day("2023-06-30")},  // 2000 / 100 a day
                             GoalCase{"Reached",
                                      {{"2023-06-01", U"120"}, {"2023-06-02", U" 60"}},
                                      "2023-06-10",
                                      goal(9000, "2023-06-01", "2023-06-30"),
                                      9000,
                                      0,
                                      std::nullopt,
                                      std::nullopt},
                             GoalCase{"EndDayPassed",
                                      {{"2023-06-01", U" 60"}, {"2023-06-15", U" 60"}},
                                      "2023-07-01",
                                      goal(9000, "2023-06-01", "2023-06-30"),
                                      6000,
                                      3000,
                                      std::nullopt,
                                      day("2023-07-31")},  // only 06-15 is in the last 30 days: 100 a day
                             GoalCase{"PaceZero",
                                      {{"2023-01-01", U" 60"}},
                                      "2023-06-10",
                                      goal(9000, "2023-01-01", "2023-12-31"),
                                      3000,
                                      6000,
                                      30,  // 6000 over the 205 days to the end is 29.3
                                      std::nullopt},
                             GoalCase{"NoEndDay",
                                      {{"2023-06-10", U" 60"}},
                                      "2023-06-10",
                                      goal(4000, "2023-06-01"),
                                      3000,
                                      1000,
                                      std::nullopt,
                                      day("2023-06-20")},
                             // Reached counts the whole span's minutes once: 30 + 39 give 3450.
                             GoalCase{"ReachedFromTheSpansMinutes",
                                      {{"2023-06-01", U" 30"}, {"2023-06-02", U" 39"}},
                                      "2023-06-02",
                                      goal(3451, "2023-06-01"),
                                      3450,
                                      1,
                                      std::nullopt,
                                      day("2023-06-03")},
                             GoalCase{"StartsAfterToday",
                                      {{"2023-06-10", U" 60"}},
                                      "2023-06-10",
                                      goal(3000, "2023-07-01", "2023-07-30"),
                                      0,
                                      3000,
                                      59,  // 3000 over the 51 days from today to 07-30 is 58.8
                                      day("2023-07-10")}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GoalProjectionTest, TooFarToWriteIsNone) {
  // 1 minute in 30 days at rate 3000 is 50 遍, 5/3 a day: 999999999 遍 take about 1.6 million years.
  HistoryFolder folder;
  folder.record({{"2023-06-10", U"  1"}});
  const ProgressFigures f = computeProgress(loadLedgerHistory(folder.app()), kRate, day("2023-06-10"),
                                            goal(999999999, "2023-01-01"), std::nullopt);
  ASSERT_TRUE(f.goal);
  EXPECT_EQ(f.goal->remaining, 999999999 - 50);
  EXPECT_FALSE(f.goal->projected);
}

// The day list carries each day's note for the chart's tooltips.
TEST(ProgressDaysTest, CarryTheNoteAsStored) {
  std::string file;
  for (int d = 1; d <= 31; ++d) {
    DayRecord r = DayRecord::blank();
    r.Month = U"01";
    r.Minutes = d == 2 ? U" 45" : U"   ";
    if (d == 2) r.Note = fullWidthFilled(U"朝の唱題", 16);
    if (d == 3) r.Note = U"ｸﾘｽﾏｽ";  // half-width, then the half-width fill
    file += encodeRecord(r);
  }
  LedgerHistory history(2024, 2024);
  history.readYear(2024, file);
  const ProgressFigures f = computeProgress(history, kRate, day("2024-01-03"), std::nullopt, 2024);
  ASSERT_EQ(f.days.size(), 3u);
  EXPECT_EQ(f.days[0].note(), U"");
  EXPECT_EQ(f.days[1].minutes, 45);
  EXPECT_EQ(f.days[1].note(), U"朝の唱題");
  EXPECT_EQ(f.days[2].note(), U"ｸﾘｽﾏｽ");
}

}  // namespace
}  // namespace nuvelo
