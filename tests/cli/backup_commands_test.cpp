// nuvelo-ledger backup, backups, restore and merge over in-memory streams,
// check's findings of conflicting copies, and the generation import makes first.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "backup/backup_fixture.h"
#include "backup/conflict_copies.h"
#include "cli/ledger_fixture.h"
#include "platform/folder_lock.h"

namespace nuvelo::testing {
namespace {

namespace fs = std::filesystem;
using ledger_tool::kExitBusy;
using ledger_tool::kExitFound;
using ledger_tool::kExitOk;
using ledger_tool::kExitUsage;

// The tool reads its arguments as UTF-8, while path::string() would give the platform's own narrow
// encoding.
std::string folderOf(const LedgerFolder& f) { return utf8Of(f.path()); }

// One generation is looked at from each side: the file on disk, the plain listing and the JSON
// listing must agree on its name, kind and contents.
TEST(BackupCommand, MakesAGenerationByHandThatBackupsLists) {
  BackupFolder f;
  const ToolRun made = runTool({"backup", folderOf(f)});
  ASSERT_EQ(made.exit, kExitOk) << made.err;
  const std::vector<GenerationFile> there = listGenerations(f.backups());
  // Asserted, because the lines below read there[0].
  ASSERT_EQ(there.size(), 1u);
  EXPECT_EQ(there[0].name.kind, GenerationKind::Manual);
  // The output is the new file's path and a line end, nothing else, so a script can take it as it
  // is.
  EXPECT_EQ(made.out, utf8Of(there[0].path) + "\n");
  EXPECT_EQ(entriesOf(there[0].path), diaryFiles(f.path()));

  const ToolRun listed = runTool({"backups", folderOf(f)});
  EXPECT_EQ(listed.exit, kExitOk);
  const std::string name = utf8Of(there[0].path.filename());
  // The name is checked on its own because it holds the time of the run and so cannot be a fixed
  // text.
  EXPECT_EQ(listed.out.substr(0, name.size()), name);
  // 3 days and 195 minutes are what the fixture's diary adds up to; the JSON checks below rest on
  // the same two figures.
  EXPECT_NE(listed.out.find("手動 / by hand  3 日 / days  195 分 / minutes  " + utf8Of(f.backups())), std::string::npos)
      << listed.out;

  const ToolRun json = runTool({"backups", "--format", "json", folderOf(f)});
  ASSERT_EQ(json.exit, kExitOk);
  const auto doc = nlohmann::json::parse(json.out);
  ASSERT_EQ(doc["generations"].size(), 1u);
  const auto& g = doc["generations"][0];
  EXPECT_EQ(g["name"], name);
  EXPECT_EQ(g["kind"], "manual");
  EXPECT_EQ(g["days"], 3);
  EXPECT_EQ(g["minutes"], 195);
  EXPECT_EQ(g["date"], there[0].name.time.date.iso());
}

TEST(BackupCommand, ToAnotherFolderAndWhatItRefuses) {
  BackupFolder f;
  TempFolder elsewhere;
  // This folder does not exist yet, so the command has to create it, under a name outside ASCII.
  const fs::path to = elsewhere.path() / "外付け";
  EXPECT_EQ(runTool({"backup", "--to", utf8Of(to), folderOf(f)}).exit, kExitOk);
  EXPECT_EQ(listGenerations(to).size(), 1u);
  // With --to the usual folder is not even created. That also leaves its name free for the plain
  // file written further down.
  EXPECT_FALSE(fs::exists(f.backups()));

  LedgerFolder empty(U"", U"");
  const ToolRun nothing = runTool({"backup", folderOf(empty)});
  // Having nothing to back up ends with the same status as a backup that could not be written;
  // kExitUsage is left to arguments that make no sense, as in the last line.
  EXPECT_EQ(nothing.exit, kExitFound);
  EXPECT_NE(nothing.err.find("nothing to back up"), std::string::npos) << nothing.err;
  // A plain file under the backup folder's name makes creating that folder fail on any platform,
  // with no need to change permissions.
  writeBytes(f.backups(), "in the way");
  EXPECT_EQ(runTool({"backup", folderOf(f)}).exit, kExitFound);
  EXPECT_EQ(runTool({"backup", "--to"}).exit, kExitUsage);
}

TEST(BackupsCommand, AnUnreadableGenerationIsListedAsSuch) {
  BackupFolder f;
  // The name is well formed, so date, time and kind can still be listed from it (0815 becomes
  // 08:15). Days and minutes would have to come from the contents, which cannot be read.
  writeBytes(f.backups() / "Nuvelo-2026-12-20-0815.zip", "not a zip");
  const ToolRun listed = runTool({"backups", folderOf(f)});
  EXPECT_EQ(listed.exit, kExitOk);
  EXPECT_NE(listed.out.find("Nuvelo-2026-12-20-0815.zip  2026-12-20 08:15  自動 / automatic  読めません / unreadable"),
            std::string::npos)
      << listed.out;
  const auto doc = nlohmann::json::parse(runTool({"backups", "--format", "json", folderOf(f)}).out);
  // Null rather than 0, so that an unreadable generation is not taken for one without any days.
  EXPECT_TRUE(doc["generations"][0]["days"].is_null());
}

// SetUp leaves the folder in a state where a restore has one file of each sort: NUVELO.INI is
// unchanged, 1998 must be replaced and 2030 must go. The tests compare the whole folder with
// original or changed, so a stray write to another diary file shows up too.
class RestoreCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    original = diaryFiles(f.path());
    // Has to come before the two writes below, or the generation would hold the changed diary and
    // a restore would have nothing to do.
    generation = writeGeneration(f.backups(), takeSnapshot(f.path()), GenerationKind::Automatic, at(2026, 12, 19));
    f.writeLedger(1998, monthBlock(1998, 12, {{5, {U"  0", U""}}}));
    // A year the generation knows nothing of: copying its files back is not enough, the restore
    // must also delete this one.
    f.writeLedger(2030, "");
    changed = diaryFiles(f.path());
  }
  std::string name() const { return utf8Of(generation.path.filename()); }
  BackupFolder f;
  GenerationFile generation;
  std::map<std::string, std::string> original, changed;
};

