#include "progress/progress.h"

#include <gtest/gtest.h>

#include "progress_fixture.h"
#include "text/field.h"
#include "text/saturating.h"
#include "text/text.h"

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

// What a goal comes to, field by field, so a failure names the field.
struct GoalExpected {
  std::int64_t reached;
  std::int64_t remaining;
  std::optional<std::int64_t> perDayNeeded;
  std::optional<std::int64_t> minutesPerDayNeeded;
  std::optional<Date> projected;
  bool unreachable;
};

void expectGoal(const std::optional<GoalFigures>& g, const Goal& goal, const GoalExpected& e) {
  ASSERT_TRUE(g);
  EXPECT_EQ(g->goal, goal);
  EXPECT_EQ(g->reached, e.reached);
  EXPECT_EQ(g->remaining, e.remaining);
  EXPECT_EQ(g->perDayNeeded, e.perDayNeeded);
  EXPECT_EQ(g->minutesPerDayNeeded, e.minutesPerDayNeeded);
  EXPECT_EQ(g->projected, e.projected);
  EXPECT_EQ(g->unreachable, e.unreachable);
}

struct GoalCase {
  const char* name;
  std::vector<Entry> entries;
  const char* today;
  Goal goal;
  GoalExpected expected;
};

class GoalFiguresTest : public ::testing::TestWithParam<GoalCase> {};

TEST_P(GoalFiguresTest, ReachedRemainingNeededProjected) {
  const GoalCase& c = GetParam();
  expectGoal(figuresOf(c.entries, c.today, c.goal).goal, c.goal, c.expected);
}

Goal goal(std::int64_t target, const char* from, const char* until = nullptr) {
  return {target, day(from), until ? std::optional<Date>(day(until)) : std::nullopt};
}

// 60 minutes of every day from `first` to `last`.
std::vector<Entry> hourADay(const char* first, const char* last) {
  std::vector<Entry> out;
  for (Date d = day(first); d <= day(last); d = d.plusDays(1)) out.push_back({d.iso(), U" 60"});
  return out;
}

