// 今月, today's line and opening at this month.

#include <gtest/gtest.h>

#include <string>

#include "diary/diary.h"
#include "ledger/settings_file.h"
#include "platform/atomic_file.h"
#include "support/diary_fixture.h"
#include "support/settings_fixture.h"

namespace nuvelo {
namespace {

Date ymd(int y, int m, int d) { return Date::fromYmd(y, m, d).value(); }

const std::string kPern = testing::settingsFileBytes({});

class ThisMonth : public testing::DiaryOnTempFolder {
 protected:
  ThisMonth() {
    diary.today = [this] { return today; };
    EXPECT_TRUE(replaceFileAtomically(settingsPath(folder()), kPern));
  }
  std::string settingsBytes() const { return readWholeFile(settingsPath(folder())).value_or("<none>"); }
  std::vector<int> markedDays() const {
    std::vector<int> out;
    for (int d = 1; d <= 31; ++d)
      if (diary.page.day(d).today) out.push_back(d);
    return out;
  }

  Date today = ymd(2024, 2, 29);
};

TEST_F(ThisMonth, ShowsTheMonthOfTodayWithoutWritingIt) {
  show(U"199812");
  showThisMonth(diary);
  EXPECT_EQ(diary.state.yearMonth, YearMonth(2024, 2));
  EXPECT_EQ(diary.page.caption, U"2024年 2月度");
  EXPECT_EQ(diary.state.yearMonth->days(), 29);
  EXPECT_FALSE(diary.page.day(30).visible);
  EXPECT_EQ(settingsBytes(), kPern);
  EXPECT_TRUE(messages.entries.empty());
}

TEST_F(ThisMonth, ATodayBeyondTheDiarysYearsShowsItsNearestMonth) {
  for (const auto& [day, month] :
       {std::pair{ymd(2100, 1, 5), YearMonth(2099, 12)}, std::pair{ymd(1971, 12, 31), YearMonth(1972, 1)}}) {
    today = day;
    show(U"199812");
    showThisMonth(diary);
    EXPECT_EQ(diary.state.yearMonth, month);
    EXPECT_TRUE(markedDays().empty());
  }
  EXPECT_TRUE(messages.entries.empty());
}

TEST_F(ThisMonth, TodaysLineIsMarkedOnlyOnAPageOfThisMonth) {
  show(U"202402");
  EXPECT_EQ(markedDays(), std::vector<int>{29});
  show(U"202401");
  EXPECT_EQ(markedDays(), std::vector<int>{});
  show(U"202302");  // the same month of another year
  EXPECT_EQ(markedDays(), std::vector<int>{});
  show(U"202402");
  // Midnight while the diary stays open: the mark moves on the next reading.
  today = ymd(2024, 3, 1);
  markToday(diary);
  EXPECT_EQ(markedDays(), std::vector<int>{});
  showThisMonth(diary);
  EXPECT_EQ(markedDays(), std::vector<int>{1});
}

TEST_F(ThisMonth, RecordingKeepsTheMark) {
  show(U"202402");
  record(29, U"30");
  EXPECT_EQ(markedDays(), std::vector<int>{29});
}

struct StartCase {
  const char* name;
  const char* nuvelo;  // the [NUVELO] section, if any
  const char32_t* shown;
};

class StartAt : public ThisMonth, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartAt, TheMonthOfTheSettingUnlessToday) {
  ASSERT_TRUE(replaceFileAtomically(settingsPath(folder()), kPern + GetParam().nuvelo));
  ASSERT_TRUE(startDiary(diary, folder()));
  const YearMonth shown = YearMonth::fromSetting(GetParam().shown).value();
  EXPECT_EQ(diary.state.yearMonth, shown);
  EXPECT_EQ(diary.page.caption, monthCaption(shown));
  EXPECT_EQ(settingsBytes(), kPern + GetParam().nuvelo);
}

INSTANTIATE_TEST_SUITE_P(Files, StartAt,
                         ::testing::Values(StartCase{"NoSection", "", U"199812"},
                                           StartCase{"Setting", "[NUVELO]\r\nSTART=SETTING\r\n", U"199812"},
                                           StartCase{"Other", "[NUVELO]\r\nSTART=NOW\r\n", U"199812"},
                                           StartCase{"Today", "[NUVELO]\r\nSTART=TODAY\r\n", U"202402"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ThisMonth, ABrokenNowymStillEndsTheStartWhenOpeningAtToday) {
  testing::writeSettingsFile(folder(), {.month = U"abc", .extra = "[NUVELO]\r\nSTART=TODAY\r\n"});
  EXPECT_FALSE(startDiary(diary, folder()));
  EXPECT_EQ(messageTexts(), std::vector<std::u32string>{U"INIﾌｧｲﾙが壊れています GetDB_SET"});
}

TEST_F(ThisMonth, TheChoiceIsKeptInItsOwnSectionAcrossARestart) {
  chooseStartMonth(diary, StartMonth::Today);
  EXPECT_EQ(diary.state.options.start, StartMonth::Today);
  EXPECT_EQ(settingsBytes(), kPern + "[NUVELO]\r\nSTART=TODAY\r\n");
  {
    Diary next(messages, windows);
    next.today = diary.today;
    ASSERT_TRUE(startDiary(next, folder()));
    EXPECT_EQ(next.state.yearMonth, YearMonth(2024, 2));
  }
  chooseStartMonth(diary, StartMonth::Setting);
  EXPECT_EQ(settingsBytes(), kPern + "[NUVELO]\r\nSTART=SETTING\r\n");
  Diary next(messages, windows);
  next.today = diary.today;
  ASSERT_TRUE(startDiary(next, folder()));
  EXPECT_EQ(next.state.yearMonth, YearMonth(1998, 12));
  EXPECT_TRUE(messages.entries.empty());
}

TEST_F(ThisMonth, WithoutASettingsFileTheChoiceFailsAndStaysAsItWas) {
  std::filesystem::remove(settingsPath(folder()));
  chooseStartMonth(diary, StartMonth::Today);
  EXPECT_EQ(diary.state.options.start, StartMonth::Setting);
  EXPECT_FALSE(settingsFileExists(folder()));
  EXPECT_EQ(messageTexts(), std::vector<std::u32string>{U"ﾒﾆｭｰｴﾗｰ Menumenu"});
}

TEST_F(ThisMonth, TheThemeIsKeptAcrossARestartAndAnUnknownOneStaysUntilChosen) {
  ASSERT_TRUE(replaceFileAtomically(settingsPath(folder()), kPern + "[NUVELO]\r\nTHEME=SEPIA\r\n"));
  ASSERT_TRUE(startDiary(diary, folder()));
  EXPECT_EQ(diary.state.options.theme, Theme::Light);
  EXPECT_EQ(settingsBytes(), kPern + "[NUVELO]\r\nTHEME=SEPIA\r\n");
  for (const auto& [theme, kept] : {std::pair{Theme::Dark, "DARK"}, std::pair{Theme::Light, "LIGHT"}}) {
    chooseTheme(diary, theme);
    EXPECT_EQ(diary.state.options.theme, theme);
    EXPECT_EQ(settingsBytes(), kPern + "[NUVELO]\r\nTHEME=" + kept + "\r\n");
    Diary next(messages, windows);
    ASSERT_TRUE(startDiary(next, folder()));
    EXPECT_EQ(next.state.options.theme, theme);
  }
  EXPECT_TRUE(messages.entries.empty());
  std::filesystem::remove(settingsPath(folder()));
  chooseTheme(diary, Theme::Dark);
  EXPECT_EQ(diary.state.options.theme, Theme::Light);
  EXPECT_EQ(messageTexts(), std::vector<std::u32string>{U"ﾒﾆｭｰｴﾗｰ Menumenu"});
}

}  // namespace
}  // namespace nuvelo
