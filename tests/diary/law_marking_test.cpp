// National holidays in the two modes, through the real page build: the fixed
// table with its carry, and the law of the year shown.

#include <gtest/gtest.h>

#include <string>

#include "codepage/sjis.h"
#include "diary/month_store.h"
#include "support/diary_fixture.h"

namespace nuvelo::testing {
namespace {

constexpr auto Black = LineColour::Black;
constexpr auto Red = LineColour::Red;
constexpr auto Blue = LineColour::Blue;

struct Marking {
  const char32_t* label;  // what the note column shows, before its fill; empty for nothing
  LineColour colour;
};

// One day, as each mode marks it.
struct BothModesCase {
  const char32_t* yearMonth;
  int day;
  Marking table;
  Marking law;
};

void PrintTo(const BothModesCase& c, std::ostream* os) { *os << toUtf8(c.yearMonth) << "-" << c.day; }

class BothModes : public DiaryOnTempFolder, public ::testing::WithParamInterface<BothModesCase> {
 protected:
  void expectMarking(HolidayMode mode, const Marking& expected) {
    const BothModesCase& c = GetParam();
    diary.state.options.holidays = mode;
    show(c.yearMonth);
    const char* name = mode == HolidayMode::Law ? "law" : "table";
    EXPECT_TRUE(messages.entries.empty()) << name;
    EXPECT_EQ(note(c.day), noteColumn(expected.label)) << name;
    EXPECT_EQ(colour(c.day), expected.colour) << name;
  }
};

TEST_P(BothModes, LabelAndColour) {
  expectMarking(HolidayMode::Table, GetParam().table);
  expectMarking(HolidayMode::Law, GetParam().law);
}

INSTANTIATE_TEST_SUITE_P(
    January2027, BothModes,
    ::testing::Values(BothModesCase{U"202701", 1, {U"元日　新年勤行会", Red}, {U"元日　新年勤行会", Red}},
                      BothModesCase{U"202701", 2, {U"新年勤行会", Blue}, {U"新年勤行会", Blue}},
                      BothModesCase{U"202701", 3, {U"新年勤行会", Red}, {U"新年勤行会", Red}},  // a Sunday
                      BothModesCase{U"202701", 11, {U"", Black}, {U"成人の日", Red}},           // second Monday
                      BothModesCase{U"202701", 15, {U"成人の日", Red}, {U"", Black}},
                      BothModesCase{U"202701", 26, {U"ＶＥＺの日", Black}, {U"ＶＥＺの日", Black}}));

// The citizens' holiday between 敬老の日 on the 21st and 秋分の日 on the 23rd.
INSTANTIATE_TEST_SUITE_P(
    September2009, BothModes,
    ::testing::Values(BothModesCase{U"200909", 12, {U"竜ノ口の法難の日", Blue}, {U"竜ノ口の法難の日", Blue}},
                      BothModesCase{U"200909", 15, {U"敬老の日", Red}, {U"", Black}},
                      BothModesCase{U"200909", 21, {U"", Black}, {U"敬老の日", Red}},
                      BothModesCase{U"200909", 22, {U"", Black}, {U"", Red}},
                      BothModesCase{U"200909", 23, {U"秋分の日", Red}, {U"秋分の日", Red}},
                      BothModesCase{U"200909", 24, {U"", Black}, {U"", Black}}));

// Ten days off from Saturday 27 April to Monday 6 May.
INSTANTIATE_TEST_SUITE_P(
    AprilMay2019, BothModes,
    ::testing::Values(
        BothModesCase{U"201904", 26, {U"", Black}, {U"", Black}},
        BothModesCase{U"201904", 27, {U"", Blue}, {U"", Blue}},
        BothModesCase{U"201904", 28, {U"立宗の日", Red}, {U"立宗の日", Red}},
        BothModesCase{U"201904", 29, {U"緑の日", Red}, {U"昭和の日", Red}},
        BothModesCase{U"201904", 30, {U"", Black}, {U"", Red}},
        BothModesCase{U"201905", 1, {U"", Black}, {U"天皇の即位の日", Red}},
        BothModesCase{U"201905", 2, {U"", Black}, {U"", Red}},
        BothModesCase{U"201905", 3, {U"憲法記念日　ｒｕｒｉの日", Red}, {U"憲法記念日　ｒｕｒｉの日", Red}},
        BothModesCase{U"201905", 4, {U"", Blue}, {U"みどりの日", Red}},
        BothModesCase{U"201905", 5, {U"こどもの日　ｒｕｒｉ後継者の日", Red}, {U"こどもの日　ｒｕｒｉ後継者の日", Red}},
        BothModesCase{U"201905", 6, {U"", Red}, {U"", Red}},  // carry / substitute
        BothModesCase{U"201905", 7, {U"", Black}, {U"", Black}}));

// The Olympic year moved 海の日 and スポーツの日 to the 23rd and 24th.
INSTANTIATE_TEST_SUITE_P(
    July2020, BothModes,
    ::testing::Values(BothModesCase{U"202007", 19, {U"女子青年部結成記念日", Red}, {U"女子青年部結成記念日", Red}},
                      BothModesCase{U"202007", 20, {U"海の日", Red}, {U"", Black}},
                      BothModesCase{U"202007", 23, {U"", Black}, {U"海の日", Red}},
                      BothModesCase{U"202007", 24, {U"", Black}, {U"スポーツの日", Red}},
                      BothModesCase{U"202007", 25, {U"", Blue}, {U"", Blue}}));

INSTANTIATE_TEST_SUITE_P(
    Showa, BothModes,
    ::testing::Values(BothModesCase{U"197512", 11, {U"ぺるりんの誕生日", Black}, {U"ぺるりんの誕生日", Black}},
                      BothModesCase{U"197512", 23, {U"天皇誕生日", Red}, {U"", Black}},
                      BothModesCase{U"197504", 28, {U"立宗の日", Black}, {U"立宗の日", Black}},
                      BothModesCase{U"197504", 29, {U"緑の日", Red}, {U"天皇誕生日", Red}},
                      BothModesCase{U"197504", 30, {U"", Black}, {U"", Black}}));

// The table's own example: Sunday 3 May carries to the 4th; under the law the
// 4th is a holiday too.
INSTANTIATE_TEST_SUITE_P(
    May1998, BothModes,
    ::testing::Values(
        BothModesCase{U"199805", 3, {U"憲法記念日　ｒｕｒｉの日", Red}, {U"憲法記念日　ｒｕｒｉの日", Red}},
        BothModesCase{U"199805", 4, {U"", Red}, {U"", Red}},
        BothModesCase{U"199805", 5, {U"こどもの日　ｒｕｒｉ後継者の日", Red}, {U"こどもの日　ｒｕｒｉ後継者の日", Red}},
        BothModesCase{U"199805", 6, {U"", Black}, {U"", Black}}));

// More of the law's years: renamed and moved days, one-off days, the
// substitute after a moved holiday, and the years after 2032.
INSTANTIATE_TEST_SUITE_P(
    LawYears, BothModes,
    ::testing::Values(BothModesCase{U"201510", 12, {U"大御本尊御図顕の日", Black}, {U"大御本尊御図顕の日", Red}},
                      BothModesCase{U"202710", 10, {U"体育の日", Red}, {U"", Red}},  // a Sunday
                      BothModesCase{U"202710", 11, {U"", Red}, {U"スポーツの日", Red}},
                      BothModesCase{U"202712", 23, {U"天皇誕生日", Red}, {U"", Black}},
                      BothModesCase{U"198902", 24, {U"", Black}, {U"昭和天皇の大喪の礼", Red}},
                      BothModesCase{U"199306", 9, {U"", Black}, {U"皇太子徳仁親王の結婚の儀", Red}},
                      BothModesCase{U"202108", 8, {U"", Red}, {U"山の日", Red}},
                      BothModesCase{U"202108", 9, {U"", Black}, {U"", Red}},
                      BothModesCase{U"203302", 23, {U"", Black}, {U"天皇誕生日", Red}},
                      BothModesCase{U"203303", 21, {U"", Red}, {U"", Red}},  // after the equinox on a Sunday
                      BothModesCase{U"209909", 22, {U"", Black}, {U"", Red}},
                      BothModesCase{U"209909", 23, {U"秋分の日", Red}, {U"秋分の日", Red}},
                      BothModesCase{U"209602", 23, {U"", Black}, {U"天皇誕生日", Red}},
                      // Beyond the law's years the diary's own days are still marked.
                      BothModesCase{U"210001", 1, {U"元日　新年勤行会", Red}, {U"元日　新年勤行会", Black}}));

// What a reader is told of a line's colour and label, in each mode.
struct SaidCase {
  const char32_t* yearMonth;
  int day;
  const char32_t* table;
  const char32_t* law;
};

void PrintTo(const SaidCase& c, std::ostream* os) { *os << toUtf8(c.yearMonth) << "-" << c.day; }

class SaidInWords : public DiaryOnTempFolder, public ::testing::WithParamInterface<SaidCase> {
 protected:
  std::u32string said(HolidayMode mode) {
    diary.state.options.holidays = mode;
    show(GetParam().yearMonth);
    return dayDescription(diary.page.day(GetParam().day));
  }
};

TEST_P(SaidInWords, DescriptionOfTheLine) {
  EXPECT_EQ(said(HolidayMode::Table), GetParam().table) << "table";
  EXPECT_EQ(said(HolidayMode::Law), GetParam().law) << "law";
  EXPECT_TRUE(messages.entries.empty());
}

INSTANTIATE_TEST_SUITE_P(
    SpecialDays, SaidInWords,
    ::testing::Values(
        // A label naming a holiday and an anniversary is said as both.
        SaidCase{U"199805", 3, U"日曜、祝日: 憲法記念日、記念日: ｒｕｒｉの日",
                 U"日曜、祝日: 憲法記念日、記念日: ｒｕｒｉの日"},
        SaidCase{U"199805", 4, U"祝日: 振替休日", U"祝日: 振替休日"}, SaidCase{U"199805", 6, U"", U""},
        SaidCase{U"202701", 1, U"祝日: 元日、記念日: 新年勤行会", U"祝日: 元日、記念日: 新年勤行会"},
        SaidCase{U"202701", 2, U"土曜、記念日: 新年勤行会", U"土曜、記念日: 新年勤行会"},
        SaidCase{U"202701", 11, U"", U"祝日: 成人の日"}, SaidCase{U"202701", 15, U"祝日: 成人の日", U""},
        SaidCase{U"202701", 26, U"記念日: ＶＥＺの日", U"記念日: ＶＥＺの日"},
        SaidCase{U"200003", 20, U"祝日: 春分の日", U"祝日: 春分の日"},
        // Between two holidays of the law.
        SaidCase{U"202609", 22, U"", U"祝日: 国民の休日"},
        // The law's own name where the table has another.
        SaidCase{U"202702", 11, U"祝日: 建国の日、記念日: ルコタ先生誕生日",
                 U"祝日: 建国記念の日、記念日: ルコタ先生誕生日"}));

// A note of the user's own hides the label: the red is still said, and under
// the law the holiday's name too, which the law gives without a label.
class NotedHoliday : public DiaryOnTempFolder {};

TEST_F(NotedHoliday, IsStillSaidAsOne) {
  writeMonth(U"199805", std::map<int, std::u32string>{{3, U"友と唱題"}});
  diary.state.options.holidays = HolidayMode::Table;
  show(U"199805");
  EXPECT_EQ(dayDescription(diary.page.day(3)), U"日曜、祝日");
  diary.state.options.holidays = HolidayMode::Law;
  show(U"199805");
  EXPECT_EQ(dayDescription(diary.page.day(3)), U"日曜、祝日: 憲法記念日");
  EXPECT_TRUE(messages.entries.empty());
}

class LawPage : public DiaryOnTempFolder {
 protected:
  LawPage() { diary.state.options.holidays = HolidayMode::Law; }
};

TEST_F(LawPage, OwnNoteOnAHolidayWinsButTheDayStaysRed) {
  writeMonth(U"202701", std::map<int, std::u32string>{{11, U"成人式"}});
  show(U"202701");
  EXPECT_EQ(note(11), noteColumn(U"成人式"));
  EXPECT_EQ(colour(11), Red);
  EXPECT_TRUE(messages.entries.empty());
}

TEST_F(LawPage, LabelsStayLabelsWhenTheMonthIsSaved) {
  show(U"202007");
  const int labelled[] = {3, 11, 19, 23, 24};
  for (const int d : labelled) ASSERT_NE(note(d), noteColumn(U"")) << d;
  record(1, U"30", U"朝");
  const std::string bytes = ledgerBytes(2020);
  ASSERT_EQ(bytes.size(), 31 * kRecordBytes);
  const auto noteOf = [&](int d) {
    return sjis::decode(bytes.substr(static_cast<std::size_t>(d - 1) * kRecordBytes + 5, 32));
  };
  EXPECT_EQ(noteOf(1), noteColumn(U"朝"));
  for (const int d : labelled) EXPECT_EQ(noteOf(d), noteColumn(U"")) << d;
  // Still shown as labels, and in table mode only the table's.
  EXPECT_EQ(note(23), noteColumn(U"海の日"));
  diary.state.options.holidays = HolidayMode::Table;
  show(U"202007");
  EXPECT_EQ(note(20), noteColumn(U"海の日"));
  EXPECT_EQ(note(23), noteColumn(U""));
  EXPECT_EQ(note(24), noteColumn(U""));
}

TEST_F(LawPage, ARecordedHolidayKeepsItsLabelUntilTheUserWritesANote) {
  show(U"202007");
  // The note box offers the user's own note, not the holiday's name.
  record(23, U"45");
  EXPECT_EQ(windows.entryForms.back().note, U"");
  EXPECT_EQ(lineText(23), U"23 木  45分  2250遍 " + noteColumn(U"海の日"));
  const auto storedNote = [&](int d) {
    return sjis::decode(ledgerBytes(2020).substr(static_cast<std::size_t>(d - 1) * kRecordBytes + 5, 32));
  };
  EXPECT_EQ(storedNote(23), noteColumn(U""));
  // What the user types over the label is the day's note.
  record(24, U"10", U"海へ");
  EXPECT_EQ(lineText(24), U"24 金  10分   500遍 " + noteColumn(U"海へ"));
  EXPECT_EQ(storedNote(24), noteColumn(U"海へ"));
  show(U"202007");
  EXPECT_EQ(note(23), noteColumn(U"海の日"));
  EXPECT_EQ(note(24), noteColumn(U"海へ"));
}

TEST_F(LawPage, SteppingIntoAnotherYearFollowsThatYearsLaw) {
  show(U"199912");
  EXPECT_EQ(note(23), noteColumn(U"天皇誕生日"));
  stepMonth(diary, Step::Next);
  EXPECT_EQ(note(10), noteColumn(U"成人の日"));  // 2000: the second Monday
  EXPECT_EQ(note(15), noteColumn(U""));
  EXPECT_EQ(colour(15), Blue);
  for (int i = 0; i < 11; ++i) stepMonth(diary, Step::Next);
  EXPECT_EQ(note(23), noteColumn(U"天皇誕生日"));
  EXPECT_EQ(colour(23), Red) << "a holiday on a Saturday is red";
  EXPECT_TRUE(messages.entries.empty());
}

}  // namespace
}  // namespace nuvelo::testing
