// Switching between the holiday table and the law: the one key it writes, the
// page rebuilt at once, a failed write, and the first run of a new diary.

#include "diary/holiday_mode.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "diary/settings_form.h"
#include "ledger/settings_file.h"
#include "platform/atomic_file.h"
#include "support/diary_fixture.h"
#include "support/settings_fixture.h"

namespace nuvelo::testing {
namespace {

namespace fs = std::filesystem;

const std::string kPern = settingsFileBytes({.month = U"202701"});

class HolidayModeSwitch : public DiaryOnTempFolder {
 protected:
  std::string settingsBytes() const { return readWholeFile(settingsPath(folder())).value_or("<unreadable>"); }
};

TEST_F(HolidayModeSwitch, WritesOnlyItsKeyAndRebuildsThePageAtOnce) {
  ASSERT_TRUE(replaceFileAtomically(settingsPath(folder()), kPern));
  show(U"202701");
  ASSERT_EQ(note(15), noteColumn(U"成人の日"));
  const std::string ledgerBefore = ledgerBytes(2027);

  setHolidayMode(diary, HolidayMode::Law);
  EXPECT_EQ(settingsBytes(), kPern + "[NUVELO]\r\nHOLIDAYS=LAW\r\n");
  EXPECT_EQ(diary.state.options.holidays, HolidayMode::Law);
  EXPECT_EQ(note(11), noteColumn(U"成人の日"));
  EXPECT_EQ(note(15), noteColumn(U""));
  EXPECT_EQ(colour(15), LineColour::Black);

  setHolidayMode(diary, HolidayMode::Table);
  EXPECT_EQ(settingsBytes(), kPern + "[NUVELO]\r\nHOLIDAYS=TABLE\r\n");
  EXPECT_EQ(diary.state.options.holidays, HolidayMode::Table);
  EXPECT_EQ(note(15), noteColumn(U"成人の日"));
  EXPECT_EQ(colour(15), LineColour::Red);
  EXPECT_TRUE(messages.entries.empty());
  EXPECT_EQ(ledgerBytes(2027), ledgerBefore) << "switching saves no label as a note";
}

struct FailedWriteCase {
  const char* name;
  void (*prepare)(const fs::path& folder);
};

class HolidayModeFailedWrite : public HolidayModeSwitch, public ::testing::WithParamInterface<FailedWriteCase> {};

TEST_P(HolidayModeFailedWrite, ShowsTheMessageAndChangesNothing) {
  GetParam().prepare(folder());
  show(U"202701");
  const MonthPage before = diary.page;
  diary.page.caption = U"stale";  // a rebuild would overwrite it

  setHolidayMode(diary, HolidayMode::Law);
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0].kind, MessageKind::Critical);
  EXPECT_EQ(messages.entries[0].text, U"祝日表示ｴﾗｰ mnuHolidaysByLaw");
  EXPECT_EQ(diary.state.options.holidays, HolidayMode::Table);
  EXPECT_EQ(diary.page.caption, U"stale");
  EXPECT_EQ(note(15), shownNote(before.day(15)));
  EXPECT_FALSE(settingsFileExists(folder()));
}

INSTANTIATE_TEST_SUITE_P(Folders, HolidayModeFailedWrite,
                         ::testing::Values(FailedWriteCase{"NoSettingsFile", [](const fs::path&) {}},
                                           FailedWriteCase{
                                               "FolderInItsPlace",
                                               [](const fs::path& f) { fs::create_directory(settingsPath(f)); }}),
                         [](const auto& info) { return std::string(info.param.name); });

class FirstRun : public HolidayModeSwitch {};

// The settings dialog as the user fills it and presses 設定.
SettingsResult saveThroughTheForm(Diary& d) {
  SettingsForm form(d);
  form.load();
  return form.save({U"あ", U"2027", U"1", U"3000"}) == SettingsStep::Close ? SettingsResult::Saved
                                                                           : SettingsResult::Cancelled;
}

TEST_F(FirstRun, WritesTheLawAfterTheFourKeysAndShowsItsFirstPageByIt) {
  windows.onSettings = saveThroughTheForm;
  EXPECT_TRUE(startDiary(diary, folder()));
  std::string name = "\x82\xA0";  // あ, then 11 full-width spaces in Shift_JIS
  for (int i = 0; i < 11; ++i) name += "\x81\x40";
  EXPECT_EQ(settingsBytes(), "[PERN]\r\nNAME=" + name + "\r\nBIRTH=2001/01/01\r\nRIZUMU=3000\r\nNOWYM=202701\r\n" +
                                 "[NUVELO]\r\nHOLIDAYS=LAW\r\n");
  EXPECT_EQ(diary.state.options.holidays, HolidayMode::Law);
  EXPECT_EQ(diary.page.caption, U"2027年 1月度");
  EXPECT_EQ(note(11), noteColumn(U"成人の日"));
  EXPECT_EQ(note(15), noteColumn(U""));
  EXPECT_EQ(messageTexts(), std::vector<std::u32string>{U"さぁ、大勝利していきましょう！！"});
}

TEST_F(FirstRun, CancelledWritesNothing) {
  EXPECT_FALSE(startDiary(diary, folder()));
  EXPECT_FALSE(fs::exists(settingsPath(folder())));
  EXPECT_EQ(diary.state.options.holidays, HolidayMode::Table);
}

// Later starts read the mode from the file.
struct StartCase {
  const char* name;
  std::string ini;
  HolidayMode mode;
  const char32_t* label15;
};

class StartMode : public HolidayModeSwitch, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartMode, FollowsTheFile) {
  ASSERT_TRUE(replaceFileAtomically(settingsPath(folder()), GetParam().ini));
  EXPECT_TRUE(startDiary(diary, folder()));
  EXPECT_EQ(diary.state.options.holidays, GetParam().mode);
  EXPECT_EQ(note(15), noteColumn(GetParam().label15));
  EXPECT_EQ(settingsBytes(), GetParam().ini) << "a start writes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Files, StartMode,
    ::testing::Values(StartCase{"WithoutTheKey", kPern, HolidayMode::Table, U"成人の日"},
                      StartCase{"Law", kPern + "[NUVELO]\r\nHOLIDAYS=LAW\r\n", HolidayMode::Law, U""},
                      StartCase{"Table", kPern + "[NUVELO]\r\nHOLIDAYS=TABLE\r\n", HolidayMode::Table, U"成人の日"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nuvelo::testing
