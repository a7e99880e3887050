// Restoring a generation: what changes, the round trip, the generation of
// what was, and what a restore refuses.

#include <gtest/gtest.h>

#include <stdexcept>

#include "backup/restore.h"
#include "backup_fixture.h"
#include "platform/folder_lock.h"
#include "report/failure.h"

namespace nuvelo::testing {
namespace {

namespace fs = std::filesystem;

// Restores a generation over a diary folder that has moved on since, and checks the result byte
// for byte. SetUp leaves the files as first found in `original`, a generation written from them,
// and the files after later edits in `changed`. A restore that goes through is compared with
// `original`, one that is undone or refused with `changed`. restoreGeneration takes the folder's
// lock as an argument, so the tests that restore build a FolderLock first and keep it to their
// end.
class Restore : public ::testing::Test {
 protected:
  void SetUp() override {
    original = diaryFiles(f.path());
    // Has to come before the writes below: the generation must hold the same bytes as `original`,
    // which the round trip compares it with.
    generation = writeGeneration(f.backups(), takeSnapshot(f.path()), GenerationKind::Automatic, at(2026, 12, 19));
    // What happened since: a year changed, a year added, the settings changed.
    f.writeLedger(1998, monthBlock(1998, 12, {{5, {U"  0", U"間違い"}}}));
    f.writeLedger(2026, monthBlock(2026, 12));
    f.writeSettings(U"202612", U"2500");
    changed = diaryFiles(f.path());
  }
  BackupFolder f;
  std::map<std::string, std::string> original, changed;
  GenerationFile generation;
};

TEST_F(Restore, SaysWhatChangesFileByFile) {
  // 1999 is now in the generation but not in the folder, so its step is Created; 2026 is the other
  // way round, so Removed.
  fs::remove(f.ledger(1999));
  EXPECT_EQ(restoreSteps(f.path(), readGeneration(generation.path)),
            (std::vector<RestoreStep>{{"NUVELO.INI", FileChange::Replaced},
                                      {"REDOZAV/1998.pelrin", FileChange::Replaced},
                                      {"REDOZAV/1999.pelrin", FileChange::Created},
                                      {"REDOZAV/2026.pelrin", FileChange::Removed}}));
}

TEST_F(Restore, RoundTripGivesTheGenerationsBytesAndKeepsWhatWas) {
  const FolderLock lock(f.path());
  const RestoreOutcome done =
      restoreGeneration(lock, f.path(), readGeneration(generation.path), at(2026, 12, 20, 9, 0));
  EXPECT_EQ(diaryFiles(f.path()), original);
  // Restoring only reads the generation: its entries are the same afterwards and it can be
  // restored again.
  EXPECT_EQ(entriesOf(generation.path), original);
  EXPECT_EQ(done.before.name.kind, GenerationKind::BeforeRestore);
  EXPECT_EQ(done.before.path.filename(), pathOfUtf8("Nuvelo-2026-12-20-0900-復元前.zip"));
  EXPECT_EQ(entriesOf(done.before.path), changed);
  // ... so the restore itself can be undone.
  restoreGeneration(lock, f.path(), readGeneration(done.before.path), at(2026, 12, 20, 9, 1));
  EXPECT_EQ(diaryFiles(f.path()), changed);
}

TEST_F(Restore, ConflictCopiesKeptInAGenerationAreNotWrittenBack) {
  // No plain year file is among these entries, so the years in the folder go as well and the
  // settings are all that is left.
  const Snapshot withCopy = {
      {"NUVELO.INI", "[PERN]\r\n"}, {"REDOZAV/1998 (1).pelrin", "copy"}, {"../outside.pelrin", "never"}};
  const FolderLock lock(f.path());
  restoreGeneration(lock, f.path(), withCopy, at(2026, 12, 20));
  EXPECT_EQ(diaryFiles(f.path()), (std::map<std::string, std::string>{{"NUVELO.INI", "[PERN]\r\n"}}));
  EXPECT_FALSE(fs::exists(f.path().parent_path() / "outside.pelrin"));
}

TEST_F(Restore, ASettingsFileTheGenerationLacksStays) {
  const FolderLock lock(f.path());
  restoreGeneration(lock, f.path(), {{"REDOZAV/1998.pelrin", "x"}}, at(2026, 12, 20));
  // Unlike a year file, which is removed when the generation lacks it, the settings stay, and with
  // their later bytes, not those of `original`.
  EXPECT_EQ(diaryFiles(f.path()), (std::map<std::string, std::string>{{"NUVELO.INI", changed.at("NUVELO.INI")},
                                                                      {"REDOZAV/1998.pelrin", "x"}}));
}

TEST_F(Restore, RefusesWithoutTheLockAndWithoutTheDiarysFiles) {
  // The order counts: `other` takes the folder first, which leaves `busy` without it.
  const FolderLock other(f.path());
  const FolderLock busy(f.path());
  ASSERT_FALSE(busy.held());
  EXPECT_THROW(restoreGeneration(busy, f.path(), readGeneration(generation.path), at(2026, 12, 20)), std::logic_error);
  // This lock is held, so the refusal comes from the entries: none of them is a file of the diary.
  EXPECT_THROW(restoreGeneration(other, f.path(), {{"notes.txt", "x"}}, at(2026, 12, 20)), Failure);
  EXPECT_EQ(diaryFiles(f.path()), changed);
  EXPECT_EQ(generationNames(f.backups()).size(), 1u);  // no generation of what was either
}

TEST_F(Restore, FindsAGenerationByNameInEitherFolderOrByPath) {
  const std::string name = utf8Of(generation.path.filename());
  EXPECT_EQ(findGeneration(f.path(), name), generation.path);
  EXPECT_EQ(findGeneration(f.path(), utf8Of(generation.path)), generation.path);
  EXPECT_EQ(findGeneration(f.path(), "Nuvelo-2000-01-01-0000.zip"), std::nullopt);
  TempFolder second;
  // Once the second folder is written down for the diary, the bare file name finds a generation
  // that lies only there.
  ASSERT_TRUE(writeBackupFolder(f.path(), fromUtf8(utf8Of(second.path()))));
  const GenerationFile there =
      writeGeneration(second.path(), takeSnapshot(f.path()), GenerationKind::Manual, at(2026, 12, 20));
  EXPECT_EQ(findGeneration(f.path(), utf8Of(there.path.filename())), there.path);
}

}  // namespace
}  // namespace nuvelo::testing