TEST_F(RestoreCommand, RoundTripKeepsWhatWasAsAGeneration) {
  const ToolRun r = runTool({"restore", name(), folderOf(f)});
  ASSERT_EQ(r.exit, kExitOk) << r.err;
  EXPECT_EQ(diaryFiles(f.path()), original);
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "NUVELO.INI: 変わりません / unchanged");
  EXPECT_NE(r.out.find("REDOZAV/1998.pelrin: 置き換えます / replaced"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("REDOZAV/2030.pelrin: 消します / removed"), std::string::npos) << r.out;
  const std::vector<GenerationFile> gens = listGenerations(f.backups());
  ASSERT_EQ(gens.size(), 2u);
  EXPECT_EQ(gens[1].name.kind, GenerationKind::BeforeRestore);
  // Equal to the changed diary, not the original, so the generation must be made before the
  // restore writes its first file. This is what lets the restore be undone.
  EXPECT_EQ(entriesOf(gens[1].path), changed);
  // By its path as well, and back again.
  EXPECT_EQ(runTool({"restore", utf8Of(gens[1].path), folderOf(f)}).exit, kExitOk);
  EXPECT_EQ(diaryFiles(f.path()), changed);
}

TEST_F(RestoreCommand, DryRunWritesNothing) {
  const ToolRun r = runTool({"restore", name(), "--dry-run", folderOf(f)});
  EXPECT_EQ(r.exit, kExitOk) << r.err;
  EXPECT_NE(r.out.find("nothing written"), std::string::npos);
  EXPECT_EQ(diaryFiles(f.path()), changed);
  // The one from SetUp; a dry run does not make the generation that a real restore makes first.
  EXPECT_EQ(listGenerations(f.backups()).size(), 1u);
}

TEST_F(RestoreCommand, WhileAnotherWriterHoldsTheFolderExits3AndChangesNothing) {
  // Held until the end of the test, so both commands below meet a busy folder.
  const FolderLock other(f.path());
  ASSERT_TRUE(other.held());
  const ToolRun r = runTool({"restore", name(), folderOf(f)});
  EXPECT_EQ(r.exit, kExitBusy);
  EXPECT_NE(r.err.find("使用中です"), std::string::npos) << r.err;
  EXPECT_EQ(diaryFiles(f.path()), changed);
  EXPECT_EQ(listGenerations(f.backups()).size(), 1u);
  // A backup changes no diary file but needs the lock as well, so that it cannot catch another
  // writer halfway.
  EXPECT_EQ(runTool({"backup", folderOf(f)}).exit, kExitBusy);
}

TEST_F(RestoreCommand, AnUnknownGenerationOrNoneAtAll) {
  EXPECT_EQ(runTool({"restore", "Nuvelo-1999-01-01-0000.zip", folderOf(f)}).exit, kExitFound);
  // Unlike the name above, this one is found in the folder, so the refusal has to come from
  // reading it.
  writeBytes(f.backups() / "Nuvelo-2026-12-20-0815.zip", "broken");
  const ToolRun broken = runTool({"restore", "Nuvelo-2026-12-20-0815.zip", folderOf(f)});
  EXPECT_EQ(broken.exit, kExitFound);
  EXPECT_NE(broken.err.find("cannot restore"), std::string::npos) << broken.err;
  EXPECT_EQ(runTool({"restore"}).exit, kExitUsage);
  // A refused restore must leave no file half changed, which is why the archive has to prove
  // readable before anything is written.
  EXPECT_EQ(diaryFiles(f.path()), changed);
}

