// The special-day tables on their own: the equinox rule, the labels, the
// holiday list and the fill, without a page around them.

#include "calendar/special_days.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "codepage/sjis.h"
#include "support/recorded_messages.h"
#include "text/text.h"

namespace nuvelo {
namespace {

struct EquinoxCase {
  int year;
  std::u32string springKey;
  std::u32string autumnKey;
};

const EquinoxCase kTellingYears[] = {
    {1972, U"0320", U"0923"}, {1979, U"0321", U"0924"}, {1980, U"0320", U"0923"}, {1999, U"0321", U"0923"},
    {2000, U"0320", U"0923"}, {2012, U"0320", U"0922"}, {2024, U"0320", U"0922"}, {2032, U"0320", U"0922"},
};

// What the note column holds for a label: the label, then full-width spaces to 16.
std::u32string padded(std::u32string_view label) {
  return std::u32string(label) + std::u32string(16 - label.size(), kFullSpace);
}

// The month as NOWYM spells it, as the page build passes it on.
YearMonth ym(std::u32string_view yearMonth) { return YearMonth::fromSetting(yearMonth).value(); }

std::u32string springKey(EquinoxDays d) { return U"03" + decimalText(d.spring); }
std::u32string autumnKey(EquinoxDays d) { return U"09" + decimalText(d.autumn); }

TEST(EquinoxRule, TellingYears) {
  for (const auto& c : kTellingYears) {
    SCOPED_TRACE(c.year);
    const EquinoxDays days = equinoxDays(static_cast<std::int16_t>(c.year));
    EXPECT_EQ(springKey(days), c.springKey);
    EXPECT_EQ(autumnKey(days), c.autumnKey);
  }
}

TEST(EquinoxRule, EveryYearOfTheCalendarFallsOnItsUsualDays) {
  for (int y = 1972; y <= 2032; ++y) {
    SCOPED_TRACE(y);
    const EquinoxDays days = equinoxDays(static_cast<std::int16_t>(y));
    EXPECT_TRUE(days.spring == 20 || days.spring == 21) << days.spring;
    EXPECT_TRUE(days.autumn >= 22 && days.autumn <= 24) << days.autumn;
  }
}

// The tables must carry the rule's days, for every year, in four-character keys.
TEST(EquinoxRule, EveryYearReachesTheTablesAsFourCharacterKeys) {
  RecordedMessages messages;
  SpecialDays days;
  for (int y = 1972; y <= 2032; ++y) {
    SCOPED_TRACE(y);
    const std::u32string year = decimalText(y);
    const EquinoxDays e = equinoxDays(static_cast<std::int16_t>(y));
    days.requestFill();
    std::u32string label(16, kFullSpace);
    ASSERT_TRUE(days.anniversaryLabel(ym(year + U"03"), e.spring, label, messages));
    EXPECT_EQ(trim(label), U"春分の日");
    ASSERT_TRUE(days.anniversaryLabel(ym(year + U"09"), e.autumn, label, messages));
    EXPECT_EQ(trim(label), U"秋分の日");
    EXPECT_EQ(days.table()[SpecialDays::kSpringRow - 1].key, springKey(e));
    EXPECT_EQ(days.table()[SpecialDays::kAutumnRow - 1].key, autumnKey(e));

    int mark = -1;
    for (int d = 19; d <= 25; ++d) {
      mark = days.isNationalHoliday(ym(year + U"03"), d, messages) ? 1 : 0;
      EXPECT_EQ(mark, d == e.spring ? 1 : 0) << "March " << d;
      mark = days.isNationalHoliday(ym(year + U"09"), d, messages) ? 1 : 0;
      EXPECT_EQ(mark, d == e.autumn ? 1 : 0) << "September " << d;
    }
  }
  EXPECT_TRUE(messages.entries.empty());
}

TEST(SpecialDayLabels, FitTheNoteColumnAndSurviveTheLedgerFile) {
  SpecialDays days;
  RecordedMessages messages;
  days.requestFill();
  std::u32string label;
  days.anniversaryLabel(ym(U"199901"), 1, label, messages);
  for (int r = 0; r < SpecialDays::kTableRows; ++r) {
    SCOPED_TRACE(r + 1);
    const std::u32string& text = days.table()[static_cast<std::size_t>(r)].label;
    EXPECT_GE(text.size(), 3u);
    EXPECT_LE(text.size(), 15u);
    // A label becomes a stored note: no half-width character, no half-width
    // space, and nothing the ledger's code page cannot hold.
    for (char32_t c : text) {
      EXPECT_GE(c, 0x3000u) << "half-width character " << static_cast<unsigned>(c);
      EXPECT_NE(sjis::encodedWidth(c), 1u) << static_cast<unsigned>(c);
    }
    EXPECT_EQ(sjis::decode(sjis::encode(text)), text);
  }
}

struct LookupCase {
  const char32_t* yearMonth;
  int day;
  const char32_t* label;  // nullptr: no special day
  int holiday;
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << toUtf8(c.yearMonth) << "-" << c.day; }

class Lookups : public ::testing::TestWithParam<LookupCase> {};

TEST_P(Lookups, LabelAndHolidayMark) {
  const LookupCase& c = GetParam();
  SpecialDays days;
  RecordedMessages messages;
  days.requestFill();
  std::u32string label = U"untouched";
  const bool found = days.anniversaryLabel(ym(c.yearMonth), c.day, label, messages);
  if (c.label) {
    ASSERT_TRUE(found);
    EXPECT_EQ(label.size(), 16u);
    EXPECT_EQ(label, padded(c.label));
  } else {
    EXPECT_FALSE(found);
    EXPECT_EQ(label, U"untouched");
  }
  const int mark = days.isNationalHoliday(ym(c.yearMonth), c.day, messages) ? 1 : 0;
  EXPECT_EQ(mark, c.holiday);
  EXPECT_TRUE(messages.entries.empty());
}

INSTANTIATE_TEST_SUITE_P(
    SpecialDays, Lookups,
    ::testing::Values(
        LookupCase{U"199811", 3, U"文化の日　創価文化の日", 1},  // first match wins over row 35
        LookupCase{U"199801", 1, U"元日　新年勤行会", 1}, LookupCase{U"199801", 2, U"新年勤行会", 0},
        LookupCase{U"199801", 3, U"新年勤行会", 0}, LookupCase{U"199801", 4, nullptr, 0},
        LookupCase{U"199901", 26, U"ＶＥＺの日", 0}, LookupCase{U"199902", 11, U"建国の日　ルコタ先生誕生日", 1},
        LookupCase{U"199902", 16, U"ネルカ大聖人御生誕の日", 0}, LookupCase{U"199804", 20, U"ｄｉｚｉ創刊記念日", 0},
        LookupCase{U"199805", 3, U"憲法記念日　ｒｕｒｉの日", 1}, LookupCase{U"199805", 4, nullptr, 0},
        LookupCase{U"199805", 5, U"こどもの日　ｒｕｒｉ後継者の日", 1},
        LookupCase{U"199809", 12, U"竜ノ口の法難の日", 0}, LookupCase{U"199811", 18, U"ｒｕｒｉ創立記念日", 0},
        LookupCase{U"199812", 11, U"ぺるりんの誕生日", 0}, LookupCase{U"200101", 15, U"成人の日", 1},
        LookupCase{U"199904", 29, U"緑の日", 1}, LookupCase{U"199907", 20, U"海の日", 1},
        LookupCase{U"199909", 15, U"敬老の日", 1}, LookupCase{U"199910", 10, U"体育の日", 1},
        LookupCase{U"199911", 23, U"勤労感謝の日", 1}, LookupCase{U"202312", 23, U"天皇誕生日", 1},
        LookupCase{U"199903", 21, U"春分の日", 1}, LookupCase{U"199903", 20, nullptr, 0},
        LookupCase{U"200003", 20, U"春分の日", 1}, LookupCase{U"200003", 21, nullptr, 0},
        LookupCase{U"197909", 24, U"秋分の日", 1}, LookupCase{U"197909", 23, nullptr, 0},
        LookupCase{U"201209", 22, U"秋分の日", 1}, LookupCase{U"201209", 23, nullptr, 0},
        // The month of the page decides the key: 15 March is not 15 January.
        LookupCase{U"199903", 15, nullptr, 0}, LookupCase{U"199903", 1, nullptr, 0}));

TEST(SpecialDayTable, FilledByTheFirstLookupAfterARequest) {
  SpecialDays days;
  RecordedMessages messages;
  EXPECT_EQ(days.tableState(), 0);
  int mark = 0;
  mark = days.isNationalHoliday(ym(U"199905"), 3, messages) ? 1 : 0;
  EXPECT_EQ(mark, 1);
  EXPECT_EQ(days.tableState(), 0) << "the holiday list needs no fill";
  EXPECT_TRUE(days.table()[0].label.empty());

  days.requestFill();
  EXPECT_EQ(days.tableState(), 1);
  std::u32string label;
  EXPECT_TRUE(days.anniversaryLabel(ym(U"199905"), 3, label, messages));
  EXPECT_EQ(days.tableState(), 2);
  EXPECT_EQ(days.table()[0].key, U"0101");
  EXPECT_EQ(days.table()[SpecialDays::kTableRows - 1].label, U"天皇誕生日");
}

// Before any page build the table is empty: not even the equinox rows, whose
// keys the rule writes on every lookup, may produce a (blank) label.
TEST(SpecialDayTable, LookupBeforeAnyFillFindsNothing) {
  SpecialDays days;
  RecordedMessages messages;
  std::u32string label = U"as it was";
  EXPECT_FALSE(days.anniversaryLabel(ym(U"199903"), 21, label, messages));
  EXPECT_FALSE(days.anniversaryLabel(ym(U"199909"), 23, label, messages));
  EXPECT_FALSE(days.anniversaryLabel(ym(U"199901"), 1, label, messages));
  EXPECT_EQ(label, U"as it was");
  // The rule did run; only the missing label keeps the row from matching.
  EXPECT_EQ(days.table()[SpecialDays::kSpringRow - 1].key, U"0321");
  EXPECT_TRUE(messages.entries.empty());
}

// Every page build refills the table; the equinox keys are the rule's, not
// the fill's, and must survive a refill for the same year.
TEST(SpecialDayTable, RefillKeepsTheEquinoxKeys) {
  SpecialDays days;
  RecordedMessages messages;
  EXPECT_TRUE(days.table()[SpecialDays::kSpringRow - 1].key.empty());
  EXPECT_TRUE(days.table()[SpecialDays::kAutumnRow - 1].key.empty());
  for (int build = 0; build < 3; ++build) {
    SCOPED_TRACE(build);
    days.requestFill();
    std::u32string label;
    EXPECT_TRUE(days.anniversaryLabel(ym(U"199903"), 21, label, messages));
    EXPECT_EQ(label, padded(U"春分の日"));
    EXPECT_TRUE(days.anniversaryLabel(ym(U"199909"), 23, label, messages));
    EXPECT_EQ(label, padded(U"秋分の日"));
  }
}

TEST(HolidayList, RebuiltOnlyWhenTheYearChanges) {
  SpecialDays days;
  RecordedMessages messages;
  int mark = 0;
  mark = days.isNationalHoliday(ym(U"199901"), 1, messages) ? 1 : 0;
  const std::array<std::u32string, 14> y1999{U"0101", U"0115", U"0211", U"0321", U"0429", U"0503", U"0505",
                                             U"0720", U"0915", U"0923", U"1010", U"1103", U"1123", U"1223"};
  EXPECT_EQ(days.holidays(), y1999);
  EXPECT_EQ(days.holidayListYear(), 1999);

  // An anniversary lookup for another year moves the table's equinox keys, but
  // the list stays with its year until Holiday_SET sees a new one.
  days.requestFill();
  std::u32string label;
  days.anniversaryLabel(ym(U"200003"), 20, label, messages);
  EXPECT_EQ(days.holidays(), y1999);
  mark = days.isNationalHoliday(ym(U"199903"), 21, messages) ? 1 : 0;
  EXPECT_EQ(mark, 1);

  mark = days.isNationalHoliday(ym(U"200003"), 1, messages) ? 1 : 0;
  EXPECT_EQ(days.holidayListYear(), 2000);
  EXPECT_EQ(days.holidays()[3], U"0320");
  EXPECT_EQ(days.holidays()[9], U"0923");
  mark = days.isNationalHoliday(ym(U"200003"), 21, messages) ? 1 : 0;
  EXPECT_EQ(mark, 0);
  EXPECT_TRUE(messages.entries.empty());
}

// A year that does not fit 16 bits (only a hand-edited settings file can give
// one) is each routine's own failure; the caller goes on with false.
TEST(SpecialDayFailures, ShowTheirRoutinesMessageAndReturnFalse) {
  SpecialDays days;
  RecordedMessages messages;
  days.requestFill();
  std::u32string label = U"kept";
  EXPECT_FALSE(days.anniversaryLabel(ym(U"9e9903"), 21, label, messages));
  EXPECT_EQ(label, U"kept");
  EXPECT_FALSE(days.isNationalHoliday(ym(U"9e9903"), 21, messages));
  ASSERT_EQ(messages.entries.size(), 2u);
  EXPECT_EQ(messages.entries[0].kind, MessageKind::Critical);
  EXPECT_EQ(messages.entries[0].text, U"記念日ｾｯﾄｴﾗｰ Aniv_SET");
  EXPECT_EQ(messages.entries[1].kind, MessageKind::Critical);
  EXPECT_EQ(messages.entries[1].text, U"祝祭日ｾｯﾄｴﾗｰ Holiday_SET");

  // The next good call works as if nothing had happened.
  EXPECT_TRUE(days.anniversaryLabel(ym(U"199903"), 21, label, messages));
  EXPECT_TRUE(days.isNationalHoliday(ym(U"199903"), 21, messages));
  EXPECT_EQ(messages.entries.size(), 2u);
}

}  // namespace
}  // namespace nuvelo
