#include "totals/menu.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "ledger/month_page.h"
#include "ledger/read_save_db.h"
#include "support/fake_shell.h"
#include "support/temp_folder.h"

namespace nuvelo {
namespace {

namespace fs = std::filesystem;
using testing::FakeShell;
using testing::TempFolder;

class MenuTest : public ::testing::Test {
 protected:
  MenuTest() : diary(messages, shell) {
    fs::create_directory(temp.path() / "REDOZAV");
    diary.state.AppFolder = temp.path();
    diary.state.CurrentYearMonth = U"199812";
    diary.state.Rhythm = U"3000";
    // A stale page, so a rebuild shows.
    diary.page.caption = U"stale";
    diary.page.totalRepetitions = U"stale";
  }

  TempFolder temp;
  RecordedMessages messages;
  FakeShell shell;
  Diary diary;
};

TEST_F(MenuTest, TotalsShowsOneInformationMessage) {
  Menumenu_Click(diary, 1);
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0].kind, MessageKind::Information);
  EXPECT_EQ(messages.entries[0].text, U"【累計】\r\n0時間 0分\r\n0遍");
  EXPECT_EQ(shell.settingsShown, 0);
  EXPECT_FALSE(diary.mainWindowClosed);
}

struct SettingsOutcome {
  const char* name;
  bool cancelled;
  std::u32string monthAfter;
  std::u32string captionAfter;
};

class MenuSettingsTest : public MenuTest, public ::testing::WithParamInterface<SettingsOutcome> {};

TEST_P(MenuSettingsTest, PageIsRebuiltAfterTheDialogWhateverTheOutcome) {
  const SettingsOutcome& o = GetParam();
  shell.onSettings = [&](Diary& d) {
    // The dialog re-reads the rate at every opening; a save also sets the month.
    d.state.Rhythm = U"1200";
    d.state.SettingsCancelled = o.cancelled ? 1 : 0;
    if (!o.cancelled) d.state.CurrentYearMonth = o.monthAfter;
    d.page.caption = U"stale";  // nothing the dialog did may stand in for the rebuild
  };

  Menumenu_Click(diary, 2);

  EXPECT_EQ(shell.settingsShown, 1);
  EXPECT_EQ(diary.page.caption, o.captionAfter);
  EXPECT_EQ(diary.page.totalRepetitions, U"月計 0遍");
  EXPECT_TRUE(diary.page.builtForRealMonth);
  EXPECT_TRUE(messages.entries.empty());
  EXPECT_FALSE(diary.mainWindowClosed);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, MenuSettingsTest,
                         ::testing::Values(SettingsOutcome{"Cancelled", true, U"199812", U"1998年12月度"},
                                           SettingsOutcome{"Saved", false, U"199903", U"1999年 3月度"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, RebuiltPageUsesTheRateInForceAfterTheDialog) {
  std::ofstream(temp.path() / "REDOZAV" / "1998.pelrin", std::ios::binary);  // empty year file
  shell.onSettings = [](Diary& d) {
    d.state.Rhythm = U"1200";
    d.state.SettingsCancelled = 1;
  };
  // Put 60 minutes on day 1 through the page itself, then save it as the page would.
  GetDB_SET(diary, 2);
  diary.page.line(1).text.replace(5, 3, U" 60");
  DayRecords records;
  ReadSaveDB(diary, 1, records);

  Menumenu_Click(diary, 2);
  EXPECT_EQ(diary.page.totalRepetitions, U"月計 1,200遍");
}

TEST_F(MenuTest, ExitClosesTheMainWindow) {
  Menumenu_Click(diary, 3);
  EXPECT_TRUE(diary.mainWindowClosed);
  EXPECT_EQ(shell.closed, 1);
  EXPECT_TRUE(messages.entries.empty());
}

TEST_F(MenuTest, OtherIndexesDoNothing) {
  for (int index : {0, 4, -1, 32767}) {
    Menumenu_Click(diary, index);
  }
  EXPECT_EQ(shell.settingsShown, 0);
  EXPECT_EQ(shell.closed, 0);
  EXPECT_FALSE(diary.mainWindowClosed);
  EXPECT_TRUE(messages.entries.empty());
  EXPECT_EQ(diary.page.caption, U"stale");
}

TEST_F(MenuTest, FailureInTheHandlerShowsTheMenuMessage) {
  shell.onSettings = [](Diary&) { throw std::runtime_error("dialog could not be shown"); };
  Menumenu_Click(diary, 2);
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0],
            (RecordedMessages::Entry{MessageKind::Critical, U"Nuvelo 3.1.0", U"ﾒﾆｭｰｴﾗｰ Menumenu"}));
}

}  // namespace
}  // namespace nuvelo
