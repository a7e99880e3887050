// Merging a conflicting copy into its year: one-sided days, days that differ
// with and without a preferred side, months only the copy has, and a merged
// file that check finds nothing in.

#include <gtest/gtest.h>

#include "backup/merge.h"
#include "backup_fixture.h"
#include "cli/check_command.h"

namespace nuvelo::testing {
namespace {

struct Shown {
  int month, day;
  std::string minutes;  // trimmed
  bool operator==(const Shown&) const = default;
};

std::vector<Shown> theirsOf(const std::vector<MergedDay>& days) {
  std::vector<Shown> out;
  for (const MergedDay& d : days) out.push_back({d.month, d.day, toUtf8(trim(d.theirs.Minutes.str()))});
  return out;
}

DayRecords month(std::string_view file, int m) {
  DayRecords r(static_cast<std::size_t>(daysInMonth(1998, m)));
  loadMonth(file, zeroPadded(m, 2), 365, r);
  return r;
}

void expectChecksClean(const std::string& bytes) {
  EXPECT_EQ(ledger_tool::checkLedgerBytes(bytes, "1998.pelrin", 1998), std::vector<ledger_tool::Finding>{});
}

// The year: December with days 1 (both alike), 2 (only here), 3 (differs);
// the copy: the same December with days 4 (only there) and 3 otherwise, and a
// November the year lacks.
const std::string kOurs = monthBlock(1998, 3, {{1, {U" 10", U"三月"}}}) +
                          monthBlock(1998, 12, {{1, {U"120", U"同じ"}}, {2, {U" 30", U"こちら"}}, {3, {U" 60", U""}}});
const std::string kTheirs =
    monthBlock(1998, 11, {{30, {U" 15", U"霜月"}}}) +
    monthBlock(1998, 12, {{1, {U"120", U"同じ"}}, {3, {U" 45", U"あちら"}}, {4, {U" 20", U"あちらだけ"}}});

TEST(Merge, TakesOneSidedDaysAndLeavesDifferingOnes) {
  const YearMerge m = mergeYearFiles(kOurs, kTheirs, 1998, Prefer::Neither);
  EXPECT_EQ(theirsOf(m.taken), (std::vector<Shown>{{11, 30, "15"}, {12, 4, "20"}}));
  EXPECT_EQ(theirsOf(m.differing), (std::vector<Shown>{{12, 3, "45"}}));
  EXPECT_EQ(toUtf8(trim(m.differing[0].ours.Minutes.str())), "60");
  EXPECT_TRUE(m.refused.empty());

  const DayRecords december = month(m.bytes, 12);
  EXPECT_EQ(trim(december[0].Minutes.str()), U"120");
  EXPECT_EQ(trim(december[1].Minutes.str()), U"30");  // only in the year: kept
  EXPECT_EQ(trim(december[2].Minutes.str()), U"60");  // differs: left
  EXPECT_EQ(trim(december[3].Minutes.str()), U"20");  // only in the copy: taken
  EXPECT_EQ(trim(month(m.bytes, 11)[29].Minutes.str()), U"15");
  // March and the untouched records of December keep their bytes; November comes after, whole.
  EXPECT_EQ(m.bytes.substr(0, kOurs.size() - 31 * kRecordBytes), kOurs.substr(0, kOurs.size() - 31 * kRecordBytes));
  EXPECT_EQ(m.bytes.size(), kOurs.size() + 30 * kRecordBytes);
  expectChecksClean(m.bytes);
}

TEST(Merge, APreferredSideDecidesTheDaysThatDiffer) {
  const YearMerge theirs = mergeYearFiles(kOurs, kTheirs, 1998, Prefer::Theirs);
  EXPECT_EQ(trim(month(theirs.bytes, 12)[2].Minutes.str()), U"45");
  EXPECT_EQ(rtrim(month(theirs.bytes, 12)[2].Note.str()), U"あちら");
  EXPECT_EQ(theirs.differing.size(), 1u);  // still listed, as what was decided
  expectChecksClean(theirs.bytes);

  const YearMerge ours = mergeYearFiles(kOurs, kTheirs, 1998, Prefer::Ours);
  EXPECT_EQ(trim(month(ours.bytes, 12)[2].Minutes.str()), U"60");
  EXPECT_EQ(theirsOf(ours.taken), theirsOf(theirs.taken));
}

TEST(Merge, AnIdenticalCopyChangesNothing) {
  const YearMerge m = mergeYearFiles(kOurs, kOurs, 1998, Prefer::Theirs);
  EXPECT_EQ(m.bytes, kOurs);
  EXPECT_TRUE(m.taken.empty());
  EXPECT_TRUE(m.differing.empty());
}

TEST(Merge, AMissingYearTakesEveryDayOfTheCopy) {
  const YearMerge m = mergeYearFiles("", kTheirs, 1998, Prefer::Neither);
  EXPECT_EQ(m.taken.size(), 4u);
  EXPECT_EQ(summarize({{"REDOZAV/1998.pelrin", m.bytes}}).minutes, 15 + 120 + 45 + 20);
  expectChecksClean(m.bytes);
}

TEST(Merge, RefusesWhatTheYearCannotTakeAsItStands) {
  // A piece of a record at the end: appending November would shift it into a record.
  const YearMerge piece = mergeYearFiles(kOurs + "12", kTheirs, 1998, Prefer::Neither);
  ASSERT_EQ(piece.refused.size(), 1u);
  EXPECT_EQ(piece.refused[0].first.month, 11);
  EXPECT_EQ(theirsOf(piece.taken), (std::vector<Shown>{{12, 4, "20"}}));
  // A copy's record that would not read back as it is.
  std::string odd = kTheirs;
  // December 4: in place of だ, a lead byte with a space after it.
  odd[(30 + 3) * kRecordBytes + 5 + 6] = '\x81';
  odd[(30 + 3) * kRecordBytes + 5 + 7] = '\x20';
  const YearMerge bad = mergeYearFiles(kOurs, odd, 1998, Prefer::Neither);
  ASSERT_EQ(bad.refused.size(), 1u);
  EXPECT_EQ(bad.refused[0].first.day, 4);
  EXPECT_EQ(trim(month(bad.bytes, 12)[3].Minutes.str()), U"");
}

}  // namespace
}  // namespace nuvelo::testing
