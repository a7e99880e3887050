// The diary's backups: a generation before the first save of each day by every
// write path, a failed one that never stops the save, the window's actions
// (a generation by hand, a restore) and the notice of conflicting copies.

#include <gtest/gtest.h>

#include <functional>

#include "backup/backup_fixture.h"
#include "backup/generation.h"
#include "diary/backups.h"
#include "diary/campaign_goal.h"
#include "diary/holiday_mode.h"
#include "diary/settings_form.h"
#include "ledger/settings_file.h"
#include "platform/folder_lock.h"
#include "support/diary_fixture.h"
#include "support/settings_fixture.h"

namespace nuvelo::testing {
namespace {

namespace fs = std::filesystem;

class DiaryBackups : public DiaryOnTempFolder {
 protected:
  void SetUp() override {
    writeSettingsFile(folder());
    putLedger(1998, monthBlockWithNotes(U"199812", std::map<int, std::u32string>{{1, U"一日"}}));
    ASSERT_TRUE(startDiary(diary, folder()));
    ASSERT_TRUE(messages.entries.empty());
    diary.backups.automatic = true;
    diary.backups.now = [this] { return now; };
    windows.onSettings = [](Diary&) { return SettingsResult::Saved; };
  }
  fs::path backups() const { return backupFolder(folder()); }
  std::size_t shown(const std::u32string& text) const {
    std::size_t n = 0;
    for (const auto& e : messages.entries) n += e.text == text;
    return n;
  }

  LocalTime now = at(2026, 12, 20);

 public:
  // For the write paths below.
  using DiaryOnTempFolder::diary;
  using DiaryOnTempFolder::folder;
  using DiaryOnTempFolder::record;
};

struct WritePath {
  const char* name;
  std::function<void(DiaryBackups&)> write;
};

const WritePath kWritePaths[] = {
    {"recording", [](DiaryBackups& t) { t.record(5, U"45", U"朝"); }},
    {"settings",
     [](DiaryBackups& t) {
       SettingsForm form(t.diary);
       form.load();
       EXPECT_EQ(form.save({U"太郎", U"1998", U"12", U"2500"}), SettingsStep::Close);
     }},
    {"holiday mode", [](DiaryBackups& t) { setHolidayMode(t.diary, HolidayMode::Law); }},
    {"start month", [](DiaryBackups& t) { chooseStartMonth(t.diary, StartMonth::Today); }},
    {"goal set", [](DiaryBackups& t) { EXPECT_TRUE(setGoal(t.diary, U"10000", U"2026/01/01", U"2026/12/31")); }},
    {"goal cleared", [](DiaryBackups& t) { clearGoal(t.diary); }},
    {"second folder", [](DiaryBackups& t) { chooseSecondBackupFolder(t.diary, t.folder() / "elsewhere"); }},
};

class EveryWritePath : public DiaryBackups, public ::testing::WithParamInterface<WritePath> {};

TEST_P(EveryWritePath, MakesTheDaysGenerationBeforeItsFirstSaveAndNoneBeforeTheSecond) {
  const auto before = diaryFiles(folder());
  GetParam().write(*this);
  EXPECT_NE(diaryFiles(folder()), before) << "the write did not happen";
  ASSERT_EQ(generationNames(backups()), std::vector<std::string>{"Nuvelo-2026-12-20-0815.zip"});
  EXPECT_EQ(entriesOf(backups() / "Nuvelo-2026-12-20-0815.zip"), before);

  now.hour = 20;
  GetParam().write(*this);
  EXPECT_EQ(generationNames(backups()).size(), 1u);
  EXPECT_TRUE(messages.failures.empty());
}

INSTANTIATE_TEST_SUITE_P(Paths, EveryWritePath, ::testing::ValuesIn(kWritePaths), [](const auto& info) {
  std::string n = info.param.name;
  for (char& c : n)
    if (c == ' ') c = '_';
  return n;
});

TEST_F(DiaryBackups, TheNextDaysFirstSaveMakesTheNextOne) {
  record(5, U"45");
  const std::string afterFirstDay = ledgerBytes(1998);
  now = at(2026, 12, 21, 6, 0);
  record(6, U"30");
  EXPECT_EQ(generationNames(backups()),
            (std::vector<std::string>{"Nuvelo-2026-12-20-0815.zip", "Nuvelo-2026-12-21-0600.zip"}));
  EXPECT_EQ(entriesOf(backups() / "Nuvelo-2026-12-21-0600.zip").at("REDOZAV/1998.pelrin"), afterFirstDay);
}

TEST_F(DiaryBackups, AFailedBackupNeverStopsTheSaveAndWarnsOnceADay) {
  putFile(backups(), "a file where the backup folder belongs");
  record(5, U"45", U"朝");
  EXPECT_EQ(diary.page.day(5).minutes, U" 45");
  EXPECT_EQ(recordAt(ledgerBytes(1998), 5).substr(2, 3), " 45");
  EXPECT_EQ(shown(kBackupWarning), 1u);
  ASSERT_EQ(messages.failures.size(), 1u);
  EXPECT_EQ(messages.failures[0].first, kBackupWarning);
  EXPECT_NE(messages.failures[0].second.find(utf8Of(backups())), std::string::npos) << messages.failures[0].second;

  now.hour = 12;
  record(6, U"30");
  EXPECT_EQ(recordAt(ledgerBytes(1998), 6).substr(2, 3), " 30");
  EXPECT_EQ(shown(kBackupWarning), 1u);

  now = at(2026, 12, 21);
  record(7, U"20");
  EXPECT_EQ(recordAt(ledgerBytes(1998), 7).substr(2, 3), " 20");
  EXPECT_EQ(shown(kBackupWarning), 2u);
  for (const auto& e : messages.entries) EXPECT_NE(e.kind, MessageKind::Critical) << toUtf8(e.text);
}

TEST_F(DiaryBackups, BackUpNowMakesOneByHandAndSaysWhenItCannot) {
  ASSERT_TRUE(backUpNow(diary));
  EXPECT_EQ(generationNames(backups()), std::vector<std::string>{"Nuvelo-2026-12-20-0815-手動.zip"});
  EXPECT_TRUE(messages.entries.empty());

  fs::remove_all(backups());
  putFile(backups(), "in the way");
  EXPECT_FALSE(backUpNow(diary));
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0].kind, MessageKind::Critical);
  EXPECT_EQ(messages.entries[0].text, kBackupNowFailure);
  ASSERT_EQ(messages.failures.size(), 1u);
}

