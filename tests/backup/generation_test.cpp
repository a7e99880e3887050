// Generations: their names, the files they take, what they hold and how a
// folder of them is listed.

#include <gtest/gtest.h>

#include "backup/generation.h"
#include "backup/zip_archive.h"
#include "backup_fixture.h"
#include "ledger/settings_file.h"
#include "report/failure.h"

namespace nuvelo::testing {
namespace {

namespace fs = std::filesystem;

struct NameCase {
  const char* file;
  GenerationName name;
};

const NameCase kNames[] = {
    {"Nuvelo-2026-12-20-0815.zip", {at(2026, 12, 20, 8, 15), GenerationKind::Automatic, 1}},
    {"Nuvelo-2026-12-20-0815-2.zip", {at(2026, 12, 20, 8, 15), GenerationKind::Automatic, 2}},
    {"Nuvelo-2026-12-20-2359-手動.zip", {at(2026, 12, 20, 23, 59), GenerationKind::Manual, 1}},
    {"Nuvelo-2024-02-29-0000-手動-12.zip", {at(2024, 2, 29, 0, 0), GenerationKind::Manual, 12}},
    {"Nuvelo-1998-01-05-1201-復元前.zip", {at(1998, 1, 5, 12, 1), GenerationKind::BeforeRestore, 1}},
    {"Nuvelo-2026-12-20-0815-統合前.zip", {at(2026, 12, 20, 8, 15), GenerationKind::BeforeMerge, 1}},
};

// Test names in ASCII: what is beyond it shows as '_'.
void PrintTo(const NameCase& c, std::ostream* os) {
  for (const char* p = c.file; *p; ++p) *os << (static_cast<unsigned char>(*p) < 0x80 ? *p : '_');
}

class GenerationNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(GenerationNameTest, IsWrittenAndReadBack) {
  EXPECT_EQ(generationFileName(GetParam().name), GetParam().file);
  EXPECT_EQ(parseGenerationFileName(GetParam().file), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Names, GenerationNameTest, ::testing::ValuesIn(kNames));

TEST(GenerationName, OtherNamesAreNoGeneration) {
  for (const char* name :
       {"Nuvelo-2026-12-20-0815.zip.tmp-a1B2c3", "Nuvelo-2026-12-20-0815.ZIP", "Nuvelo-2026-02-30-0815.zip",
        "Nuvelo-2026-12-20-2460.zip", "Nuvelo-2026-12-20-815.zip", "Nuvelo-2026-12-20-0815-1.zip",
        "Nuvelo-2026-12-20-0815-02.zip", "Nuvelo-2026-12-20-0815-手動手動.zip", "Nuvelo-2026-12-20-0815-自動.zip",
        "nuvelo-2026-12-20-0815.zip", "Nuvelo-2026-12-20-0815 (1).zip", "1998.pelrin"})
    EXPECT_FALSE(parseGenerationFileName(name)) << name;
}

TEST(Generation, TakesTheSettingsAndEveryPelrinAsTheyAre) {
  BackupFolder f;
  writeBytes(f.path() / "REDOZAV" / "1998.sync-conflict-20261220-101010-ABCDEFG.pelrin", "copy");
  writeBytes(f.path() / "REDOZAV" / "notes.txt", "not the diary's");
  writeBytes(f.path() / "other.txt", "nor this");
  const GenerationFile made =
      writeGeneration(f.backups(), takeSnapshot(f.path()), GenerationKind::Automatic, at(2026, 12, 20));
  EXPECT_EQ(made.path.filename(), pathOfUtf8("Nuvelo-2026-12-20-0815.zip"));
  std::map<std::string, std::string> expected = diaryFiles(f.path());
  expected.erase("REDOZAV/notes.txt");
  expected.erase("other.txt");
  EXPECT_EQ(entriesOf(made.path), expected);
  EXPECT_EQ(expected.size(), 4u);
}

TEST(Generation, NeverWritesOverAnotherOfTheSameMinute) {
  BackupFolder f;
  const Snapshot snapshot = takeSnapshot(f.path());
  writeGeneration(f.backups(), snapshot, GenerationKind::Manual, at(2026, 12, 20));
  writeGeneration(f.backups(), snapshot, GenerationKind::Manual, at(2026, 12, 20));
  writeGeneration(f.backups(), snapshot, GenerationKind::Automatic, at(2026, 12, 20));
  EXPECT_EQ(generationNames(f.backups()),
            (std::vector<std::string>{"Nuvelo-2026-12-20-0815.zip", "Nuvelo-2026-12-20-0815-手動.zip",
                                      "Nuvelo-2026-12-20-0815-手動-2.zip"}));
}

TEST(Generation, ListsOnlyGenerationsOldestFirst) {
  BackupFolder f;
  const Snapshot snapshot = takeSnapshot(f.path());
  writeGeneration(f.backups(), snapshot, GenerationKind::Automatic, at(2027, 1, 2, 7, 0));
  writeGeneration(f.backups(), snapshot, GenerationKind::Manual, at(2026, 12, 31, 23, 59));
  writeGeneration(f.backups(), snapshot, GenerationKind::Automatic, at(2026, 12, 31, 9, 5));
  writeBytes(f.backups() / "Nuvelo-2026-12-20-0815.zip.tmp-a1B2c3", "killed");
  writeBytes(f.backups() / "readme.txt", "");
  fs::create_directory(f.backups() / "Nuvelo-2026-01-01-0000.zip");
  EXPECT_EQ(generationNames(f.backups()),
            (std::vector<std::string>{"Nuvelo-2026-12-31-0905.zip", "Nuvelo-2026-12-31-2359-手動.zip",
                                      "Nuvelo-2027-01-02-0700.zip"}));
  EXPECT_TRUE(listGenerations(f.path() / "nowhere").empty());
}

TEST(Generation, SumsTheRecordedDaysAndTheirMinutes) {
  BackupFolder f;
  // A note without minutes is a recorded day too; a second block of February is not read.
  f.writeLedger(2000, monthBlock(2000, 2, {{29, {U"   ", U"閏日"}}, {1, {U"999", U""}}}) +
                          monthBlock(2000, 2, {{2, {U"500", U""}}}));
  const GenerationSummary sum = summarize(takeSnapshot(f.path()));
  EXPECT_EQ(sum.days, 5u);
  EXPECT_EQ(sum.minutes, 120 + 45 + 30 + 999);
}

TEST(Generation, AnUnreadableOneIsAFailureNamingIt) {
  BackupFolder f;
  writeBytes(f.backups() / "Nuvelo-2026-12-20-0815.zip", "PK\x05\x06 but no archive");
  try {
    readGeneration(f.backups() / "Nuvelo-2026-12-20-0815.zip");
    ADD_FAILURE() << "read a broken generation";
  } catch (const Failure& e) {
    EXPECT_NE(std::string(e.what()).find("Nuvelo-2026-12-20-0815.zip"), std::string::npos) << e.what();
  }
}

TEST(Generation, TheSecondFolderComesFromTheSettings) {
  BackupFolder f;
  EXPECT_EQ(backupTargets(f.path()), std::vector<fs::path>{f.backups()});
  ASSERT_TRUE(writeBackupFolder(f.path(), U"外付け/Nuvelo"));
  EXPECT_EQ(backupTargets(f.path()), (std::vector<fs::path>{f.backups(), f.path() / pathOfUtf8("外付け/Nuvelo")}));
  // The backup folder itself named again is one target.
  ASSERT_TRUE(writeBackupFolder(f.path(), fromUtf8(utf8Of(f.backups()))));
  fs::create_directories(f.backups());
  EXPECT_EQ(backupTargets(f.path()).size(), 1u);
}

}  // namespace
}  // namespace nuvelo::testing
