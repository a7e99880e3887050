// The automatic generation before the first write of a day, into the backup
// folder and the second one; failures and the once-a-day warning.

#include <gtest/gtest.h>

#include "backup/backup_keeper.h"
#include "backup_fixture.h"
#include "ledger/settings_file.h"
#include "platform/folder_lock.h"

namespace nuvelo::testing {
namespace {

namespace fs = std::filesystem;

class Keeper : public ::testing::Test {
 protected:
  Keeper() {
    keeper.automatic = true;
    keeper.now = [this] { return now; };
  }
  BackupFolder f;
  BackupKeeper keeper;
  LocalTime now = at(2026, 12, 20);
};

TEST_F(Keeper, MakesNothingUntilSwitchedOn) {
  keeper.automatic = false;
  EXPECT_TRUE(keeper.beforeWrite(f.path()).made.empty());
  EXPECT_FALSE(fs::exists(f.backups()));
}

TEST_F(Keeper, OneGenerationADayHoldingTheFilesAsTheyWere) {
  const auto before = diaryFiles(f.path());
  const BackupAttempt first = keeper.beforeWrite(f.path());
  ASSERT_EQ(first.made.size(), 1u);
  EXPECT_EQ(entriesOf(first.made[0].path), before);
  f.writeLedger(1998, "changed");
  now.hour = 23;
  EXPECT_TRUE(keeper.beforeWrite(f.path()).made.empty());
  // Another program's keeper finds the day's generation there.
  BackupKeeper other;
  other.automatic = true;
  other.now = keeper.now;
  EXPECT_TRUE(other.beforeWrite(f.path()).made.empty());
  now = at(2026, 12, 21, 0, 1);
  const BackupAttempt next = keeper.beforeWrite(f.path());
  ASSERT_EQ(next.made.size(), 1u);
  EXPECT_EQ(entriesOf(next.made[0].path).at("REDOZAV/1998.pelrin"), "changed");
  EXPECT_EQ(generationNames(f.backups()),
            (std::vector<std::string>{"Nuvelo-2026-12-20-0815.zip", "Nuvelo-2026-12-21-0001.zip"}));
}

TEST_F(Keeper, AFolderWithNothingYetIsTriedAgainAtTheNextWrite) {
  LedgerFolder empty(U"", U"");
  EXPECT_TRUE(keeper.beforeWrite(empty.path()).made.empty());
  empty.writeSettings(U"199812", U"3000");
  EXPECT_EQ(keeper.beforeWrite(empty.path()).made.size(), 1u);
}

TEST_F(Keeper, GoesIntoTheSecondFolderToo) {
  TempFolder second;
  ASSERT_TRUE(writeBackupFolder(f.path(), fromUtf8(utf8Of(second.path()))));
  const BackupAttempt attempt = keeper.beforeWrite(f.path());
  ASSERT_EQ(attempt.made.size(), 2u);
  EXPECT_EQ(generationNames(f.backups()), generationNames(second.path()));
  EXPECT_EQ(entriesOf(attempt.made[1].path), diaryFiles(f.path()));
}

TEST_F(Keeper, AFailedFolderWarnsOnceADayAndIsNotTriedAgainThatDay) {
  // A file where the backup folder belongs: no generation can go there.
  writeBytes(f.backups(), "in the way");
  TempFolder second;
  ASSERT_TRUE(writeBackupFolder(f.path(), fromUtf8(utf8Of(second.path()))));
  const BackupAttempt first = keeper.beforeWrite(f.path());
  EXPECT_TRUE(first.warn);
  ASSERT_EQ(first.failures.size(), 1u);
  EXPECT_NE(first.failures[0].find(utf8Of(f.backups())), std::string::npos) << first.failures[0];
  EXPECT_EQ(first.made.size(), 1u);  // the second folder did not wait for the first
  EXPECT_EQ(generationNames(second.path()).size(), 1u);

  now.hour = 12;
  const BackupAttempt again = keeper.beforeWrite(f.path());
  EXPECT_FALSE(again.warn);
  EXPECT_TRUE(again.failures.empty());

  now = at(2026, 12, 21);
  const BackupAttempt nextDay = keeper.beforeWrite(f.path());
  EXPECT_TRUE(nextDay.warn);
  EXPECT_EQ(nextDay.failures.size(), 1u);
}

TEST_F(Keeper, AFolderNamedAsAYearFileIsLeftOut) {
  fs::create_directory(f.path() / "REDOZAV" / "2001.pelrin");
  const BackupAttempt attempt = keeper.beforeWrite(f.path());
  ASSERT_EQ(attempt.made.size(), 1u);
  EXPECT_EQ(entriesOf(attempt.made[0].path).count("REDOZAV/2001.pelrin"), 0u);
}

TEST_F(Keeper, WhatFailsInsideIsReportedNeverThrown) {
  keeper.now = []() -> LocalTime { throw std::runtime_error("no clock"); };
  const BackupAttempt broken = keeper.beforeWrite(f.path());
  EXPECT_TRUE(broken.warn);
  ASSERT_EQ(broken.failures.size(), 1u);
  EXPECT_NE(broken.failures[0].find("no clock"), std::string::npos);
}

TEST_F(Keeper, SwitchedOnUnderTheLockClearsWhatKilledWritesLeft) {
  fs::create_directories(f.backups());
  writeBytes(f.backups() / "Nuvelo-2026-12-20-0815.zip.tmp-a1B2c3", "killed");
  const FolderLock lock(f.path());
  ASSERT_TRUE(lock.held());
  BackupKeeper k;
  k.switchOn(&lock);
  EXPECT_TRUE(k.automatic);
  EXPECT_EQ(entriesIn(f.backups()), 0u);
}

}  // namespace
}  // namespace nuvelo::testing