// The year and its copy differ in each possible way: day 1 is the same in both, day 2 is in the
// year alone, day 3 differs, day 4 is in the copy alone. A merge can therefore settle day 4 by
// itself but needs --prefer for day 3.
class MergeCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    f.writeLedger(1998, monthBlock(1998, 12, {{1, {U"120", U"同じ"}}, {2, {U" 30", U""}}, {3, {U" 60", U"こちら"}}}));
    writeBytes(copy, monthBlock(1998, 12, {{1, {U"120", U"同じ"}}, {3, {U" 45", U"あちら"}}, {4, {U" 20", U""}}}));
    copyBytes = readBytes(copy);
  }
  // Works because the file starts with December's block and each day takes kRecordBytes. The three
  // minute characters stand two bytes into the record, so day 4 is read at 3 * kRecordBytes + 2.
  std::string minutes(int day) const { return readBytes(f.ledger(1998)).substr((day - 1) * kRecordBytes + 2, 3); }
  LedgerFolder f;
  // Built from f, so it must stay declared after it: members are initialized in the order of their
  // declaration.
  const fs::path copy = f.path() / "REDOZAV" / "1998.sync-conflict-20261220-101010-ABCDEFG.pelrin";
  const std::string name = "1998.sync-conflict-20261220-101010-ABCDEFG.pelrin";
  // Read in SetUp, because a finished merge deletes the file and the generation's entry must still
  // be compared with it.
  std::string copyBytes;
};