class DiaryRestore : public DiaryBackups {
 protected:
  void SetUp() override {
    DiaryBackups::SetUp();
    diary.backups.automatic = false;  // only the generations the test makes
    diary.backups.lock = &lock;
    kept = diaryFiles(folder());
    generation = writeGeneration(backups(), takeSnapshot(folder()), GenerationKind::Automatic, at(2026, 12, 19));
    record(1, U"0", U"消えた日");
    // The rate as a saved settings dialog leaves it.
    writeSetting(folder(), "RIZUMU", U"2000");
    diary.state.rate = 2000;
    show(U"199812");
    changed = diaryFiles(folder());
    messages.entries.clear();
  }
  FolderLock lock{tmp.path()};
  GenerationFile generation;
  std::map<std::string, std::string> kept, changed;
};

TEST_F(DiaryRestore, AskedAndAnsweredPutsTheGenerationBackAndKeepsWhatWas) {
  messages.answers = {0};
  ASSERT_TRUE(restoreFromGeneration(diary, generation));
  ASSERT_EQ(messages.questions.size(), 1u);
  EXPECT_EQ(messages.questions[0].text,
            U"2026/12/19 08:15 のバックアップに戻しますか？\r\n今の記録は「復元前」のバックアップとして残ります。");
  EXPECT_EQ(messages.questions[0].buttons, (std::vector<std::u32string>{U"復元する", U"キャンセル"}));
  EXPECT_EQ(diaryFiles(folder()), kept);
  // The page and the rate follow the files at once.
  EXPECT_EQ(note(1), noteColumn(U"一日"));
  EXPECT_EQ(diary.state.rate, 3000);
  EXPECT_EQ(messages.texts(), std::vector<std::u32string>{kRestored});
  const std::vector<std::string> names = generationNames(backups());
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[1], "Nuvelo-2026-12-20-0815-復元前.zip");
  EXPECT_EQ(entriesOf(backups() / pathOfUtf8(names[1])), changed);
}

TEST_F(DiaryRestore, CancelledChangesNothing) {
  messages.answers = {1};
  EXPECT_FALSE(restoreFromGeneration(diary, generation));
  EXPECT_EQ(diaryFiles(folder()), changed);
  EXPECT_EQ(generationNames(backups()).size(), 1u);
}

TEST_F(DiaryRestore, WithoutTheFolderLockIsRefusedBeforeAsking) {
  diary.backups.lock = nullptr;
  EXPECT_FALSE(restoreFromGeneration(diary, generation));
  EXPECT_TRUE(messages.questions.empty());
  EXPECT_EQ(messages.texts(), std::vector<std::u32string>{kRestoreWithoutLock});
  EXPECT_EQ(diaryFiles(folder()), changed);
}

TEST_F(DiaryBackups, StartUpNamesTheConflictingCopiesOnce) {
  putFile(redozav() / "1998.sync-conflict-20261220-101010-ABCDEFG.pelrin", "");
  putFile(folder() / "NUVELO (Taro's conflicted copy 2026-12-20).INI", "");
  Diary again(messages, windows);
  ASSERT_TRUE(startDiary(again, folder()));
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0].kind, MessageKind::Information);
  EXPECT_EQ(messages.entries[0].text,
            U"同期ツールが残した競合コピーがあります。その記録は統合するまで日記に出ません:\r\n"
            U"NUVELO (Taro's conflicted copy 2026-12-20).INI\r\n"
            U"REDOZAV/1998.sync-conflict-20261220-101010-ABCDEFG.pelrin\r\n"
            U"統合するには: nuvelo-ledger merge ファイル名");
  stepMonth(again, Step::Next);
  EXPECT_EQ(messages.entries.size(), 1u);
}

}  // namespace
}  // namespace nuvelo::testing
