#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "diary/diary.h"
#include "diary/month_page.h"
#include "diary/month_store.h"
#include "support/diary_fixture.h"
#include "support/recorded_messages.h"

namespace nuvelo {
namespace {

namespace fs = std::filesystem;
using testing::FakeWindows;
using testing::TempFolder;

class MenuTest : public testing::DiaryOnTempFolder {
 protected:
  MenuTest() {
    diary.state.yearMonth = YearMonth(1998, 12);
    // A stale page, so a rebuild shows.
    diary.page.caption = U"stale";
    diary.page.totalRepetitions = U"stale";
  }
  FakeWindows& shell = windows;
};

TEST_F(MenuTest, TotalsShowsOneInformationMessage) {
  chooseMenuItem(diary, MenuItem::CumulativeTotals);
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0].kind, MessageKind::Information);
  EXPECT_EQ(messages.entries[0].text, U"【累計】\r\n0時間 0分\r\n0遍");
  EXPECT_EQ(shell.settingsShown, 0);
  EXPECT_FALSE(diary.mainWindowClosed);
}

struct SettingsOutcome {
  const char* name;
  bool cancelled;
  YearMonth monthAfter;
  std::u32string captionAfter;
};

class MenuSettingsTest : public MenuTest, public ::testing::WithParamInterface<SettingsOutcome> {};

TEST_P(MenuSettingsTest, PageIsRebuiltAfterTheDialogWhateverTheOutcome) {
  const SettingsOutcome& o = GetParam();
  shell.onSettings = [&](Diary& d) {
    // The dialog re-reads the rate at every opening; a save also sets the month.
    d.state.rate = 1200;
    if (!o.cancelled) d.state.yearMonth = o.monthAfter;
    d.page.caption = U"stale";  // nothing the dialog did may stand in for the rebuild
    return o.cancelled ? SettingsResult::Cancelled : SettingsResult::Saved;
  };

  chooseMenuItem(diary, MenuItem::Settings);

  EXPECT_EQ(shell.settingsShown, 1);
  EXPECT_EQ(diary.page.caption, o.captionAfter);
  EXPECT_EQ(diary.page.totalRepetitions, U"月計 0遍");
  EXPECT_TRUE(diary.page.builtForRealMonth);
  EXPECT_TRUE(messages.entries.empty());
  EXPECT_FALSE(diary.mainWindowClosed);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, MenuSettingsTest,
                         ::testing::Values(SettingsOutcome{"Cancelled", true, YearMonth(1998, 12), U"1998年12月度"},
                                           SettingsOutcome{"Saved", false, YearMonth(1999, 3), U"1999年 3月度"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, RebuiltPageUsesTheRateInForceAfterTheDialog) {
  std::ofstream(ledger(1998), std::ios::binary);  // empty year file
  shell.onSettings = [](Diary& d) {
    d.state.rate = 1200;
    return SettingsResult::Cancelled;
  };
  // Put 60 minutes on day 1 through the page itself, then save it as the page would.
  rebuildMonthPage(diary);
  diary.page.day(1).minutes = U" 60";
  saveMonthToLedger(diary);

  chooseMenuItem(diary, MenuItem::Settings);
  EXPECT_EQ(diary.page.totalRepetitions, U"月計 1,200遍");
}

TEST_F(MenuTest, ExitClosesTheMainWindow) {
  chooseMenuItem(diary, MenuItem::Quit);
  EXPECT_TRUE(diary.mainWindowClosed);
  EXPECT_EQ(shell.closed, 1);
  EXPECT_TRUE(messages.entries.empty());
}

TEST_F(MenuTest, OtherIndexesDoNothing) {
  for (int index : {0, 4, -1, 32767}) {
    chooseMenuItem(diary, static_cast<MenuItem>(index));
  }
  EXPECT_EQ(shell.settingsShown, 0);
  EXPECT_EQ(shell.closed, 0);
  EXPECT_FALSE(diary.mainWindowClosed);
  EXPECT_TRUE(messages.entries.empty());
  EXPECT_EQ(diary.page.caption, U"stale");
}

TEST_F(MenuTest, FailureInTheHandlerShowsTheMenuMessage) {
  shell.onSettings = [](Diary&) -> SettingsResult { throw std::runtime_error("dialog could not be shown"); };
  chooseMenuItem(diary, MenuItem::Settings);
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0],
            (RecordedMessages::Entry{MessageKind::Critical, U"Nuvelo 3.1.0", U"ﾒﾆｭｰｴﾗｰ Menumenu"}));
}

}  // namespace
}  // namespace nuvelo
