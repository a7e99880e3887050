// A month chosen elsewhere (the chart of 記録の推移) shown on the page.
#include "diary/show_month.h"

#include "support/diary_fixture.h"

namespace nuvelo::testing {
namespace {

class ShowMonthTest : public DiaryOnTempFolder {};

TEST_F(ShowMonthTest, BuildsThatMonthAsAStepDoes) {
  writeMonth(U"202402", std::map<int, std::u32string>{{29, U"閏日"}});
  show(U"199812");
  nuvelo::showMonth(diary, 2024, 2);
  EXPECT_EQ(diary.state.yearMonth, YearMonth(2024, 2));
  EXPECT_EQ(diary.state.yearMonth->days(), 29);
  EXPECT_EQ(diary.page.caption.value_or(U""), U"2024年 2月度");
  EXPECT_EQ(note(29), noteColumn(U"閏日"));
  EXPECT_TRUE(diary.page.builtForRealMonth);
  EXPECT_EQ(shownYear(diary), 2024);
}

TEST_F(ShowMonthTest, CreatesTheEmptyYearFileAsEveryBuildDoes) {
  ASSERT_FALSE(std::filesystem::exists(ledger(2031)));
  nuvelo::showMonth(diary, 2031, 7);
  EXPECT_EQ(ledgerBytes(2031), "");
  EXPECT_EQ(messageTexts(), std::vector<std::u32string>{});
}

TEST_F(ShowMonthTest, AMonthOrYearOutsideTheDiaryIsIgnored) {
  show(U"199812");
  for (const auto& [y, m] :
       {std::pair{2024, 0}, std::pair{2024, 13}, std::pair{kFirstDiaryYear - 1, 5}, std::pair{kLastDiaryYear + 1, 5}}) {
    nuvelo::showMonth(diary, y, m);
    EXPECT_EQ(diary.state.yearMonth, YearMonth(1998, 12)) << y << "/" << m;
  }
}

TEST_F(ShowMonthTest, ShownYearOfAHandEditedMonthIsNone) {
  for (const std::u32string ym : {U"", U"19a812", U"0001 1", U"999912"}) {
    diary.state.yearMonth = YearMonth::fromSetting(ym);
    EXPECT_EQ(shownYear(diary), std::nullopt) << toUtf8(ym);
  }
}

}  // namespace
}  // namespace nuvelo::testing
