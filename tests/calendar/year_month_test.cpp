// The month the diary shows: how NOWYM reads, stepping, the days and the
// written forms.

#include "calendar/year_month.h"

#include <gtest/gtest.h>

#include "support/u32_printer.h"
#include "text/text.h"

namespace nuvelo {
namespace {

// A text that must be refused names just its first three members; aggregate initialization zeroes
// the others, and the test returns before it would look at them.
struct ReadCase {
  const char* name;
  std::u32string nowym;
  bool readable;
  int year, month;
  std::u32string monthText;  // the two characters the days are kept under
  // Separate from readable: "199813" reads without trouble as month 13, but no such month exists.
  bool real;
};

class NowymReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(NowymReading, AsTheStartUpReadsIt) {
  const ReadCase& c = GetParam();
  const std::optional<YearMonth> ym = YearMonth::fromSetting(c.nowym);
  // A mismatch has to end the test here, otherwise a month read from a text that should be refused
  // would be compared with the zeroed members.
  ASSERT_EQ(ym.has_value(), c.readable);
  if (!ym) return;
  EXPECT_EQ(ym->year(), c.year);
  EXPECT_EQ(ym->month(), c.month);
  // The month's text is what stood in the setting, not the number written out again: "19985" gives
  // month 5 with the text "5 ", and "1998" gives month 0 with two blanks.
  EXPECT_EQ(ym->monthText(), c.monthText);
  EXPECT_EQ(ym->isReal(), c.real);
}

// Characters one to four are the year, the next two the month, and the rest is dropped, so
// "1998031" is March. Each part is read as a number with sign, point or exponent: "-999" is a
// year, ".5" comes out as month 0, and the year of "9e99" is expected as 99'999'999. "1998/12" is
// refused because its month part is "/1".
INSTANTIATE_TEST_SUITE_P(Settings, NowymReading,
                         ::testing::Values(ReadCase{"AsSaved", U"199812", true, 1998, 12, U"12", true},
                                           ReadCase{"LeadingZero", U"199803", true, 1998, 3, U"03", true},
                                           ReadCase{"CutToSix", U"1998031", true, 1998, 3, U"03", true},
                                           ReadCase{"MonthOfOneDigit", U"19985", true, 1998, 5, U"5 ", true},
                                           ReadCase{"MonthOutsideTheYear", U"199813", true, 1998, 13, U"13", false},
                                           ReadCase{"MonthZero", U"199800", true, 1998, 0, U"00", false},
                                           ReadCase{"NoMonth", U"1998", true, 1998, 0, U"  ", false},
                                           ReadCase{"YearZero", U"000012", true, 0, 12, U"12", false},
                                           ReadCase{"NegativeYear", U"-99912", true, -999, 12, U"12", false},
                                           // An exponent spells more than four digits can; no page shows it.
                                           ReadCase{"YearOfAnExponent", U"9e9912", true, 99'999'999, 12, U"12", false},
                                           ReadCase{"DecimalPoint", U"1998.5", true, 1998, 0, U".5", false},
                                           ReadCase{"Letters", U"abc", false}, ReadCase{"Empty", U"", false},
                                           ReadCase{"Blank", U"      ", false}, ReadCase{"Slash", U"1998/12", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(YearMonthForms, SettingTextIsAlwaysSixDigits) {
  EXPECT_EQ(YearMonth(1998, 3).settingText(), U"199803");
  EXPECT_EQ(YearMonth(1998, 3).yearText(), U"1998");
  EXPECT_EQ(YearMonth(1998, 3).monthText(), U"03");
  // The setting's spelling of a hand-edited month stays with the value, and only there.
  const YearMonth handEdited = YearMonth::fromSetting(U"19985").value();
  // Written from the number, so the 5 gets its leading zero although monthText() still gives "5 ".
  EXPECT_EQ(handEdited.settingText(), U"199805");
  // Equality takes in the spelling of the month as well: both values are May 1998, but one carries
  // "5 " and the other "05".
  EXPECT_NE(handEdited, YearMonth(1998, 5));
  EXPECT_EQ(YearMonth::fromSetting(U"199805"), YearMonth(1998, 5));
}

TEST(YearMonthForms, RealAcrossTheFourDigitYears) {
  EXPECT_TRUE(YearMonth(1, 1).isReal());
  EXPECT_TRUE(YearMonth(9999, 12).isReal());
  EXPECT_FALSE(YearMonth(0, 12).isReal());
  EXPECT_FALSE(YearMonth(10000, 1).isReal());
  // Stepping past December 9999 still returns a value, January of year 10000; isReal() is what
  // tells a caller that it cannot be used as a calendar month.
  EXPECT_FALSE(YearMonth(9999, 12).stepped(Step::Next).isReal());
}

TEST(YearMonthDays, GregorianMonthsAndThirtyOneOutsideTheYear) {
  struct Case {
    int year, month, days;
  };
  // The Februaries cover each branch of the leap year rule: 1996 divides by 4, 2100 by 100 but not
  // 400, 2000 by 400. Months 13 and 0 have no length of their own and give 31 instead of failing.
  for (const Case& c : {Case{1999, 2, 28}, Case{1996, 2, 29}, Case{2000, 2, 29}, Case{2100, 2, 28}, Case{1998, 4, 30},
                        Case{1998, 12, 31}, Case{1998, 13, 31}, Case{1998, 0, 31}}) {
    EXPECT_EQ(YearMonth(c.year, c.month).days(), c.days) << c.year << "/" << c.month;
  }
}

TEST(YearMonthDays, HoldsTheDaysOfItsMonthOnly) {
  const YearMonth feb(2024, 2);
  EXPECT_TRUE(feb.holds(*Date::fromYmd(2024, 2, 29)));
  EXPECT_FALSE(feb.holds(*Date::fromYmd(2024, 3, 1)));
  EXPECT_FALSE(feb.holds(*Date::fromYmd(2023, 2, 1)));
  // This value is spelled "2 " and so is not equal to feb, yet it holds the first of February:
  // holds() goes by the numbers, not the spelling.
  EXPECT_TRUE(YearMonth::fromSetting(U"20242")->holds(*Date::fromYmd(2024, 2, 1)));
  EXPECT_EQ(YearMonth::of(*Date::fromYmd(2024, 2, 29)), feb);
}

TEST(Navigation, StepsAcrossMonthsAndYears) {
  struct Case {
    const char32_t* from;
    Step step;
    const char32_t* to;
  };
  constexpr Step next = Step::Next, previous = Step::Previous;
  // The last three starts are hand-edited. Month 13 steps forward to January as December does,
  // month 0 steps back to December of the year before, and "19985" comes out as "199806", so a
  // step also brings the spelling back to two digits.
  for (const Case& c :
       {Case{U"199812", next, U"199901"}, Case{U"199901", previous, U"199812"}, Case{U"199808", next, U"199809"},
        Case{U"199809", next, U"199810"}, Case{U"199810", previous, U"199809"}, Case{U"199811", previous, U"199810"},
        Case{U"199802", previous, U"199801"}, Case{U"199811", next, U"199812"}, Case{U"199812", previous, U"199811"},
        Case{U"203312", next, U"203401"}, Case{U"197201", previous, U"197112"}, Case{U"199813", next, U"199901"},
        Case{U"199800", previous, U"199712"}, Case{U"19985", next, U"199806"}}) {
    // The optional is dereferenced unchecked, so each start in the table must be a text that
    // fromSetting() can read.
    EXPECT_EQ(YearMonth::fromSetting(c.from)->stepped(c.step).settingText(), c.to)
        << toUtf8(c.from) << " " << static_cast<int>(c.step);
  }
}

// Whatever the starting month, twelve steps cross exactly one year end. As equality includes the
// spelling, the stepped months must also carry the two-digit text a built one has.
TEST(Navigation, TwelveStepsGiveTheSameMonthOfTheNextOrPreviousYear) {
  for (int m = 1; m <= 12; ++m) {
    YearMonth up(1998, m), down(1998, m);
    for (int i = 0; i < 12; ++i) {
      up = up.stepped(Step::Next);
      down = down.stepped(Step::Previous);
    }
    EXPECT_EQ(up, YearMonth(1999, m));
    EXPECT_EQ(down, YearMonth(1997, m));
  }
}

TEST(Navigation, StopsAtTheDiarysFirstAndLastMonths) {
  struct Case {
    const char32_t* month;
    bool next, previous;
    const char32_t* within;  // the nearest month of the diary's years
  };
  // Stepping and clamping draw their limits differently. canStep() looks at the month, so 197200
  // may go forward but not back; withinDiaryYears() looks at the year, so 197200 and 209913 stay
  // as they are while 197112 moves to 197201 and 210001 to 209912.
  for (const Case& c : {Case{U"197201", true, false, U"197201"}, Case{U"197202", true, true, U"197202"},
                        Case{U"209911", true, true, U"209911"}, Case{U"209912", false, true, U"209912"},
                        // Hand-edited months beyond the ends step only towards them.
                        Case{U"197112", true, false, U"197201"}, Case{U"210001", false, true, U"209912"},
                        Case{U"209913", false, true, U"209913"}, Case{U"197200", true, false, U"197200"}}) {
    const YearMonth ym = YearMonth::fromSetting(c.month).value();
    EXPECT_EQ(ym.canStep(Step::Next), c.next) << toUtf8(c.month);
    EXPECT_EQ(ym.canStep(Step::Previous), c.previous) << toUtf8(c.month);
    EXPECT_EQ(ym.withinDiaryYears().settingText(), c.within) << toUtf8(c.month);
  }
  // A hand-edited spelling inside the years stays as it was.
  EXPECT_EQ(YearMonth::fromSetting(U"19985")->withinDiaryYears().monthText(), U"5 ");
}

}  // namespace
}  // namespace nuvelo
