// The pure in-memory side of the year ledger: record bytes, load and save of one
// month over the whole file's bytes.

#include <gtest/gtest.h>

#include <random>

#include "calendar/calendar_math.h"
#include "ledger/ledger_file.h"
#include "support/ledger_fixture.h"

namespace nuvelo {
namespace {
using testing::fixture;
using testing::fixtureMonth;
using testing::fixtureRecord;
using testing::records;

std::string spaces(std::size_t n) { return std::string(n, ' '); }
std::string fullSpaces(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += "\x81\x40";
  return s;
}

DayRecord rec(std::u32string month, std::u32string minutes, std::u32string note16) {
  DayRecord r;
  r.Month = month;
  r.Minutes = minutes;
  r.Note = fullWidthFilled(note16, 16);
  return r;
}

struct RecordCase {
  const char* name;
  DayRecord record;
  std::string bytes;
};
class RecordBytesTest : public ::testing::TestWithParam<RecordCase> {};
TEST_P(RecordBytesTest, EncodesAndDecodes) {
  EXPECT_EQ(encodeRecord(GetParam().record), GetParam().bytes);
  EXPECT_EQ(decodeRecord(GetParam().bytes), GetParam().record);
}
INSTANTIATE_TEST_SUITE_P(
    Records, RecordBytesTest,
    ::testing::Values(
        RecordCase{"blank", DayRecord::blank(), spaces(5) + fullSpaces(16)},
        RecordCase{"blank_minutes", rec(U"12", U"   ", U""), "12" + spaces(3) + fullSpaces(16)},
        RecordCase{"five", rec(U"12", U"  5", U""), "12  5" + fullSpaces(16)},
        RecordCase{"hundred_twenty", rec(U"01", U"120", U""), "01120" + fullSpaces(16)},
        RecordCase{"full_note", rec(U"03", U" 30", U"あいうえおかきくけこさしすせそた"),
                   "03 30\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8\x82\xA9\x82\xAB\x82\xAD\x82\xAF\x82\xB1\x82\xB3"
                   "\x82\xB5\x82\xB7\x82\xB9\x82\xBB\x82\xBD"},
        // Single-byte note characters leave room for part of the half-width fill.
        RecordCase{"half_width_note", rec(U"03", U"  1", U"ab"), "03  1ab" + fullSpaces(14) + spaces(2)},
        RecordCase{"kana_and_extensions", rec(U"03", U"  1", U"ｶﾅ～①"),
                   "03  1\xB6\xC5\x81\x60\x87\x40" + fullSpaces(12) + spaces(2)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordBytesTest, LongFieldsAreCutWithoutSplittingACharacter) {
  DayRecord r;
  r.Month = U"あ";                     // 2 bytes: fits exactly
  r.Minutes = U"いう";                 // 4 bytes: only い fits, then a space
  r.Note = std::u32string(32, U'漢');  // 64 bytes of text: the first 16 characters
  const std::string b = encodeRecord(r);
  ASSERT_EQ(b.size(), kRecordBytes);
  EXPECT_EQ(b.substr(0, 2), "\x82\xA0");
  EXPECT_EQ(b.substr(2, 3), "\x82\xA2 ");
  EXPECT_EQ(decodeRecord(b).Note.str(), std::u32string(16, U'漢') + std::u32string(16, U' '));
}

TEST(RecordBytesTest, InvalidBytesKeepTheRecordWidth) {
  std::string b = "0\x82  5\x85\x40\x82\xA0" + fullSpaces(12) + "\x82 \xFF" + spaces(1);
  ASSERT_EQ(b.size(), kRecordBytes);
  const DayRecord r = decodeRecord(b);
  EXPECT_EQ(r.Month.str(), U"0\uFFFD");
  EXPECT_EQ(r.Minutes.str(), U"  5");
  EXPECT_EQ(leftChars(r.Note, 3), U"\uFFFD@あ");
  const std::string again = encodeRecord(r);
  ASSERT_EQ(again.size(), kRecordBytes);
  EXPECT_EQ(again, "0?  5?@\x82\xA0" + fullSpaces(12) + "? ? ");
}

// The minutes read straight from the bytes are those of the decoded record, for
// every three-byte field over single bytes, lead and trail bytes of code page
// 932, and bytes that start no character.
TEST(RecordBytesTest, MinutesReadFromTheBytesAreTheDecodedFieldsValue) {
  std::string alphabet = "0123456789 +-.eE\tax";
  alphabet += std::string("\x00\x7F\x5C\x7E\x81\x40\x82\x4F\x50\xA0\xB1\xDF\xFD\xFF\x85", 15);
  std::string record = "01" + spaces(3) + spaces(32);
  for (char a : alphabet)
    for (char b : alphabet)
      for (char c : alphabet) {
        record[2] = a, record[3] = b, record[4] = c;
        ASSERT_EQ(recordMinutes(record), integerValueOf(decodeRecord(record).Minutes.str())) << record.substr(2, 3);
      }
  // Every byte below 0x80 between two digits.
  for (int byte = 0; byte < 0x80; ++byte) {
    record.replace(2, 3, {'1', static_cast<char>(byte), '2'});
    ASSERT_EQ(recordMinutes(record), integerValueOf(decodeRecord(record).Minutes.str())) << byte;
  }
  record.replace(2, 3,
                 "\x81\x40"
                 "7");  // a full-width space, then 7
  EXPECT_EQ(recordMinutes(record), 7);
}

TEST(LoadMonthTest, FindsTheMonthWhereverItsBlockLies) {
  const std::string file = fixture("1998_mar_jan.pelrin");
  DayRecords jan(31), mar(31), feb(28);
  loadMonth(file, U"01", 365, jan);
  loadMonth(file, U"03", 365, mar);
  loadMonth(file, U"02", 365, feb);
  EXPECT_EQ(jan, fixtureMonth(1998, 1));
  EXPECT_EQ(mar, fixtureMonth(1998, 3));
  EXPECT_EQ(feb, DayRecords(28, DayRecord::blank()));
}

TEST(LoadMonthTest, StopsAtTheBoundAndAtATrailingPiece) {
  const std::string file = fixture("1998_mar_jan.pelrin");
  DayRecords jan(31);
  loadMonth(file, U"01", 40, jan);  // only records 32-40 are within reach
  for (int d = 1; d <= 31; ++d) EXPECT_EQ(jan[d - 1], d <= 9 ? fixtureRecord(1, d) : DayRecord::blank()) << d;
  // A last record cut short counts as the end of the file.
  loadMonth(std::string_view(file).substr(0, file.size() - 1), U"01", 365, jan);
  EXPECT_EQ(jan[29], fixtureRecord(1, 30));
  EXPECT_EQ(jan[30], DayRecord::blank());
}

TEST(LoadMonthTest, TakesNoMoreDaysThanAsked) {
  const std::string file = fixture("1998_mar_jan.pelrin");
  DayRecords some(3);
  loadMonth(file, U"03", 365, some);
  const DayRecords mar = fixtureMonth(1998, 3);
  EXPECT_EQ(some, DayRecords(mar.begin(), mar.begin() + 3));
}

TEST(SaveMonthTest, AppendsANewBlockAndKeepsTheRest) {
  const std::string file = fixture("1998_mar_jan.pelrin");
  const std::string marchOnly = records(file, 1, 31);
  const SaveResult s = saveMonth(marchOnly, U"01", 365, fixtureMonth(1998, 1));
  EXPECT_TRUE(s.complete);
  EXPECT_EQ(s.bytes, file);
  const SaveResult first = saveMonth("", U"03", 365, fixtureMonth(1998, 3));
  EXPECT_EQ(first.bytes, marchOnly);
}

TEST(SaveMonthTest, RewritesInPlace) {
  const std::string file = fixture("1998_mar_jan.pelrin");
  DayRecords jan = fixtureMonth(1998, 1);
  jan[0].Minutes = U" 42";
  const SaveResult s = saveMonth(file, U"01", 365, jan);
  ASSERT_EQ(s.bytes.size(), file.size());
  std::string want = file;
  want.replace(31 * kRecordBytes, kRecordBytes, encodeRecord(jan[0]));
  EXPECT_EQ(s.bytes, want);
}

TEST(SaveMonthTest, ShortBlockGetsOnlyTheMissingDaysAtTheEnd) {
  // February 2000 written with 28 days, then March; the 29th goes after March.
  const std::string all = fixture("2000_all.pelrin");
  // May (records 1-31) and January (32-62) come first in this file.
  const std::string feb28 = records(all, 63, 90);
  const std::string march = records(all, 92, 122);
  const DayRecords feb = fixtureMonth(2000, 2);
  ASSERT_EQ(feb.size(), 29u);
  const SaveResult s = saveMonth(feb28 + march, U"02", 366, feb);
  EXPECT_TRUE(s.complete);
  EXPECT_EQ(s.bytes, feb28 + march + encodeRecord(feb[28]));
  DayRecords back(29);
  loadMonth(s.bytes, U"02", 366, back);
  EXPECT_EQ(back, feb);
}

TEST(SaveMonthTest, NoRoomWithinTheBoundIsReported) {
  // A file already holding a whole year of other months.
  std::string full;
  for (int i = 0; i < 365; ++i) full += encodeRecord(fixtureRecord(5, 1));
  const SaveResult s = saveMonth(full, U"01", 365, fixtureMonth(1999, 1));
  EXPECT_FALSE(s.complete);
  EXPECT_EQ(s.bytes, full);
}

// Any bytes: load and save give defined results, and a complete save loads back.
TEST(SaveMonthTest, RandomFilesLoadBackWhatWasSaved) {
  std::mt19937 rng(37);
  std::uniform_int_distribution<int> byte(0, 255), records(0, 200), extra(0, 36);
  const std::string months[] = {"01", "02", "01", "12", "  ", "\x82\xA0"};
  std::uniform_int_distribution<int> pickMonth(0, 5);
  for (int i = 0; i < 500; ++i) {
    std::string file;
    const int n = records(rng);
    for (int r = 0; r < n; ++r) {
      std::string b(kRecordBytes, '\0');
      for (char& c : b) c = static_cast<char>(byte(rng));
      b.replace(0, 2, months[pickMonth(rng)]);
      file += b;
    }
    file += std::string(static_cast<std::size_t>(extra(rng)), '\x81');
    DayRecords loaded(31);
    loadMonth(file, U"01", 365, loaded);
    const SaveResult s = saveMonth(file, U"01", 365, fixtureMonth(1999, 1));
    ASSERT_TRUE(s.complete);
    ASSERT_GE(s.bytes.size() / kRecordBytes, file.size() / kRecordBytes);
    loadMonth(s.bytes, U"01", 365, loaded);
    ASSERT_EQ(loaded, fixtureMonth(1999, 1)) << i;
    // Every record of another month keeps its bytes.
    for (std::size_t r = 0; r < file.size() / kRecordBytes; ++r) {
      if (file.compare(r * kRecordBytes, 2, "01") != 0) {
        ASSERT_EQ(s.bytes.compare(r * kRecordBytes, kRecordBytes, file, r * kRecordBytes, kRecordBytes), 0);
      }
    }
  }
}

struct MonthCase {
  int y, m, days;
};
class CalendarTest : public ::testing::TestWithParam<MonthCase> {};
TEST_P(CalendarTest, DaysInMonth) { EXPECT_EQ(daysInMonth(GetParam().y, GetParam().m), GetParam().days); }
INSTANTIATE_TEST_SUITE_P(Months, CalendarTest,
                         ::testing::Values(MonthCase{1998, 1, 31}, MonthCase{1998, 2, 28}, MonthCase{2000, 2, 29},
                                           MonthCase{1972, 2, 29}, MonthCase{2032, 2, 29}, MonthCase{1900, 2, 28},
                                           MonthCase{1998, 4, 30}, MonthCase{1998, 6, 30}, MonthCase{1998, 9, 30},
                                           MonthCase{1998, 11, 30}, MonthCase{1998, 12, 31}, MonthCase{1998, 13, 31},
                                           MonthCase{1998, 0, 31}));

TEST(CalendarTest, YearsAndWeekdays) {
  EXPECT_EQ(daysInYear(1998), 365);
  EXPECT_EQ(daysInYear(2000), 366);
  EXPECT_EQ(daysInYear(1972), 366);
  EXPECT_EQ(weekday(1998, 12, 5), 7);  // Saturday
  EXPECT_EQ(weekday(1998, 12, 6), 1);  // Sunday
  EXPECT_EQ(weekday(1972, 1, 1), 7);
  EXPECT_EQ(weekday(2000, 2, 29), 3);   // Tuesday
  EXPECT_EQ(weekday(2032, 12, 31), 6);  // Friday
  EXPECT_EQ(weekday(1970, 1, 1), 5);
  EXPECT_EQ(weekday(1999, 2, 29), 0);
  EXPECT_EQ(weekday(1998, 13, 1), 0);
  EXPECT_EQ(weekday(1998, 1, 0), 0);
}

}  // namespace
}  // namespace nuvelo
