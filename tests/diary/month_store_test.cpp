// Loading and saving the month shown (the messages' ReadSaveDB) on a real folder: the file rules, the mended faults and
// the failures.

#include <gtest/gtest.h>

#include <random>

#include "diary/month_store.h"
#include "support/diary_fixture.h"
#include "support/test_platform.h"

namespace nuvelo {
namespace {
namespace fs = std::filesystem;
using testing::fixture;
using testing::fixtureMonth;
using testing::fixtureRecord;
using testing::noteColumn;
using testing::permissionBitsApply;
using testing::recordAt;
using testing::records;
using testing::withFileSizeLimit;

const std::u32string kDbError = U"DB読込みｴﾗｰ ReadSaveDB";

class ReadSaveDBTest : public testing::DiaryOnTempFolder {
 protected:
  DayRecords load(int y, int m) {
    showMonth(y, m);
    return loadMonthFromLedger(diary);
  }
  // Shows these records on the page and saves the month from its days.
  DayRecords save(int y, int m, const DayRecords& shown) {
    showMonth(y, m);
    showDays(y, m, shown);
    return saveMonthToLedger(diary).value_or(DayRecords{});
  }
  std::size_t filesIn(const fs::path& dir) const {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
  }
};

TEST_F(ReadSaveDBTest, FirstLoadOfAYearCreatesAnEmptyFile) {
  EXPECT_EQ(load(1998, 12), DayRecords(31, DayRecord::blank()));
  ASSERT_TRUE(fs::is_regular_file(ledger(1998)));
  EXPECT_EQ(fs::file_size(ledger(1998)), 0u);
  EXPECT_TRUE(messages.entries.empty());
}

TEST_F(ReadSaveDBTest, LoadingNeverChangesAFile) {
  for (int month : {3, 2, 12}) {
    fs::remove(ledger(1998));
    (void)load(1998, month);
    EXPECT_EQ(ledgerBytes(1998), "") << month;
  }
  putLedger(1998, fixture("1998_mar_jan.pelrin"));
  for (int month : {1, 3, 7}) (void)load(1998, month);
  EXPECT_EQ(ledgerBytes(1998), fixture("1998_mar_jan.pelrin"));
  EXPECT_TRUE(messages.entries.empty());
}

TEST_F(ReadSaveDBTest, MarchSavedBeforeJanuary) {
  const std::string file = fixture("1998_mar_jan.pelrin");
  save(1998, 3, fixtureMonth(1998, 3));
  const std::string marchOnly = ledgerBytes(1998);
  EXPECT_EQ(marchOnly, records(file, 1, 31));
  // January's first save appends after March; March keeps every byte.
  const DayRecords written = save(1998, 1, fixtureMonth(1998, 1));
  EXPECT_EQ(written, fixtureMonth(1998, 1));
  EXPECT_EQ(ledgerBytes(1998), file);
  // Loading January finds records 32 to 62.
  putLedger(1998, file);
  EXPECT_EQ(load(1998, 1), fixtureMonth(1998, 1));
  EXPECT_EQ(load(1998, 3), fixtureMonth(1998, 3));
  EXPECT_EQ(load(1998, 2), DayRecords(28, DayRecord::blank()));
  EXPECT_TRUE(messages.entries.empty());
}

TEST_F(ReadSaveDBTest, SavingAgainRewritesInPlace) {
  const std::string file = fixture("1998_mar_jan.pelrin");
  putLedger(1998, file);
  DayRecords jan = fixtureMonth(1998, 1);
  jan[14].Minutes = U" 45";
  jan[14].Note = fullWidthFilled(U"今日", 16);
  save(1998, 1, jan);
  const std::string after = ledgerBytes(1998);
  ASSERT_EQ(after.size(), file.size());
  std::string want = file;
  want.replace((31 + 14) * kRecordBytes, kRecordBytes, encodeRecord(jan[14]));
  EXPECT_EQ(after, want);
  save(1998, 1, jan);
  EXPECT_EQ(ledgerBytes(1998), want);
}

TEST_F(ReadSaveDBTest, MinutesAreStoredRightAligned) {
  DayRecords mar = fixtureMonth(1998, 3);
  mar[0].Minutes = U"   ";
  mar[1].Minutes = U"  5";
  mar[2].Minutes = U"120";
  save(1998, 3, mar);
  const std::string f = ledgerBytes(1998);
  EXPECT_EQ(recordAt(f, 1).substr(0, 5), "03   ");
  EXPECT_EQ(recordAt(f, 2).substr(0, 5), "03  5");
  EXPECT_EQ(recordAt(f, 3).substr(0, 5), "03120");
}

TEST_F(ReadSaveDBTest, ASpecialDayLabelOnTheLineIsStoredAsTheNote) {
  showMonth(1998, 11);
  showDays(1998, 11, DayRecords(30, DayRecord::blank()));
  diary.page.day(3).label = noteColumn(U"文化の日");
  saveMonthToLedger(diary);
  EXPECT_EQ(load(1998, 11)[2].Note.str(), fullWidthFilled(U"文化の日", 16) + std::u32string(16, U' '));
}

TEST_F(ReadSaveDBTest, LeapYearWithEveryMonth) {
  const std::string all = fixture("2000_all.pelrin");
  ASSERT_EQ(all.size(), 366 * kRecordBytes);
  putLedger(2000, all);
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(load(2000, m), fixtureMonth(2000, m)) << m;
  // December's block ends at record 366: its last day saves and loads like any other.
  DayRecords dec = fixtureMonth(2000, 12);
  dec[30].Minutes = U"999";
  dec[30].Note = fullWidthFilled(U"大晦日", 16);
  save(2000, 12, dec);
  const std::string after = ledgerBytes(2000);
  ASSERT_EQ(after.size(), all.size());
  EXPECT_EQ(after.substr(0, 365 * kRecordBytes), all.substr(0, 365 * kRecordBytes));
  EXPECT_EQ(recordAt(after, 366), encodeRecord(dec[30]));
  EXPECT_EQ(load(2000, 12), dec);
  // Re-saving every month unchanged leaves the file exactly as it was.
  putLedger(2000, all);
  for (int m = 1; m <= 12; ++m) save(2000, m, fixtureMonth(2000, m));
  EXPECT_EQ(ledgerBytes(2000), all);
  EXPECT_TRUE(messages.entries.empty());
}

TEST_F(ReadSaveDBTest, SavingEveryMonthFromScratchGivesTheFixture) {
  for (int m : {5, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12}) save(2000, m, fixtureMonth(2000, m));
  EXPECT_EQ(ledgerBytes(2000), fixture("2000_all.pelrin"));
}

TEST_F(ReadSaveDBTest, TruncatedBlockGetsOnlyItsMissingDays) {
  // March and 20 of January's days, then the broken start of the 21st.
  const std::string file = fixture("1998_mar_jan.pelrin");
  putLedger(1998, file.substr(0, 51 * kRecordBytes + 10));
  DayRecords jan = load(1998, 1);
  for (int d = 21; d <= 31; ++d) EXPECT_EQ(jan[d - 1], DayRecord::blank()) << d;
  save(1998, 1, fixtureMonth(1998, 1));
  EXPECT_EQ(ledgerBytes(1998), file);
  EXPECT_EQ(load(1998, 1), fixtureMonth(1998, 1));
}

TEST_F(ReadSaveDBTest, TwentyEightDayFebruaryInALeapYear) {
  const std::string all = fixture("2000_all.pelrin");
  // The fixture holds May, January, February, March, ... in that order.
  const std::string may = records(all, 1, 31), feb28 = records(all, 63, 90), mar = records(all, 92, 122);
  putLedger(2000, may + feb28 + mar);
  DayRecords feb = load(2000, 2);
  EXPECT_EQ(feb[27], fixtureRecord(2, 28));
  EXPECT_EQ(feb[28], DayRecord::blank());
  save(2000, 2, fixtureMonth(2000, 2));
  EXPECT_EQ(ledgerBytes(2000), may + feb28 + mar + recordAt(all, 91));
  EXPECT_EQ(load(2000, 2), fixtureMonth(2000, 2));
  EXPECT_EQ(load(2000, 3), fixtureMonth(2000, 3));
  EXPECT_EQ(load(2000, 5), fixtureMonth(2000, 5));
  EXPECT_TRUE(messages.entries.empty());
}

TEST_F(ReadSaveDBTest, LengthNotAMultipleOf37) {
  const std::string file = fixture("1998_mar_jan.pelrin");
  putLedger(1998, file + "0112");
  EXPECT_EQ(load(1998, 1), fixtureMonth(1998, 1));
  // A new block replaces the trailing piece.
  save(1998, 2, fixtureMonth(1998, 2));
  const std::string after = ledgerBytes(1998);
  EXPECT_EQ(after.size(), (62 + 28) * kRecordBytes);
  EXPECT_EQ(after.substr(0, file.size()), file);
  EXPECT_EQ(load(1998, 2), fixtureMonth(1998, 2));
}

TEST_F(ReadSaveDBTest, InvalidShiftJisLoadsAsReplacementAndKeepsWidths) {
  std::string file = fixture("1998_mar_jan.pelrin");
  // Day 2 of March: an unassigned pair and a lead byte cut off by the field end.
  std::string broken = "03 12\x85\x40" + std::string(29, 'x') + "\x82";
  ASSERT_EQ(broken.size(), kRecordBytes);
  file.replace(kRecordBytes, kRecordBytes, broken);
  putLedger(1998, file);
  const DayRecords mar = load(1998, 3);
  EXPECT_EQ(mar[1].Minutes.str(), U" 12");
  EXPECT_EQ(mar[1].Note.str(), U"\uFFFD@" + std::u32string(29, U'x') + U"\uFFFD");
  // Saving the month from its day lines: the note column keeps the first 16
  // characters, and every record still takes 37 bytes.
  save(1998, 3, mar);
  const std::string after = ledgerBytes(1998);
  ASSERT_EQ(after.size(), file.size());
  EXPECT_EQ(recordAt(after, 2), "03 12?@" + std::string(14, 'x') + std::string(16, ' '));
  EXPECT_EQ(after.substr(2 * kRecordBytes), file.substr(2 * kRecordBytes));
}

TEST_F(ReadSaveDBTest, MoreRecordsThanTheYearHasDays) {
  // 365 records of May, then January beyond the bound: never read, never written.
  std::string file;
  for (int i = 0; i < 365; ++i) file += encodeRecord(fixtureRecord(5, 1 + i % 31));
  for (int d = 1; d <= 31; ++d) file += encodeRecord(fixtureRecord(1, d));
  putLedger(1999, file);
  EXPECT_EQ(load(1999, 1), DayRecords(31, DayRecord::blank()));
  EXPECT_TRUE(messages.entries.empty());
  save(1999, 1, fixtureMonth(1999, 1));
  EXPECT_EQ(ledgerBytes(1999), file);
  // The day had nowhere to go: that is a failure, not a silent success.
  EXPECT_EQ(messageTexts(), std::vector<std::u32string>{kDbError});
}

// Up to the limit a year file is saved with every byte after the year's
// records kept; beyond it the month still loads, but nothing is saved into a
// file no year can fill, which is never read whole.
TEST_F(ReadSaveDBTest, LargerThanAYearFileCanBe) {
  for (const std::size_t size : {kYearFileLimit, kYearFileLimit + 1, std::size_t{4} << 20}) {
    SCOPED_TRACE(size);
    messages.entries.clear();
    std::mt19937 rng(5);
    std::string file = fixture("1998_mar_jan.pelrin");
    std::uniform_int_distribution<int> byte(0, 255);
    while (file.size() < size) file += static_cast<char>(byte(rng));
    putLedger(1998, file);
    EXPECT_EQ(load(1998, 1), fixtureMonth(1998, 1));
    DayRecords jan = fixtureMonth(1998, 1);
    jan[0].Minutes = U"  1";
    save(1998, 1, jan);
    const std::string after = ledgerBytes(1998);
    ASSERT_EQ(after.size(), file.size());
    if (size <= kYearFileLimit) {
      EXPECT_EQ(recordAt(after, 32), encodeRecord(jan[0]));
      EXPECT_EQ(after.substr(62 * kRecordBytes), file.substr(62 * kRecordBytes));
      EXPECT_EQ(load(1998, 1), jan);
      EXPECT_TRUE(messages.entries.empty());
    } else {
      EXPECT_EQ(after, file);
      EXPECT_EQ(messageTexts(), std::vector<std::u32string>{kDbError});
    }
  }
}

TEST_F(ReadSaveDBTest, RandomBytesNeverBreakLoadOrSave) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> byte(0, 255), len(0, 3000);
  for (int i = 0; i < 100; ++i) {
    std::string file(static_cast<std::size_t>(len(rng)), '\0');
    for (char& c : file) c = static_cast<char>(i % 3 == 0 ? "0123 \x81\x40"[byte(rng) % 7] : byte(rng));
    putLedger(1998, file);
    (void)load(1998, 1);
    save(1998, 1, fixtureMonth(1998, 1));
    ASSERT_EQ(load(1998, 1), fixtureMonth(1998, 1)) << i;
  }
  EXPECT_TRUE(messages.entries.empty());
}

// --- failures: the old file stays whole, nothing is left behind, the message shows.

TEST_F(ReadSaveDBTest, LedgerPathThatIsAFolder) {
  fs::create_directory(ledger(1998));
  fs::create_directory(ledger(1998) / "inside");
  DayRecords recs = load(1998, 1);
  EXPECT_EQ(messageTexts(), std::vector<std::u32string>{kDbError});
  EXPECT_EQ(messages.entries[0].kind, MessageKind::Critical);
  EXPECT_EQ(messages.entries[0].title, U"Nuvelo 3.1.0");
  save(1998, 1, fixtureMonth(1998, 1));
  EXPECT_EQ(messageTexts(), (std::vector<std::u32string>{kDbError, kDbError}));
  // Each failure also says why, with the path, for the log.
  ASSERT_EQ(messages.failures.size(), 2u);
  for (const auto& [text, reason] : messages.failures) {
    EXPECT_EQ(text, kDbError);
    EXPECT_NE(reason.find(ledger(1998).string()), std::string::npos) << reason;
    EXPECT_NE(reason.find("not a regular file"), std::string::npos) << reason;
  }
  EXPECT_TRUE(fs::is_directory(ledger(1998) / "inside"));
  EXPECT_EQ(filesIn(redozav()), 1u);
}

TEST_F(ReadSaveDBTest, ReadOnlyFolderKeepsTheOldFile) {
  if (!permissionBitsApply()) GTEST_SKIP() << "a read-only folder does not stop this process here (root, or Windows)";
  const std::string file = fixture("1998_mar_jan.pelrin");
  putLedger(1998, file);
  fs::permissions(redozav(), fs::perms::owner_read | fs::perms::owner_exec);
  DayRecords jan = fixtureMonth(1998, 1);
  jan[0].Minutes = U"  1";
  save(1998, 1, jan);
  fs::permissions(redozav(), fs::perms::owner_all);
  EXPECT_EQ(messageTexts(), std::vector<std::u32string>{kDbError});
  EXPECT_EQ(ledgerBytes(1998), file);
  EXPECT_EQ(filesIn(redozav()), 1u);
}

// A disk that fills up while the new file is written, for any user: a file
// size limit below the new file's size makes the write itself fail.
TEST_F(ReadSaveDBTest, WriteThatFailsHalfwayKeepsTheOldFile) {
  const std::string file = fixture("1998_mar_jan.pelrin");
  putLedger(1998, records(file, 1, 31));
  // March fits, March and January do not.
  if (!withFileSizeLimit(40 * kRecordBytes, [&] { save(1998, 1, fixtureMonth(1998, 1)); }))
    GTEST_SKIP() << "no file size limit on this system";
  EXPECT_EQ(messageTexts(), std::vector<std::u32string>{kDbError});
  EXPECT_EQ(ledgerBytes(1998), records(file, 1, 31));
  EXPECT_EQ(filesIn(redozav()), 1u);
}

TEST_F(ReadSaveDBTest, RedozavThatIsAFile) {
  fs::remove(redozav());
  ASSERT_TRUE(replaceFileAtomically(redozav(), "not a folder"));
  DayRecords recs = load(1998, 1);
  EXPECT_EQ(recs, DayRecords(31, DayRecord::blank()));
  save(1998, 1, fixtureMonth(1998, 1));
  EXPECT_EQ(messageTexts(), (std::vector<std::u32string>{kDbError, kDbError}));
  EXPECT_EQ(readWholeFile(redozav()), "not a folder");
  EXPECT_EQ(filesIn(tmp.path()), 1u);
}

TEST_F(ReadSaveDBTest, MissingRedozavIsNotCreated) {
  fs::remove(redozav());
  (void)load(1998, 1);
  EXPECT_EQ(messageTexts(), std::vector<std::u32string>{kDbError});
  EXPECT_FALSE(fs::exists(redozav()));
}

TEST_F(ReadSaveDBTest, NoBlockIsWrittenForAMonthOutsideTheYear) {
  showMonth(1998, 13);
  showDays(1998, 1, fixtureMonth(1998, 1));
  saveMonthToLedger(diary);
  EXPECT_EQ(messageTexts(), std::vector<std::u32string>{kDbError});
  EXPECT_EQ(ledgerBytes(1998), "");
}

TEST(RecordBoundTest, DaysOfTheYear) {
  EXPECT_EQ(recordBound(YearMonth(1998, 12)), 365u);
  EXPECT_EQ(recordBound(YearMonth(2000, 2)), 366u);
  EXPECT_EQ(recordBound(YearMonth(1972, 1)), 366u);
  EXPECT_EQ(recordBound(YearMonth(2032, 12)), 366u);
}

}  // namespace
}  // namespace nuvelo
