// Finding days by their notes over every year file, once read.

#include "search/note_search.h"

#include <gtest/gtest.h>

#include <vector>

#include "cli/ledger_fixture.h"
#include "support/diary_fixture.h"

namespace nuvelo::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> isoDates(const std::vector<FoundDay>& days) {
  std::vector<std::string> out;
  for (const FoundDay& d : days) out.push_back(d.date.iso());
  return out;
}

Date ymd(int y, int m, int d) { return *Date::fromYmd(y, m, d); }

class NoteSearchTest : public ::testing::Test {
 protected:
  NoteSearchTest() {
    f.writeLedger(1972, monthBlock(1972, 1, {{1, {U" 10", U"初めての唱題"}}}));
    f.writeLedger(1998,
                  monthBlock(1998, 12, {{5, {U"120", U"唱題会"}}, {6, {U" 69", U"ＮＨＫを見た"}}, {7, {U" 30"}}}) +
                      monthBlock(1998, 3, {{3, {U"   ", U"ひな祭りの唱題"}}}));
    f.writeLedger(2099, monthBlock(2099, 12, {{31, {U"  1", U"最後の唱題"}}}));
  }
  LedgerFolder f;
};

TEST_F(NoteSearchTest, EveryYearNewestFirstWithMinutesAndRepetitionsAtTheRate) {
  const NoteSearch search = NoteSearch::load(f.path());
  const std::vector<FoundDay> found = search.find(U"唱題", 3000);
  EXPECT_EQ(isoDates(found), (std::vector<std::string>{"2099-12-31", "1998-12-05", "1998-03-03", "1972-01-01"}));
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[0], (FoundDay{ymd(2099, 12, 31), 5, 1, 50, U"最後の唱題"}));  // a Thursday
  EXPECT_EQ(found[1], (FoundDay{ymd(1998, 12, 5), 7, 120, 6000, U"唱題会"}));
  // A day with a note and no minutes is a recorded day too.
  EXPECT_EQ(found[2], (FoundDay{ymd(1998, 3, 3), 3, 0, 0, U"ひな祭りの唱題"}));
  EXPECT_EQ(dateWithWeekday(found[1]), U"1998/12/05(土)");
  // The one rule of the diary: 69 minutes at 3000 an hour are 3450.
  EXPECT_EQ(search.find(U"nhk", 3000).at(0).repetitions, 3450);
  EXPECT_EQ(search.notedDays(), 5u);
}

TEST_F(NoteSearchTest, FoldedOnBothSidesAndBlanksAroundTheTextDoNotCount) {
  f.writeLedger(2024, monthBlock(2024, 6, {{1, {U" 20", U"ｶﾅﾀﾞで唱題"}}, {2, {U" 20", U"Ａｂｃ会"}}}));
  const NoteSearch search = NoteSearch::load(f.path());
  EXPECT_EQ(isoDates(search.find(U"カナダ", 0)), std::vector<std::string>{"2024-06-01"});
  EXPECT_EQ(isoDates(search.find(U"ｶﾅﾀﾞ", 0)), std::vector<std::string>{"2024-06-01"});
  EXPECT_EQ(isoDates(search.find(U"ABC", 0)), std::vector<std::string>{"2024-06-02"});
  EXPECT_EQ(isoDates(search.find(U"　nhk ", 0)), std::vector<std::string>{"1998-12-06"});
  EXPECT_TRUE(search.find(U"かなだ", 0).empty());
  EXPECT_TRUE(search.find(U"", 0).empty());
  EXPECT_TRUE(search.find(U" 　", 0).empty());
  EXPECT_TRUE(search.find(U"見当たらない", 0).empty());
}

TEST_F(NoteSearchTest, OnlyTheDiarysYearsAreRead) {
  f.writeLedger(1971, monthBlock(1971, 12, {{31, {U" 10", U"唱題"}}}));
  f.writeLedger(2100, monthBlock(2100, 1, {{1, {U" 10", U"唱題"}}}));
  EXPECT_EQ(NoteSearch::load(f.path()).find(U"唱題", 0).size(), 4u);
}

TEST_F(NoteSearchTest, AYearReadAgainTakesItsPlaceAmongTheOthers) {
  NoteSearch search = NoteSearch::load(f.path());
  // 1998 rewritten; 2050 had no file when the search was made.
  f.writeLedger(1998, monthBlock(1998, 12, {{24, {U" 30", U"聖夜の唱題"}}}));
  f.writeLedger(2050, monthBlock(2050, 5, {{3, {U" 30", U"憲法記念日の唱題"}}}));
  search.reloadYear(f.path(), 1998);
  search.reloadYear(f.path(), 2050);
  EXPECT_EQ(isoDates(search.find(U"唱題", 0)),
            (std::vector<std::string>{"2099-12-31", "2050-05-03", "1998-12-24", "1972-01-01"}));
  EXPECT_EQ(search.find(U"唱題", 3000).at(2).minutes, 30);
  // A year file that cannot be read leaves the search as it was.
  fs::remove(f.ledger(2050));
  fs::create_directory(f.ledger(2050));
  search.reloadYear(f.path(), 2050);
  EXPECT_EQ(search.find(U"憲法", 0).size(), 1u);
  EXPECT_EQ(search.history().unreadableYears().count(2050), 1u);
  const NoteSearch fresh = NoteSearch::load(f.path());
  EXPECT_EQ(fresh.find(U"憲法", 0).size(), 0u);
  EXPECT_EQ(fresh.history().unreadableYears().count(2050), 1u);
}

// Saving a month makes the labels shown on its days without notes their notes.
class SavedLabelSearch : public DiaryOnTempFolder {};

TEST_F(SavedLabelSearch, ALabelSavedAsANoteIsFound) {
  show(U"199811");
  record(2, U"30");
  const std::vector<FoundDay> found = NoteSearch::load(folder()).find(U"文化の日", diary.state.rate);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].date, ymd(1998, 11, 3));
  EXPECT_EQ(found[0].note, U"文化の日　創価文化の日");
  EXPECT_EQ(found[0].minutes, 0);
  // Labels written with full-width letters fold as notes do.
  EXPECT_EQ(isoDates(NoteSearch::load(folder()).find(U"RURI", 0)), std::vector<std::string>{"1998-11-18"});
}

}  // namespace
}  // namespace nuvelo::testing