TEST_F(MergeCommand, TakesOneSidedDaysListsTheOthersAndKeepsTheCopyWhileTheyAreOpen) {
  const ToolRun r = runTool({"merge", name, folderOf(f)});
  // Day 3 is still open, so the status is not kExitOk even though day 4 was taken and written.
  EXPECT_EQ(r.exit, kExitFound) << r.err;
  EXPECT_NE(r.out.find("1998-12-04: コピーから取ります / taken from the copy: 20 \"\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("1998-12-03: 食い違います / differs: REDOZAV/1998.pelrin 60 \"こちら\", コピー / copy 45 "
                       "\"あちら\" — そのまま残します / left as it is"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(minutes(4), " 20");
  EXPECT_EQ(minutes(3), " 60");
  // The copy has nothing on day 2, and an absent day must not erase the one the year has.
  EXPECT_EQ(minutes(2), " 30");
  EXPECT_TRUE(fs::exists(copy));
  // What was, from before the merge.
  const std::vector<GenerationFile> gens = listGenerations(backupFolder(f.path()));
  ASSERT_EQ(gens.size(), 1u);
  EXPECT_EQ(gens[0].name.kind, GenerationKind::BeforeMerge);
  // The copy itself goes into the generation beside the diary's files, so its own version of day 3
  // can still be found after the copy is deleted.
  EXPECT_EQ(entriesOf(gens[0].path).at("REDOZAV/" + name), copyBytes);
}

TEST_F(MergeCommand, APreferredSideFinishesItTheCopyGoesAndCheckFindsNothing) {
  const ToolRun r = runTool({"merge", name, "--prefer", "theirs", folderOf(f)});
  EXPECT_EQ(r.exit, kExitOk) << r.out << r.err;
  // The preference settles the day that differs, 60 against 45; day 4 would be taken from the copy
  // either way.
  EXPECT_EQ(minutes(3), " 45");
  EXPECT_EQ(minutes(4), " 20");
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_EQ(entriesOf(listGenerations(backupFolder(f.path()))[0].path).at("REDOZAV/" + name), copyBytes);
  const ToolRun checked = runTool({"check", folderOf(f)});
  // The copy was the folder's one finding, so with it gone check has nothing left to report.
  EXPECT_EQ(checked.exit, kExitOk) << checked.out;
}

TEST_F(MergeCommand, DryRunWritesNothingAndOursKeepsTheYears) {
  const std::string before = readBytes(f.ledger(1998));
  // Nothing is written, but the status is the one the real merge gives further down.
  EXPECT_EQ(runTool({"merge", name, "--dry-run", "--prefer", "ours", folderOf(f)}).exit, kExitOk);
  EXPECT_EQ(readBytes(f.ledger(1998)), before);
  EXPECT_TRUE(fs::exists(copy));
  EXPECT_FALSE(fs::exists(backupFolder(f.path())));
  EXPECT_EQ(runTool({"merge", utf8Of(copy), "--prefer", "ours", folderOf(f)}).exit, kExitOk);
  EXPECT_EQ(minutes(3), " 60");
  // Preferring ours does not mean ignoring the copy: no day 4 of the year stands against it, so it
  // is still taken.
  EXPECT_EQ(minutes(4), " 20");
  EXPECT_FALSE(fs::exists(copy));
}

TEST_F(MergeCommand, RefusesWhatIsNoCopyOfAYearAndABusyFolder) {
  writeBytes(f.path() / "NUVELO (1).INI", "[PERN]\r\n");
  // Three different reasons to refuse: a copy of the settings and not of a year, the year's own
  // file, and a copy's name with no file behind it.
  EXPECT_EQ(runTool({"merge", "NUVELO (1).INI", folderOf(f)}).exit, kExitFound);
  EXPECT_EQ(runTool({"merge", "1998.pelrin", folderOf(f)}).exit, kExitFound);
  EXPECT_EQ(runTool({"merge", "1997 (1).pelrin", folderOf(f)}).exit, kExitFound);
  EXPECT_EQ(runTool({"merge", name, "--prefer", "both", folderOf(f)}).exit, kExitUsage);
  // Taken after the refusals above, so that their status cannot come from a busy folder.
  const FolderLock other(f.path());
  EXPECT_EQ(runTool({"merge", name, folderOf(f)}).exit, kExitBusy);
  EXPECT_EQ(readBytes(copy), copyBytes);
}

TEST(CheckCommand, ListsConflictingCopiesAsFindings) {
  BackupFolder f;
  // The three files are empty: the tool and the file each belongs to are told from the name alone.
  writeBytes(f.path() / "REDOZAV" / "1998 (Taro's conflicted copy 2026-12-20).pelrin", "");
  writeBytes(f.path() / "REDOZAV" / "1999.pelrin.Conflict", "");
  writeBytes(f.path() / "NUVELO-LAPTOP.INI", "");
  const ToolRun r = runTool({"check", folderOf(f)});
  EXPECT_EQ(r.exit, kExitFound);
  // The whole output is compared, so the order counts too: the settings' copy comes before those
  // in REDOZAV. Its line does not mention merge, which takes copies of years and no others.
  EXPECT_EQ(r.out,
            "NUVELO-LAPTOP.INI: a conflicting copy that OneDrive left beside NUVELO.INI; the diary reads none of it — "
            "同期ツールが残した競合コピーです\n"
            "REDOZAV/1998 (Taro's conflicted copy 2026-12-20).pelrin: a conflicting copy that Dropbox left beside "
            "REDOZAV/1998.pelrin; the diary reads none of it: nuvelo-ledger merge folds it into its year — "
            "同期ツールが残した競合コピーです\n"
            "REDOZAV/1999.pelrin.Conflict: a conflicting copy that Resilio Sync left beside REDOZAV/1999.pelrin; the "
            "diary reads none of it: nuvelo-ledger merge folds it into its year — 同期ツールが残した競合コピーです\n");
}

TEST(ImportCommand, MakesTheDaysGenerationBeforeItWritesAndGoesOnWhenItCannot) {
  BackupFolder f;
  // Read before the CSV files are written into the same folder, so the comparison below also shows
  // that a generation leaves them out.
  const auto before = diaryFiles(f.path());
  writeBytes(f.path() / "a.csv", "date,minutes,note\r\n1998-12-10,15,\r\n");
  writeBytes(f.path() / "b.csv", "date,minutes,note\r\n1998-12-11,16,\r\n");
  ASSERT_EQ(runTool({"import", utf8Of(f.path() / "a.csv"), folderOf(f)}).exit, kExitOk);
  const std::vector<GenerationFile> gens = listGenerations(f.backups());
  ASSERT_EQ(gens.size(), 1u);
  EXPECT_EQ(gens[0].name.kind, GenerationKind::Automatic);
  EXPECT_EQ(entriesOf(gens[0].path), before);
  // The day has its generation: the next import makes none.
  ASSERT_EQ(runTool({"import", utf8Of(f.path() / "b.csv"), folderOf(f)}).exit, kExitOk);
  EXPECT_EQ(listGenerations(f.backups()).size(), 1u);

  // A fresh folder is needed: f already has its generation for the day and would not try to make
  // another.
  BackupFolder blocked;
  writeBytes(blocked.backups(), "in the way");
  writeBytes(blocked.path() / "a.csv", "date,minutes,note\r\n1998-12-10,15,\r\n");
  const ToolRun r = runTool({"import", utf8Of(blocked.path() / "a.csv"), folderOf(blocked)});
  // A backup that fails is a warning on stderr here, not a reason to refuse the import.
  EXPECT_EQ(r.exit, kExitOk) << r.err;
  EXPECT_NE(r.err.find("no backup generation could be made"), std::string::npos) << r.err;
  // Day 10 is the tenth record, hence 9 * kRecordBytes, with the minutes two bytes into it.
  EXPECT_EQ(readBytes(blocked.ledger(1998)).substr(9 * kRecordBytes + 2, 3), " 15");
}

}  // namespace
}  // namespace nuvelo::testing