// 60 minutes at 3000 are 3000 遍; 1 minute is 50. What is still needed is
// spread over the days from today (or the start day, when later) to the end
// day, both included, and the projection counts those same days from the first.
INSTANTIATE_TEST_SUITE_P(
    Goals, GoalFiguresTest,
    ::testing::Values(
        // Before the start day nothing counts toward the goal, but all three days set the pace:
        // 9000 遍 in the last 30 days, 300 a day.
        GoalCase{"NotReached",
                 {{"2023-05-31", U" 60"}, {"2023-06-01", U" 60"}, {"2023-06-10", U" 60"}},
                 "2023-06-10",
                 goal(10000, "2023-06-01", "2023-06-19"),
                 // 4000 over the 10 days 06-10..06-19 in 8 minutes a day; at 300 a day 14 days, 06-10..06-23.
                 {6000, 4000, 400, 8, day("2023-06-23"), true}},
        GoalCase{"NeededRoundsUp",
                 {{"2023-06-10", U" 60"}},
                 "2023-06-10",
                 goal(3010, "2023-06-01", "2023-06-12"),
                 {3000, 10, 4, 1, day("2023-06-10"), false}},  // 10 over 3 days; 100 a day is enough today
        GoalCase{"EndDayIsToday",
                 {{"2023-06-10", U" 60"}},
                 "2023-06-10",
                 goal(5000, "2023-06-01", "2023-06-10"),
                 {3000, 2000, 2000, 40, day("2023-06-29"), true}},  // 2000 at 100 a day: 20 days from today
        GoalCase{"StartIsToday",
                 {{"2023-06-09", U" 60"}, {"2023-06-10", U" 60"}},
                 "2023-06-10",
                 goal(6000, "2023-06-10", "2023-06-12"),
                 // Only today counts; 3000 over 3 days; at 200 a day 15 days, 06-10..06-24.
                 {3000, 3000, 1000, 20, day("2023-06-24"), true}},
        GoalCase{"Reached",
                 {{"2023-06-01", U"120"}, {"2023-06-02", U" 60"}},
                 "2023-06-10",
                 goal(9000, "2023-06-01", "2023-06-30"),
                 {9000, 0, std::nullopt, std::nullopt, std::nullopt, false}},
        // An end day before today: the days after it count nowhere, nothing is projected.
        GoalCase{"EndDayPassed",
                 {{"2023-06-01", U" 60"}, {"2023-06-15", U" 60"}, {"2023-07-01", U" 60"}},
                 "2023-07-01",
                 goal(9000, "2023-06-01", "2023-06-30"),
                 {6000, 3000, std::nullopt, std::nullopt, std::nullopt, false}},
        // A two-year goal looked at in the year after it: that year's records are not its own.
        GoalCase{"EndedInAnEarlierYear",
                 {{"2024-05-05", U" 60"}, {"2025-12-31", U" 60"}, {"2026-01-10", U" 60"}},
                 "2026-03-01",
                 goal(100000, "2024-01-01", "2025-12-31"),
                 {6000, 94000, std::nullopt, std::nullopt, std::nullopt, false}},
        // No pace: the end day cannot be met at it.
        GoalCase{"PaceZero",
                 {{"2023-01-01", U" 60"}},
                 "2023-06-10",
                 goal(9000, "2023-01-01", "2023-12-31"),
                 {3000, 6000, 30, 1, std::nullopt, true}},  // 6000 over the 205 days to the end is 29.3
        GoalCase{"NoEndDay",
                 {{"2023-06-10", U" 60"}},
                 "2023-06-10",
                 goal(4000, "2023-06-01"),
                 {3000, 1000, std::nullopt, std::nullopt, day("2023-06-19"), false}},
        // Reached counts the whole span's minutes once: 30 + 39 give 3450.
        GoalCase{"ReachedFromTheSpansMinutes",
                 {{"2023-06-01", U" 30"}, {"2023-06-02", U" 39"}},
                 "2023-06-02",
                 goal(3451, "2023-06-01"),
                 {3450, 1, std::nullopt, std::nullopt, day("2023-06-02"), false}},
        // A goal starting later: its own ten days share the need, and at 3000 a day
        // the projection runs from its start day, 07-01..07-10.
        GoalCase{"StartsAfterToday",
                 hourADay("2024-05-03", "2024-06-01"),
                 "2024-06-01",
                 goal(30000, "2024-07-01", "2024-07-10"),
                 {0, 30000, 3000, 60, day("2024-07-10"), false}},
        // 999,996,999 over ten days is 99,999,700 a day: 1,999,994 minutes, more than a day holds.
        GoalCase{"MoreThanADay",
                 {{"2024-06-01", U" 60"}},
                 "2024-06-01",
                 goal(999999999, "2024-06-01", "2024-06-10"),
                 {3000, 999996999, 99999700, 1999994, std::nullopt, true}},
        // The checks refuse an end day before the start day; handed one anyway, the
        // goal has no days and asks for nothing.
        GoalCase{"StartAfterItsEnd",
                 {{"2024-06-01", U" 60"}},
                 "2024-06-01",
                 goal(100, "2024-07-10", "2024-07-01"),
                 {0, 100, std::nullopt, std::nullopt, std::nullopt, false}}),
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

// ---- figures that stop at the ends of 64 bits ----------------------------

// A rate as the diary holds RIZUMU: the value of its first four characters.
double heldRate(std::u32string_view text) { return valueOf(FixedText<4>(text)); }

struct ExtremeCase {
  const char* name;
  std::u32string rizumu;
  std::vector<std::int64_t> minutes;  // on the days up to today, the last one today
  SpanFigures total;
  GoalExpected goal;  // of kExtremeGoal
};

constexpr std::int64_t kMax = kInt64Max;
constexpr std::int64_t kMin = kInt64Min;
const char* const kExtremeToday = "2024-06-10";
Goal extremeGoal() { return goal(100, "2024-06-01", "2024-06-19"); }

class ExtremeFiguresTest : public ::testing::TestWithParam<ExtremeCase> {};

TEST_P(ExtremeFiguresTest, SaturateAndNeverWrap) {
  const ExtremeCase& c = GetParam();
  LedgerHistory history(2024, 2024);
  const Date today = day(kExtremeToday);
  for (std::size_t i = 0; i < c.minutes.size(); ++i)
    history.setMinutes(today.plusDays(static_cast<long long>(i) + 1 - static_cast<long long>(c.minutes.size())),
                       c.minutes[i]);
  const ProgressFigures f = computeProgress(history, heldRate(c.rizumu), today, extremeGoal(), 2024);
  EXPECT_EQ(f.total, c.total);
  EXPECT_EQ(f.thisYear, c.total);
  EXPECT_EQ(f.last30Days, c.total);
  ASSERT_EQ(f.months.size(), 6u);
  EXPECT_EQ(f.months[5].figures, c.total);
  expectGoal(f.goal, extremeGoal(), c.goal);
}

// The goal: 100 遍 from 06-01 to 06-19, looked at on 06-10, ten days to go.
INSTANTIATE_TEST_SUITE_P(
    Rates, ExtremeFiguresTest,
    ::testing::Values(
        // No 遍 at all: no minutes a day can meet it.
        ExtremeCase{"RateBlank", U"", {60}, {60, 0, 1}, {0, 100, 10, std::nullopt, std::nullopt, true}},
        ExtremeCase{"RateZero", U"0", {60}, {60, 0, 1}, {0, 100, 10, std::nullopt, std::nullopt, true}},
        ExtremeCase{"RateNotANumber", U"nan", {60}, {60, 0, 1}, {0, 100, 10, std::nullopt, std::nullopt, true}},
        // 1 an hour: 10 a day are 600 minutes, within a day; 99 at 1/30 a day take 2970 days.
        ExtremeCase{"RateOne", U"1", {60}, {60, 1, 1}, {1, 99, 10, 600, day("2032-07-27"), true}},
        ExtremeCase{"RateFractional", U"0.5", {120}, {120, 1, 1}, {1, 99, 10, 1200, day("2032-07-27"), true}},
        // 9e99 an hour: every count is the largest there is, the goal reached by one minute.
        ExtremeCase{"RateHuge", U"9e99", {1}, {1, kMax, 1}, {kMax, 0, std::nullopt, std::nullopt, std::nullopt, false}},
        ExtremeCase{"RateHugeFromALongerText",
                    U"1e99999",
                    {1, 1},
                    {2, kMax, 2},
                    {kMax, 0, std::nullopt, std::nullopt, std::nullopt, false}},
        // Below zero: the counts stop at the least there is; remaining stops at the largest.
        ExtremeCase{"RateHugeNegative",
                    U"-9e9",
                    {999999999999},
                    {999999999999, kMin, 1},
                    {kMin, kMax, ceilingDiv(kMax, 10), std::nullopt, std::nullopt, true}},
        ExtremeCase{"RateNegative", U"-300", {60}, {60, -300, 1}, {-300, 400, 40, std::nullopt, std::nullopt, true}},
        // Minutes at the ends of 64 bits (no file holds them; a history may).
        ExtremeCase{"MinutesAtTheTop",
                    U"3000",
                    {kMax, kMax},
                    {kMax, kMax, 2},
                    {kMax, 0, std::nullopt, std::nullopt, std::nullopt, false}},
        ExtremeCase{"MinutesAtTheBottom",
                    U"3000",
                    {kMin, kMin},
                    {kMin, kMin, 0},
                    {kMin, kMax, ceilingDiv(kMax, 10), 18446744073709552, std::nullopt, true}}),
    [](const auto& info) { return std::string(info.param.name); });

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
