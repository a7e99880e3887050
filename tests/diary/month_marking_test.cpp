// Special days as the month page shows them: labels in the note column,
// holiday colours and the substitute-holiday carry, through the real page build.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "diary/month_store.h"
#include "support/diary_fixture.h"

namespace nuvelo::testing {
namespace {

using Notes = std::vector<std::pair<int, std::u32string>>;

struct DayCase {
  const char32_t* yearMonth;
  int day;
  const char32_t* label;  // what the note column shows, before its fill; empty for nothing
  LineColour colour;
};

void PrintTo(const DayCase& c, std::ostream* os) { *os << toUtf8(c.yearMonth) << "-" << c.day; }

class MarkedDays : public DiaryOnTempFolder, public ::testing::WithParamInterface<DayCase> {};

TEST_P(MarkedDays, NoteColumnAndColour) {
  const DayCase& c = GetParam();
  show(c.yearMonth);
  EXPECT_TRUE(messages.entries.empty());
  EXPECT_EQ(note(c.day), noteColumn(c.label));
  EXPECT_EQ(colour(c.day), c.colour);
}

constexpr auto Black = LineColour::Black;
constexpr auto Red = LineColour::Red;
constexpr auto Blue = LineColour::Blue;

INSTANTIATE_TEST_SUITE_P(Equinoxes, MarkedDays,
                         ::testing::Values(DayCase{U"199903", 21, U"春分の日", Red},  // a Sunday
                                           DayCase{U"199903", 22, U"", Red},          // Monday after it
                                           DayCase{U"199903", 23, U"", Black},        // the carry stops
                                           DayCase{U"199903", 20, U"", Blue}, DayCase{U"200003", 20, U"春分の日", Red},
                                           DayCase{U"200003", 21, U"", Black},
                                           DayCase{U"201209", 22, U"秋分の日", Red},  // a Saturday: red, not blue
                                           DayCase{U"201209", 23, U"", Red},          // an ordinary Sunday
                                           DayCase{U"201209", 24, U"", Black},  // no carry from a Saturday holiday
                                           DayCase{U"197909", 24, U"秋分の日", Red}, DayCase{U"197909", 23, U"", Red},
                                           DayCase{U"197203", 20, U"春分の日", Red},
                                           DayCase{U"197209", 23, U"秋分の日", Red},
                                           DayCase{U"203203", 20, U"春分の日", Red},
                                           DayCase{U"203209", 22, U"秋分の日", Red},
                                           DayCase{U"203209", 23, U"", Black}));

INSTANTIATE_TEST_SUITE_P(GoldenWeek1998, MarkedDays,
                         ::testing::Values(DayCase{U"199805", 3, U"憲法記念日　ｒｕｒｉの日", Red},  // Sunday
                                           DayCase{U"199805", 4, U"", Red},                          // carried
                                           DayCase{U"199805", 5, U"こどもの日　ｒｕｒｉ後継者の日", Red},
                                           DayCase{U"199805", 6, U"", Black}));

INSTANTIATE_TEST_SUITE_P(
    FixedDays, MarkedDays,
    ::testing::Values(DayCase{U"199801", 1, U"元日　新年勤行会", Red}, DayCase{U"199801", 2, U"新年勤行会", Black},
                      DayCase{U"199801", 3, U"新年勤行会", Blue}, DayCase{U"199811", 3, U"文化の日　創価文化の日", Red},
                      DayCase{U"199902", 16, U"ネルカ大聖人御生誕の日", Black},
                      DayCase{U"199901", 26, U"ＶＥＺの日", Black}, DayCase{U"200101", 15, U"成人の日", Red},
                      DayCase{U"202312", 23, U"天皇誕生日", Red}, DayCase{U"199812", 11, U"ぺるりんの誕生日", Black}));

class YearsAheadPage : public DiaryOnTempFolder {};

// The years after 2032, paged to with ▲ as a user keeping the diary would.
struct YearAheadCase {
  int year;
  int februaryDays;
  int firstOfFebruary;  // weekday, 1 = Sunday
  int spring, autumn;
};

void PrintTo(const YearAheadCase& c, std::ostream* os) { *os << c.year; }

class YearsAhead : public DiaryOnTempFolder, public ::testing::WithParamInterface<YearAheadCase> {
 protected:
  void step(int times) {
    for (int i = 0; i < times; ++i) stepMonth(diary, Step::Next);
  }
  int visibleLines() const {
    int n = 0;
    for (int d = 1; d <= 31; ++d) n += diary.page.day(d).visible ? 1 : 0;
    return n;
  }
};

TEST_P(YearsAhead, FebruaryAndTheEquinoxesReachedByNext) {
  const YearAheadCase& c = GetParam();
  const std::u32string year = decimalText(c.year);
  show(year + U"01");
  step(1);
  ASSERT_EQ(diary.page.caption, year + U"年 2月度");
  EXPECT_EQ(diary.state.yearMonth->days(), c.februaryDays);
  EXPECT_EQ(visibleLines(), c.februaryDays);
  EXPECT_EQ(diary.page.day(1).weekday, c.firstOfFebruary);

  step(1);
  ASSERT_EQ(diary.page.caption, year + U"年 3月度");
  EXPECT_EQ(note(c.spring), noteColumn(U"春分の日"));
  EXPECT_EQ(colour(c.spring), Red);
  for (int d : {c.spring - 1, c.spring + 1}) EXPECT_EQ(note(d), noteColumn(U"")) << d;

  step(6);
  ASSERT_EQ(diary.page.caption, year + U"年 9月度");
  EXPECT_EQ(note(c.autumn), noteColumn(U"秋分の日"));
  EXPECT_EQ(colour(c.autumn), Red);
  for (int d : {c.autumn - 1, c.autumn + 1}) EXPECT_EQ(note(d), noteColumn(U"")) << d;
  EXPECT_TRUE(messages.entries.empty());
}

// 2096 has its spring day on the 19th; 2099-02-01 is a Sunday.
INSTANTIATE_TEST_SUITE_P(Years, YearsAhead,
                         ::testing::Values(YearAheadCase{2033, 28, 3, 20, 23}, YearAheadCase{2096, 29, 4, 19, 22},
                                           YearAheadCase{2099, 28, 1, 20, 23}));

TEST_F(YearsAheadPage, February2100OfAHandEditedMonthHasTwentyEightDays) {
  show(U"210002");
  ASSERT_EQ(diary.page.caption, U"2100年 2月度");
  EXPECT_EQ(diary.state.yearMonth->days(), 28);
  EXPECT_FALSE(diary.page.day(29).visible);
  EXPECT_EQ(diary.page.day(1).weekday, 2);  // Monday
  EXPECT_EQ(diary.page.day(28).weekday, 1);
  show(U"210003");
  EXPECT_EQ(diary.page.day(1).weekday, 2) << "1 March 2100 follows a 28-day February";
  EXPECT_TRUE(messages.entries.empty());
}

class SpecialDayPage : public DiaryOnTempFolder {};

TEST_F(SpecialDayPage, OwnNoteOnAHolidayWinsButTheDayStaysRed) {
  writeMonth(U"199805", Notes{{3, U"友と唱題"}, {5, U"家族で勤行"}});
  show(U"199805");
  EXPECT_TRUE(messages.entries.empty());
  EXPECT_EQ(note(3), noteColumn(U"友と唱題"));
  EXPECT_EQ(colour(3), LineColour::Red);
  EXPECT_EQ(colour(4), LineColour::Red) << "the carry does not depend on the label";
  EXPECT_EQ(note(5), noteColumn(U"家族で勤行"));
  EXPECT_EQ(colour(5), LineColour::Red);
  EXPECT_EQ(colour(6), LineColour::Black);
}

TEST_F(SpecialDayPage, PagingAYearAheadAndBackMovesTheEquinox) {
  show(U"199903");
  ASSERT_EQ(diary.page.caption, U"1999年 3月度");
  for (int i = 0; i < 12; ++i) stepMonth(diary, Step::Next);
  ASSERT_EQ(diary.page.caption, U"2000年 3月度");
  EXPECT_EQ(note(20), noteColumn(U"春分の日"));
  EXPECT_EQ(colour(20), LineColour::Red);
  EXPECT_EQ(note(21), noteColumn(U""));
  EXPECT_EQ(colour(21), LineColour::Black);

  for (int i = 0; i < 12; ++i) stepMonth(diary, Step::Previous);
  ASSERT_EQ(diary.page.caption, U"1999年 3月度");
  EXPECT_EQ(note(21), noteColumn(U"春分の日"));
  EXPECT_EQ(colour(21), LineColour::Red);
  EXPECT_EQ(note(20), noteColumn(U""));
  EXPECT_EQ(colour(20), LineColour::Blue);
  EXPECT_TRUE(messages.entries.empty());
}

// The holiday list must carry the year's equinox even when the anniversary
// lookup, which also runs the rule, is skipped for noted days.
struct NotedDaysCase {
  const char* name;
  std::vector<int> days;
};

void PrintTo(const NotedDaysCase& c, std::ostream* os) { *os << c.name; }

class NotedMarch1999 : public DiaryOnTempFolder, public ::testing::WithParamInterface<NotedDaysCase> {};

TEST_P(NotedMarch1999, TwentyFirstStaysRed) {
  Notes notes;
  for (int d : GetParam().days) notes.emplace_back(d, U"勤行");
  writeMonth(U"199903", notes);
  show(U"199903");
  EXPECT_TRUE(messages.entries.empty());
  EXPECT_EQ(colour(21), LineColour::Red);
  EXPECT_EQ(colour(22), LineColour::Red);
  EXPECT_EQ(colour(23), LineColour::Black);
  EXPECT_EQ(note(1), noteColumn(U"勤行"));
  const bool noted21 = std::find(GetParam().days.begin(), GetParam().days.end(), 21) != GetParam().days.end();
  EXPECT_EQ(note(21), noteColumn(noted21 ? U"勤行" : U"春分の日"));
}

std::vector<int> everyDay() {
  std::vector<int> v;
  for (int d = 1; d <= 31; ++d) v.push_back(d);
  return v;
}

INSTANTIATE_TEST_SUITE_P(SpecialDayPage, NotedMarch1999,
                         ::testing::Values(NotedDaysCase{"FirstDay", {1}}, NotedDaysCase{"EveryDay", everyDay()}),
                         [](const auto& info) { return std::string(info.param.name); });

// On a fresh diary whose first page has every day noted, Aniv_SET never runs;
// stepping into the next year must still find that year's equinox.
TEST_F(SpecialDayPage, NotedPageThenNextYear) {
  Notes notes;
  for (int d : everyDay()) notes.emplace_back(d, U"勤行");
  writeMonth(U"199903", notes);
  show(U"199903");
  for (int i = 0; i < 12; ++i) stepMonth(diary, Step::Next);
  EXPECT_EQ(colour(20), LineColour::Red);
  EXPECT_EQ(colour(21), LineColour::Black);
  EXPECT_EQ(note(20), noteColumn(U"春分の日"));
}

}  // namespace
}  // namespace nuvelo::testing
