/*
 * Checks the grand total over all year files, from counting the records of one file to the wording
 * of the message. The parameterized tests write year files into a temporary ledger folder, set the
 * diary's hourly rate, call showCumulativeTotals and compare the one message it sends. The
 * remaining tests call ledgerMinuteTotal, yearMinuteTotal and totalsMessage directly for file
 * names, record limits and very large sums. Showing totals must only read, so the folder's
 * contents are compared as well.
 */
#include "diary/cumulative_totals.h"
#include "diary/diary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "calendar/calendar_math.h"
#include "ledger/ledger_file.h"
#include "support/diary_fixture.h"
#include "support/recorded_messages.h"

namespace nuvelo {
namespace {

namespace fs = std::filesystem;
using testing::FakeWindows;
using testing::TempFolder;

// One year file: `count` records of the same minutes text, plus raw trailing bytes.
struct YearFile {
  // The year becomes the file name, so it may lie outside the calendar to test that such files are
  // skipped. trailing stands for an incomplete record at the end of the file.
  int year;
  std::u32string minutes;
  int count;
  std::string trailing = {};
};

struct TotalsCase {
  const char* name;
  std::vector<YearFile> files;
  double rate;  // RIZUMU's value
  std::u32string expected;
};

// Each record carries month 01, whatever its place in the file, so the totals tested here cannot
// depend on the month field.
std::string recordBytes(std::u32string_view minutes) {
  DayRecord r = DayRecord::blank();
  r.Month = U"01";
  r.Minutes = minutes;
  r.Note = U"きょうも唱題";  // full-width note: the minutes field must still be found by offset
  return encodeRecord(r);
}

void writeYear(const fs::path& folder, const YearFile& f) {
  std::string bytes;
  for (int i = 0; i < f.count; ++i) bytes += recordBytes(f.minutes);
  bytes += f.trailing;
  // Binary mode keeps the bytes as encoded. The stream is a temporary that closes at the end of
  // the statement, so the file is complete before the totals are read.
  std::ofstream(folder / (std::to_string(f.year) + ".pelrin"), std::ios::binary) << bytes;
}

class RuikeiTest : public testing::DiaryOnTempFolder, public ::testing::WithParamInterface<TotalsCase> {
 protected:
  fs::path ledgers() const { return redozav(); }
  std::vector<fs::path> filesNow() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(ledgers())) out.push_back(e.path());
    // Directory iteration has no fixed order; without sorting, the lists from before and after
    // could differ although no file changed.
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_P(RuikeiTest, ShowsTheGrandTotalOnce) {
  const TotalsCase& c = GetParam();
  for (const YearFile& f : c.files) writeYear(ledgers(), f);
  diary.state.rate = c.rate;
  const auto before = filesNow();

  showCumulativeTotals(diary);

  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0], (RecordedMessages::Entry{MessageKind::Information, U"Nuvelo 3.1.0", c.expected}));
  EXPECT_EQ(filesNow(), before) << "Ruikei must create no file";
}

// 2048 records of 960 minutes are exactly 1,966,080 minutes: 32,768 hours.
std::vector<YearFile> exactly32768Hours() {
  // The records add up as 366 + 365 + 365 + 365 + 366 + 221 = 2048. No year holds more than its
  // own days, since extra records would be ignored and the total would fall short.
  return {{1972, U"960", 366}, {1973, U"960", 365}, {1974, U"960", 365},
          {1975, U"960", 365}, {1976, U"960", 366}, {1977, U"960", 221}};
}

// The 128 years from 1972 to 2099 have 32 leap years and so 46,752 days. At 960 minutes, or 16
// hours, a day that gives the 748,032 hours expected below.
std::vector<YearFile> everyYearFull(std::u32string minutes) {
  std::vector<YearFile> out;
  for (int y = kFirstDiaryYear; y <= kLastDiaryYear; ++y) out.push_back({y, minutes, daysInYear(y)});
  return out;
}

