#include "progress/ledger_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "progress_fixture.h"
#include "support/test_platform.h"

namespace nuvelo {
namespace {

namespace fs = std::filesystem;
using testing::day;
using testing::HistoryFolder;
using testing::permissionBitsApply;

std::string rawRecord(std::u32string_view month, std::u32string_view minutes, std::u32string_view note = U"唱題") {
  DayRecord r = DayRecord::blank();
  r.Month = month;
  r.Minutes = minutes;
  r.Note = note;
  return encodeRecord(r);
}

std::string block(int month, int days, std::u32string_view minutes) {
  std::string out;
  for (int d = 0; d < days; ++d) out += rawRecord(zeroPadded(month, 2), minutes);
  return out;
}

std::vector<fs::path> everything(const fs::path& folder) {
  std::vector<fs::path> out;
  for (const auto& e : fs::recursive_directory_iterator(folder)) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// A file as the diary leaves it after saving a few days.
TEST(LedgerHistoryTest, ReadsEveryMonthBlockInFileOrder) {
  HistoryFolder folder;
  // March saved before January: the blocks are found by their month, not their place.
  folder.record({{"2023-03-31", U"120"}, {"2023-03-01", U"  5"}, {"2023-01-01", U" 30"}, {"2023-02-28", U" 45"}});
  const LedgerHistory h = loadLedgerHistory(folder.app());
  EXPECT_EQ(h.minutes(day("2023-03-31")), 120);
  EXPECT_EQ(h.minutes(day("2023-03-01")), 5);
  EXPECT_EQ(h.minutes(day("2023-01-01")), 30);
  EXPECT_EQ(h.minutes(day("2023-02-28")), 45);
  EXPECT_EQ(h.minutes(day("2023-03-02")), 0);
  EXPECT_EQ(h.minutes(day("2023-04-01")), 0);  // no block
}

TEST(LedgerHistoryTest, MissingFilesAndFolderAreEmptyYearsAndNothingIsCreated) {
  HistoryFolder folder;
  folder.record({{"2001-05-05", U" 10"}});
  const auto before = everything(folder.app());
  const LedgerHistory h = loadLedgerHistory(folder.app());
  EXPECT_EQ(everything(folder.app()), before);
  EXPECT_EQ(h.minutes(day("2001-05-05")), 10);
  EXPECT_EQ(h.minutes(day("2002-05-05")), 0);

  testing::TempFolder bare;  // no ledger folder at all
  EXPECT_EQ(loadLedgerHistory(bare.path()).minutes(day("2001-05-05")), 0);
  EXPECT_TRUE(fs::is_empty(bare.path()));
}

// Broken records count as the month page reads them.
struct BrokenCase {
  const char* name;
  int year;
  std::string bytes;
  const char* date;
  std::int64_t minutes;
};

class BrokenRecordTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenRecordTest, CountsAsThePageShowsIt) {
  const BrokenCase& c = GetParam();
  LedgerHistory h(c.year, c.year);
  h.readYear(c.year, c.bytes);
  EXPECT_EQ(h.minutes(day(c.date)), c.minutes);
}

INSTANTIATE_TEST_SUITE_P(
    Records, BrokenRecordTest,
    ::testing::Values(
        BrokenCase{"LettersAfterDigits", 2023, rawRecord(U"01", U"12x"), "2023-01-01", 12},
        BrokenCase{"LeftAligned", 2023, rawRecord(U"01", U"7  "), "2023-01-01", 7},
        BrokenCase{"Letters", 2023, rawRecord(U"01", U"abc"), "2023-01-01", 0},
        BrokenCase{"Negative", 2023, rawRecord(U"01", U"-20"), "2023-01-01", -20},
        BrokenCase{"Exponent", 2023, rawRecord(U"01", U"1e3"), "2023-01-01", 1000},
        // A month that is no month is passed over; January's block follows it.
        BrokenCase{"MonthThirteen", 2023, block(13, 31, U"999") + rawRecord(U"01", U" 40"), "2023-01-01", 40},
        // More records of a month than it has days: the extra ones are never read.
        BrokenCase{"OverlongFebruary", 2023, block(2, 28, U" 10") + block(2, 3, U" 99") + rawRecord(U"03", U" 50"),
                   "2023-03-01", 50},
        BrokenCase{"OverlongFebruaryLastDay", 2023, block(2, 28, U" 10") + block(2, 3, U" 99"), "2023-02-28", 10},
        // A block split by another month still fills the days in file order.
        BrokenCase{"SplitBlock", 2023, block(4, 10, U"  1") + block(5, 31, U"  2") + block(4, 20, U"  3"), "2023-04-11",
                   3},
        BrokenCase{"TrailingPiece", 2023, block(6, 29, U" 10") + rawRecord(U"06", U" 60").substr(0, 36), "2023-06-30",
                   0},
        // The scan stops at the year's last possible record.
        BrokenCase{"BeyondTheYearsDays", 2023, block(1, 365, U"  1") + rawRecord(U"02", U" 70"), "2023-02-01", 0},
        BrokenCase{"LeapYearLastRecord", 2024, block(1, 365, U"  1") + rawRecord(U"02", U" 70"), "2024-02-01", 70}),
    [](const auto& info) { return std::string(info.param.name); });

// The history reads all months in one pass; the month page loads one month at
// a time. On files of shuffled, split, overlong and foreign blocks both must
// give every day the same minutes and note.
TEST(LedgerHistoryTest, AgreesWithTheMonthLoadOnEveryDay) {
  std::mt19937 random(20240229);  // fixed: the same files every run
  const std::vector<std::u32string> months = {U"01", U"02", U"03", U"04", U"05", U"06", U"07", U"08",
                                              U"09", U"10", U"11", U"12", U"00", U"13", U"1 ", U"ab"};
  const std::vector<std::u32string> minutes = {U"   ", U"  5", U"120", U"0x1", U"-7 ", U"９", U"1e2", U" 4 "};
  // Full-width fill, half-width text, blanks inside, and more than 16 characters.
  const std::vector<std::u32string> notes = {std::u32string(16, kFullSpace), U"朝の唱題\u3000\u3000", U"ｸﾘｽﾏｽ･ｲﾌﾞ",
                                             U"a b", U"あいうえおかきくけこさしすせそたち"};
  for (int round = 0; round < 40; ++round) {
    const int year = round % 2 == 0 ? 2024 : 2023;
    std::string file;
    const int pieces = static_cast<int>(random() % 30);
    for (int p = 0; p < pieces; ++p) {
      const std::u32string& month = months[random() % months.size()];
      for (int n = static_cast<int>(random() % 40); n > 0; --n)
        file += rawRecord(month, minutes[random() % minutes.size()], notes[random() % notes.size()]);
    }
    if (random() % 3 == 0) file += std::string(random() % 37, '7');  // a trailing piece

    LedgerHistory h(year, year);
    h.readYear(year, file);
    for (int m = 1; m <= 12; ++m) {
      DayRecords records(static_cast<std::size_t>(daysInMonth(year, m)));
      loadMonth(file, zeroPadded(m, 2), static_cast<std::size_t>(daysInYear(year)), records);
      for (std::size_t d = 0; d < records.size(); ++d) {
        const Date date = *Date::fromYmd(year, m, static_cast<int>(d + 1));
        ASSERT_EQ(h.minutes(date), integerValueOf(records[d].Minutes.str())) << "round " << round << " " << date.iso();
        ASSERT_EQ(h.note(date), rtrim(leftChars(records[d].Note.str(), 16))) << "round " << round << " " << date.iso();
      }
    }
  }
}

// A year file that is there but cannot be read spoils its own year only: the
// year counts as empty and is named with why, the other years are read.
TEST(LedgerHistoryTest, AFileThatCannotBeReadSpoilsOnlyItsYear) {
  HistoryFolder folder;
  folder.record({{"1998-12-05", U" 30"}, {"2000-01-01", U" 20"}});
  fs::create_directory(folder.yearFile(1999));  // a folder where the year file belongs
  const LedgerHistory h = loadLedgerHistory(folder.app());
  EXPECT_EQ(h.minutes(day("1998-12-05")), 30);
  EXPECT_EQ(h.minutes(day("2000-01-01")), 20);
  ASSERT_EQ(h.unreadableYears().size(), 1u);
  const std::string& why = h.unreadableYears().at(1999);
  EXPECT_NE(why.find(folder.yearFile(1999).string()), std::string::npos) << why;
  EXPECT_NE(why.find("not a regular file"), std::string::npos) << why;
}

TEST(LedgerHistoryTest, AFileWithoutReadPermissionIsNamedWithTheReason) {
  if (!permissionBitsApply())
    GTEST_SKIP() << "taking the read bits off does not stop this process here (root, or Windows)";
  HistoryFolder folder;
  folder.record({{"2010-01-01", U" 10"}});
  fs::permissions(folder.yearFile(2010), fs::perms::none);
  const LedgerHistory h = loadLedgerHistory(folder.app());
  ASSERT_EQ(h.unreadableYears().count(2010), 1u);
  const std::string& why = h.unreadableYears().at(2010);
  EXPECT_NE(why.find(folder.yearFile(2010).string()), std::string::npos) << why;
  EXPECT_NE(why.find("Permission denied"), std::string::npos) << why;
}

// After a save has rewritten one year: that year as its file now stands, the
// other years as they were read, even where their files are gone or broken.
TEST(LedgerHistoryTest, ReloadingAYearReadsThatFileAlone) {
  HistoryFolder folder;
  folder.record({{"2023-12-31", U" 10"}, {"2024-03-01", U"120"}, {"2024-03-09", U" 45"}});
  LedgerHistory h = loadLedgerHistory(folder.app());
  fs::remove(folder.yearFile(2023));
  fs::create_directory(folder.yearFile(2023));
  folder.record({{"2024-03-09", U"   "}, {"2024-03-10", U" 15"}});  // March saved again

  reloadLedgerYear(h, folder.app(), 2024);
  EXPECT_EQ(h.minutes(day("2024-03-01")), 0);  // March's block holds only what was saved last
  EXPECT_EQ(h.minutes(day("2024-03-09")), 0);
  EXPECT_EQ(h.minutes(day("2024-03-10")), 15);
  EXPECT_EQ(h.minutes(day("2023-12-31")), 10);
  EXPECT_TRUE(h.unreadableYears().empty());
  EXPECT_EQ(loadLedgerHistory(folder.app()).unreadableYears().count(2023), 1u);  // the broken file is there to be met

  fs::remove(folder.yearFile(2024));
  reloadLedgerYear(h, folder.app(), 2024);
  EXPECT_EQ(h.minutes(day("2024-03-10")), 0);  // no file: an empty year
  EXPECT_EQ(h.note(day("2024-03-10")), U"");
}

// A year that cannot be read again keeps what was read of it and is named
// until a later read succeeds.
TEST(LedgerHistoryTest, AYearThatCannotBeReloadedKeepsWhatWasReadAndIsNamed) {
  HistoryFolder folder;
  folder.record({{"2024-03-10", U" 15"}});
  LedgerHistory h = loadLedgerHistory(folder.app());
  fs::remove(folder.yearFile(2024));
  fs::create_directory(folder.yearFile(2024));
  reloadLedgerYear(h, folder.app(), 2024);
  EXPECT_EQ(h.minutes(day("2024-03-10")), 15);
  EXPECT_EQ(h.unreadableYears().count(2024), 1u);

  fs::remove(folder.yearFile(2024));
  folder.record({{"2024-03-11", U" 20"}});
  reloadLedgerYear(h, folder.app(), 2024);
  EXPECT_TRUE(h.unreadableYears().empty());
  EXPECT_EQ(h.minutes(day("2024-03-11")), 20);
}

TEST(LedgerHistoryTest, DaysOutsideTheYearsHoldNothing) {
  LedgerHistory h(2000, 2001);
  EXPECT_EQ(h.firstDay(), day("2000-01-01"));
  EXPECT_EQ(h.lastDay(), day("2001-12-31"));
  h.setMinutes(day("2001-12-31"), 5);
  EXPECT_EQ(h.minutes(day("2001-12-31")), 5);
  EXPECT_EQ(h.minutes(day("2002-01-01")), 0);
  EXPECT_THROW(h.setMinutes(day("1999-12-31"), 5), std::out_of_range);
}

}  // namespace
}  // namespace nuvelo
