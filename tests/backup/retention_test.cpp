// Retention: which generations stay, over a calendar the test turns day by day.

#include <gtest/gtest.h>

#include <set>

#include "backup/backup_keeper.h"
#include "backup/retention.h"
#include "backup_fixture.h"

namespace nuvelo::testing {
namespace {

std::vector<GenerationName> automaticOn(const std::vector<LocalTime>& times) {
  std::vector<GenerationName> out;
  for (const LocalTime& t : times) out.push_back({t, GenerationKind::Automatic, 1});
  return out;
}

TEST(Retention, KeepsTheFirstOfADayMonthAndYearAndDropsTheRest) {
  std::vector<GenerationName> names =
      automaticOn({at(2025, 3, 1, 9, 0), at(2025, 3, 1, 7, 0),  // 1: the first of 2025-03-01
                   at(2025, 3, 2)});
  names.push_back({at(2025, 3, 1, 6, 0), GenerationKind::Manual, 1});
  // Fewer days than kept: only the later one of 1 March goes.
  EXPECT_EQ(generationsToDrop(names), std::vector<std::size_t>{0});
}

TEST(Retention, NeverDropsWhatWasMadeByHandOrBeforeARestoreOrMerge) {
  std::vector<GenerationName> names;
  for (int d = 1; d <= 28; ++d) {
    names.push_back({at(2020, 2, d), GenerationKind::Manual, 1});
    names.push_back({at(2020, 2, d), GenerationKind::BeforeRestore, 1});
    names.push_back({at(2020, 2, d), GenerationKind::BeforeMerge, 1});
  }
  EXPECT_TRUE(generationsToDrop(names).empty());
}

TEST(Retention, CountsTheLatestMonthsThatHaveOneNotTheCalendar) {
  // One generation in each of 14 months with gaps between: the 12 latest months stay, besides the firsts of years.
  std::vector<LocalTime> times;
  for (int k = 0; k < 14; ++k) times.push_back(at(2010 + k / 6, 1 + (k % 6) * 2, 10));
  std::vector<GenerationName> names = automaticOn(times);
  // 20 days more, all in the last month, so the 14 latest days are there.
  for (int d = 11; d <= 30; ++d) names.push_back({at(2012, 3, d), GenerationKind::Automatic, 1});
  const std::vector<std::size_t> dropped = generationsToDrop(names);
  // 2010-03 (index 1) is neither among the 12 latest months nor the first of 2010; 2010-01 (0) is the first of its
  // year.
  EXPECT_EQ(std::set<std::size_t>(dropped.begin(), dropped.end()).count(1), 1u);
  EXPECT_EQ(std::set<std::size_t>(dropped.begin(), dropped.end()).count(0), 0u);
}

// The diary used every day for two years and a bit, one automatic generation
// before each day's first save, one made by hand on the 13th of each month;
// the rule prunes after each day's generation, as the keeper does.
TEST(Retention, OverTwoYearsOfDailyUseKeepsWhatTheRuleSays) {
  const Date first = *Date::fromYmd(2024, 11, 20), last = *Date::fromYmd(2026, 12, 20);
  std::vector<GenerationName> folder;
  std::set<std::string> byHand;
  for (Date d = first; d <= last; d = d.plusDays(1)) {
    folder.push_back({{d, 7, 30, 0}, GenerationKind::Automatic, 1});
    if (d.day() == 13) {
      folder.push_back({{d, 12, 0, 0}, GenerationKind::Manual, 1});
      byHand.insert(generationFileName(folder.back()));
    }
    const std::vector<std::size_t> drop = generationsToDrop(folder);
    for (auto it = drop.rbegin(); it != drop.rend(); ++it) folder.erase(folder.begin() + static_cast<long>(*it));
  }

  std::set<std::string> expected = byHand;
  for (int k = 0; k < 14; ++k) expected.insert(generationFileName({{last.plusDays(-k), 7, 30, 0}}));
  // The first of each of the 12 latest months: 2026-01 .. 2026-12.
  for (int m = 1; m <= 12; ++m) expected.insert(generationFileName({{*Date::fromYmd(2026, m, 1), 7, 30, 0}}));
  // The first of each year: the first day of use, then 1 January.
  expected.insert(generationFileName({{first, 7, 30, 0}}));
  expected.insert(generationFileName({{*Date::fromYmd(2025, 1, 1), 7, 30, 0}}));
  std::set<std::string> kept;
  for (const GenerationName& n : folder) kept.insert(generationFileName(n));
  EXPECT_EQ(kept, expected);
  EXPECT_EQ(folder.size(), byHand.size() + 14 + 12 + 2);
}

// The same rule on disk: the keeper prunes its folder after each day's generation.
TEST(Retention, TheKeeperPrunesTheFolderAsTheDaysGoBy) {
  BackupFolder f;
  BackupKeeper keeper;
  keeper.automatic = true;
  LocalTime now = at(2026, 11, 25, 7, 30);
  keeper.now = [&now] { return now; };
  for (Date d = now.date; d <= *Date::fromYmd(2026, 12, 14); d = d.plusDays(1)) {
    now.date = d;
    ASSERT_EQ(keeper.beforeWrite(f.path()).made.size(), 1u) << d.iso();
  }
  writeGeneration(f.backups(), takeSnapshot(f.path()), GenerationKind::Manual, at(2026, 11, 26));
  now.date = *Date::fromYmd(2026, 12, 15);
  keeper.beforeWrite(f.path());
  // 2026-11-25 is the first of November and of the year; 12-01 is among the 14 latest days.
  std::vector<std::string> expected{"Nuvelo-2026-11-25-0730.zip", "Nuvelo-2026-11-26-0815-手動.zip"};
  for (int d = 2; d <= 15; ++d)
    expected.push_back("Nuvelo-2026-12-" + std::string(d < 10 ? "0" : "") + std::to_string(d) + "-0730.zip");
  expected.insert(expected.begin() + 2, "Nuvelo-2026-12-01-0730.zip");
  EXPECT_EQ(generationNames(f.backups()), expected);
}

}  // namespace
}  // namespace nuvelo::testing