// A rate of 3000 an hour is 50 repetitions a minute, so 500 + 225 = 725 minutes give 12 hours 5
// minutes and 36,250. The same 366 records of 600 minutes give 3660 hours in 2000 but 3650 in
// 1999, where the last record lies beyond the year's end.
INSTANTIATE_TEST_SUITE_P(
    Cases, RuikeiTest,
    ::testing::Values(
        TotalsCase{"NoFiles", {}, 3000, U"【累計】\r\n0時間 0分\r\n0遍"},
        TotalsCase{"SummedOverYearsIncludingBothEnds",
                   {{1972, U"500", 1}, {2099, U"225", 1}},
                   3000,
                   U"【累計】\r\n12時間 5分\r\n36,250遍"},
        // 138 / 60 * 3000 lies just below 6900 in double precision; the exact count is 6900.
        TotalsCase{"RepetitionsExact", {{1998, U"138", 1}}, 3000, U"【累計】\r\n2時間 18分\r\n6,900遍"},
        TotalsCase{
            "BlankRateGivesNoRepetitions", {{1998, U"500", 1}, {1999, U"225", 1}}, 0, U"【累計】\r\n12時間 5分\r\n0遍"},
        TotalsCase{"YearsOutsideTheCalendarIgnored",
                   {{1971, U"999", 10}, {2100, U"999", 10}, {1980, U"  6", 1}},
                   3000,
                   U"【累計】\r\n0時間 6分\r\n300遍"},
        // Years past 2032 count, up to 2099; 2100 does not.
        TotalsCase{"YearsAfter2032Count",
                   {{2033, U" 40", 1}, {2099, U" 20", 1}, {2100, U"999", 10}},
                   3000,
                   U"【累計】\r\n1時間 0分\r\n3,000遍"},
        TotalsCase{
            "LeapYearCountsAll366Days", {{2000, U"600", 366}}, 3000, U"【累計】\r\n3660時間 0分\r\n10,980,000遍"},
        TotalsCase{"RecordsBeyondTheYearsDaysIgnored",
                   {{1999, U"600", 366}},
                   3000,
                   U"【累計】\r\n3650時間 0分\r\n10,950,000遍"},
        TotalsCase{"BlankMinutesAndTrailingPieceAddNothing",
                   {{1998, U"   ", 3}, {1999, U" 30", 1, std::string(36, '9')}},
                   3000,
                   U"【累計】\r\n0時間 30分\r\n1,500遍"},
        TotalsCase{"Exactly32768Hours", exactly32768Hours(), 3000, U"【累計】\r\n32768時間 0分\r\n98,304,000遍"},
        TotalsCase{"EveryYearFull", everyYearFull(U"960"), 3000, U"【累計】\r\n748032時間 0分\r\n2,244,096,000遍"}),
    [](const auto& info) { return std::string(info.param.name); });

// The ledger folder is never created here. The total must be shown as zero without an error, and
// the empty folder must stay empty.
TEST(RuikeiFolder, MissingLedgerFolderGivesZeroAndCreatesNothing) {
  TempFolder temp;
  RecordedMessages messages;
  FakeWindows shell;
  Diary diary(messages, shell);
  diary.state.folder = temp.path();
  diary.state.rate = 3000;

  showCumulativeTotals(diary);

  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0].text, U"【累計】\r\n0時間 0分\r\n0遍");
  EXPECT_TRUE(fs::is_empty(temp.path()));
}

TEST(RuikeiFolder, OnlyYearFilesOfTheRightNameCount) {
  TempFolder temp;
  const fs::path ledgers = temp.path() / "REDOZAV";
  fs::create_directory(ledgers);
  std::ofstream(ledgers / "1998.pelrin.bak", std::ios::binary) << recordBytes(U"100");
  std::ofstream(ledgers / "98.pelrin", std::ios::binary) << recordBytes(U"100");
  std::ofstream(ledgers / "1998.txt", std::ios::binary) << recordBytes(U"100");
  std::ofstream(ledgers / "1999.pelrin", std::ios::binary) << recordBytes(U" 60");
  // Each of the three wrongly named files holds 100 minutes, so counting even one of them would
  // give at least 160.
  EXPECT_EQ(ledgerMinuteTotal(temp.path()), 60);
}

TEST(YearMinuteTotal, CountsWholeRecordsUpToTheYearsDays) {
  std::string full;
  for (int i = 0; i < 400; ++i) full += recordBytes(U"  1");
  // 400 records of one minute each are cut at the year's length, so the sum equals the number of
  // days.
  EXPECT_EQ(yearMinuteTotal(full, 1999), 365);
  EXPECT_EQ(yearMinuteTotal(full, 2000), 366);
  // Two whole records and a 36-byte piece: the piece is not read as a record, so the sum stays 2.
  EXPECT_EQ(yearMinuteTotal(full.substr(0, 2 * kRecordBytes + 36), 1999), 2);
  EXPECT_EQ(yearMinuteTotal("", 1999), 0);
}

TEST(TotalsMessage, HoursBeyondSixteenBitsAreShown) {
  // One minute short of and one hour past the 16-bit hour limit, and far beyond.
  EXPECT_EQ(totalsMessage(1'966'079, 1000), U"【累計】\r\n32767時間 59分\r\n32,767,983遍");
  EXPECT_EQ(totalsMessage(1'969'680, 1000), U"【累計】\r\n32828時間 0分\r\n32,828,000遍");
  // Six thousand million minutes no longer fit in 32 bits, so the sum and the products made from
  // it need a 64-bit type.
  EXPECT_EQ(totalsMessage(6'000'000'000LL, 4000), U"【累計】\r\n100000000時間 0分\r\n400,000,000,000遍");
}

}  // namespace
}  // namespace nuvelo
