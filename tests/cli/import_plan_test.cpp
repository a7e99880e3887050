// nuvelo-ledger import, first step: the CSV text read into the plan of days,
// with no folder at all. What the file ends up holding is in ledger_tool_test.

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "cli/ledger_fixture.h"
#include "ledger/day_rules.h"
#include "platform/folder_lock.h"

namespace nuvelo::testing {
namespace {

using ledger_tool::ImportPlan;
using ledger_tool::LineMessage;
using ledger_tool::PlannedDay;
using ledger_tool::readImportPlan;

struct HeaderCase {
  const char* name;
  std::string csv;
  std::optional<std::string> fault;  // nothing: the header is usable and the day is taken
};

const HeaderCase kHeaderCases[] = {
    {"AnyColumnOrder", "note,repetitions,minutes,weekday,date\nあ,x,5,y,1998-12-05\n", std::nullopt},
    {"LinesEndedByCrAlone", "note,repetitions,minutes,weekday,date\rあ,x,5,y,1998-12-05\r", std::nullopt},
    {"ColumnNamedTwice", "date,minutes,note,date\n",
     "line 1: 見出しの列 \"date\" が使えません / unexpected header column \"date\" (expected date, weekday, "
     "minutes, repetitions, note)"},
    {"OnlyColumnsThatAreIgnored", "date,weekday,minutes,repetitions\n",
     "line 1: 見出しに date, minutes, note の列が要ります / the header needs the columns date, minutes and note"},
    {"HeaderAfterBlankLines", "\r\n\r\ndate,minutes\r\n",
     "line 3: 見出しに date, minutes, note の列が要ります / the header needs the columns date, minutes and note"},
    {"OnlyAByteOrderMark", "\xEF\xBB\xBF", "見出し行がありません / no header line"},
};

class ImportHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(ImportHeaderTest, IsUsedOrRefusesTheWholeFile) {
  const HeaderCase& c = GetParam();
  const ledger_tool::ImportReading r = readImportPlan(c.csv);
  EXPECT_EQ(r.fault, c.fault);
  EXPECT_TRUE(r.refusals.empty());
  if (c.fault) {
    EXPECT_TRUE(r.plan.empty());
  } else {
    EXPECT_EQ(r.plan, (ImportPlan{{1998, {{12, {{2, 5, U"  5", filledNote(U"あ")}}}}}}));
  }
}

INSTANTIATE_TEST_SUITE_P(Headers, ImportHeaderTest, ::testing::ValuesIn(kHeaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct LineCase {
  const char* name;
  std::string lines;                  // after the header date,weekday,minutes,repetitions,note
  std::vector<std::size_t> accepted;  // CSV lines in the plan
  std::vector<LineMessage> refusals;
};

const LineCase kLineCases[] = {
    // weekday and repetitions are export's own columns: their values are not checked...
    {"IgnoredColumnsMayHoldAnything", "1998-12-05,月曜,5,-1,\n", {2}, {}},
    // ...but their bytes must still be text.
    {"IgnoredColumnNotUtf8", "1998-12-05,\xFF,5,250,\n", {}, {{2, "not valid UTF-8 — UTF-8として正しくありません"}}},
    // Only a day taken blocks its date for later lines.
    {"RefusedDayLeavesItsDateFree", "1998-12-05,土,1000,0,\n1998-12-05,土,5,250,\n", {3}, {{2, toUtf8(kMinutesRange)}}},
    // A lone CR ends the line before it: the next line is a day of its own.
    {"LoneCrBetweenLines", "1998-12-05,土,5,250,\r1998-12-06,日,7,350,\n", {2, 3}, {}},
    {"DateCheckedBeforeMinutes",
     "1998-12-32,土,abc,0,\n",
     {},
     {{2, "date \"1998-12-32\" is not a day YYYY-MM-DD of 1972-2099 — 日付が正しくありません"}}},
};

class ImportLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ImportLineTest, IsTakenOrRefusedWithItsReason) {
  const LineCase& c = GetParam();
  const ledger_tool::ImportReading r = readImportPlan("date,weekday,minutes,repetitions,note\n" + c.lines);
  ASSERT_FALSE(r.fault) << *r.fault;
  EXPECT_EQ(r.refusals, c.refusals);
  std::vector<std::size_t> taken;
  for (const auto& [year, months] : r.plan)
    for (const auto& [month, days] : months)
      for (const PlannedDay& d : days) taken.push_back(d.line);
  EXPECT_EQ(taken, c.accepted);
}

INSTANTIATE_TEST_SUITE_P(Lines, ImportLineTest, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ImportPlan, DaysGoByYearAndMonthInTheOrderOfTheFile) {
  const ledger_tool::ImportReading r = readImportPlan(
      "date,minutes,note\n"
      "1998-12-31,120,大晦日\n"
      "1997-01-02,,\n"
      "1998-12-01,7,Abc\n"
      "1998-11-30,999,\n");
  ASSERT_FALSE(r.fault);
  EXPECT_TRUE(r.refusals.empty());
  const ImportPlan expected{
      {1997, {{1, {{3, 2, U"   ", filledNote(U"")}}}}},
      {1998,
       {{11, {{5, 30, U"999", filledNote(U"")}}},
        {12, {{2, 31, U"120", filledNote(U"大晦日")}, {4, 1, U"  7", filledNote(U"Abc")}}}}},
  };
  EXPECT_EQ(r.plan, expected);
  // A note the dialog would refuse is taken, with a notice.
  ASSERT_EQ(r.notices.size(), 1u);
  EXPECT_EQ(r.notices[0].line, 4u);
}

TEST(ImportPlan, WritingNeedsTheFolderLock) {
  LedgerFolder f;
  const FolderLock other(f.path());
  ASSERT_TRUE(other.held());
  const FolderLock mine(f.path());
  ASSERT_FALSE(mine.held());
  const ImportPlan plan{{1998, {{12, {{2, 5, U"  5", filledNote(U"")}}}}}};
  EXPECT_THROW(ledger_tool::writePlan(mine, f.path(), plan, false), std::logic_error);
  EXPECT_FALSE(std::filesystem::exists(f.ledger(1998)));
}

}  // namespace
}  // namespace nuvelo::testing
