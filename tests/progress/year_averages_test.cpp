#include "progress/year_averages.h"

#include <gtest/gtest.h>

#include "progress_fixture.h"

namespace nuvelo {
namespace {

using testing::day;
using testing::HistoryFolder;

struct YearAverageCase {
  const char* name;
  const char* today;
  int year;
  std::optional<double> perChantedDay;
  std::optional<double> perCalendarDay;
};

class YearAveragesTest : public ::testing::TestWithParam<YearAverageCase> {};

// 2023: 10 and 50 minutes; 2024 (a leap year): 30 on 2 January, 120 on 10 March.
TEST_P(YearAveragesTest, OfTheYearAsked) {
  const YearAverageCase& c = GetParam();
  HistoryFolder folder;
  folder.record({{"2023-06-01", U" 10"}, {"2023-12-31", U" 50"}, {"2024-01-02", U" 30"}, {"2024-03-10", U"120"}});
  const YearAverages a = yearAverages(loadLedgerHistory(folder.app()), day(c.today), c.year);
  ASSERT_EQ(a.perChantedDay.has_value(), c.perChantedDay.has_value());
  if (c.perChantedDay) {
    EXPECT_DOUBLE_EQ(*a.perChantedDay, *c.perChantedDay);
  }
  ASSERT_EQ(a.perCalendarDay.has_value(), c.perCalendarDay.has_value());
  if (c.perCalendarDay) {
    EXPECT_DOUBLE_EQ(*a.perCalendarDay, *c.perCalendarDay);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Years, YearAveragesTest,
    ::testing::Values(YearAverageCase{"APastYearWhole", "2024-03-10", 2023, 30.0, 60.0 / 365},
                      YearAverageCase{"TodaysYearUpToToday", "2024-03-10", 2024, 75.0, 150.0 / 70},
                      // 10 March itself is after today, so it does not count.
                      YearAverageCase{"TodaysYearBeforeARecordedDay", "2024-03-09", 2024, 30.0, 30.0 / 69},
                      YearAverageCase{"ALeapYearPast", "2025-01-01", 2024, 75.0, 150.0 / 366},
                      YearAverageCase{"AYearWithoutAChantedDay", "2024-03-10", 2022, std::nullopt, 0.0},
                      YearAverageCase{"AYearAfterToday", "2024-03-10", 2025, std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nuvelo
