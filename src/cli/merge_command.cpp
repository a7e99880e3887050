/*
 * Folds the days of a conflicting copy into the year file its name points to. runMerge finds the
 * copy, reads the year from its name, claims the folder, and has mergeYearFiles work out the
 * merged bytes in memory, so the whole report is printed before the year file is touched. The
 * writing then has a fixed order: the generation, the year file, and the removal of the copy last.
 * A failure at one step throws past the later ones, so a year that could not be written leaves the
 * copy where it was. mergeCommand turns the arguments into MergeOptions.
 */
#include "cli/merge_command.h"

#include <exception>
#include <ostream>

#include "backup/conflict_copies.h"
#include "backup/generation.h"
#include "cli/backup_support.h"
#include "cli/cli11_adapter.h"
#include "cli/help_texts.h"
#include "ledger/ledger_file.h"
#include "ledger/settings_file.h"
#include "platform/atomic_file.h"
#include "text/text.h"

namespace nuvelo::ledger_tool {

namespace {

// The copy as given, or by its name in REDOZAV or beside NUVELO.INI.
std::optional<fs::path> findCopy(const fs::path& folder, const std::string& given) {
  const fs::path path = pathOfArgument(given);
  // The first match wins, so a file reachable by the path as typed comes before one of the same
  // name in the folder. An absolute path replaces the left side of each join, which makes the
  // three candidates the same. Directories are passed over.
  for (const fs::path& p : {path, ledgerFolder(folder) / path, folder / path})
    if (!isDirectory(p) && pathExists(p)) return p;
  return std::nullopt;
}

// A MergedDay carries month and day, so the year comes from the file's name: 2024 with month 3 and
// day 5 gives 2024-03-05.
std::string dayText(int year, const MergedDay& d) {
  return toUtf8(zeroPadded(year, 4)) + "-" + twoDigits(d.month) + "-" + twoDigits(d.day);
}

// Minutes that are blank after trimming show as "-", which keeps the note from being read as the
// first column. The note loses its trailing blanks but keeps its leading ones, since those are
// part of what may differ.
std::string recordText(const DayRecord& r) {
  const std::u32string minutes = trim(r.Minutes.str());
  return (minutes.empty() ? std::string("-") : toUtf8(minutes)) + " " + shown(rtrim(r.Note.str()));
}

}  // namespace

int runMerge(const MergeOptions& options, const LocalTime& now, std::ostream& out, std::ostream& err) {
  const fs::path& folder = options.folder;
  if (reportMissingFolder(folder, err)) return kExitFound;
  const std::optional<fs::path> copyPath = findCopy(folder, options.copy);
  if (!copyPath) {
    err << kProgram << ": ファイルがありません / no such file: " << options.copy << '\n';
    return kExitFound;
  }
  const std::string copyName = utf8Of(copyPath->filename());
  const std::optional<ConflictName> copy = conflictCopyOfName(copyName);
  if (!copy) {
    err << kProgram << ": " << copyName << " は同期ツールの競合コピーの名前ではありません / is not named as a sync "
        << "tool names a conflicting copy of a year file\n";
    return kExitFound;
  }
  // This test has to stand before the year is taken from the name: std::stoi would throw on
  // "NUVE", and it runs outside the try block below.
  if (copy->original == kSettingsFileName) {
    err << kProgram << ": NUVELO.INI の競合コピーは統合しません。二つを見比べ、要らない方を消してください / a "
        << "conflicting copy of NUVELO.INI is not merged: compare the two and delete the one you do not need\n";
    return kExitFound;
  }
  const int year = std::stoi(copy->original.substr(0, 4));
  // The claim is held in a local until the function returns, so both files are read and written
  // under one lock. A refusal carries the exit code to hand back.
  const FolderClaim claim = claimFolder(folder, err);
  if (claim.refusal) return *claim.refusal;
  const fs::path yearPath = ledgerFolder(folder) / copy->original;
  const std::string shownYear = ledgerDisplayName(copy->original);
  try {
    FileError why;
    const auto theirs = readWholeFile(*copyPath, &why);
    if (!theirs) throw std::runtime_error(why.text());
    std::string ours;
    // A year without a file merges as empty bytes, and the replacement below can then create it. A
    // file that exists but cannot be read is an error instead: taken as empty, it would be
    // overwritten with the copy's days alone.
    if (pathExists(yearPath)) {
      const auto bytes = readWholeFile(yearPath, &why);
      if (!bytes) throw std::runtime_error(why.text());
      ours = *bytes;
    }
    const YearMerge merged = mergeYearFiles(ours, *theirs, year, options.prefer);
    for (const MergedDay& d : merged.taken)
      out << dayText(year, d) << ": コピーから取ります / taken from the copy: " << recordText(d.theirs) << '\n';
    const char* resolution = options.prefer == Prefer::Theirs ? "コピーの方を取ります / the copy's is taken"
                             : options.prefer == Prefer::Ours ? "台帳の方を残します / the year's is kept"
                                                              : "そのまま残します / left as it is";
    for (const MergedDay& d : merged.differing)
      out << dayText(year, d) << ": 食い違います / differs: " << shownYear << " " << recordText(d.ours)
          << ", コピー / copy " << recordText(d.theirs) << " — " << resolution << '\n';
    for (const auto& [d, reason] : merged.refused)
      out << dayText(year, d) << ": 取れません / not taken: " << reason << '\n';
    // A preference settles the differing days but not the refused ones. With three differing days
    // and --prefer ours the merge is complete; with one refused day it is incomplete under either
    // preference.
    const bool unresolved = options.prefer == Prefer::Neither && !merged.differing.empty();
    const bool complete = !unresolved && merged.refused.empty();
    out << shownYear << ": コピーから取る日 / days taken: " << merged.taken.size()
        << ", 食い違う日 / days that differ: " << merged.differing.size() << '\n';
    // The dry run ends before stale files are cleared, and its exit code tells whether days would
    // be left over.
    if (options.dryRun) {
      out << copyName << ": 書き込みませんでした（--dry-run）/ nothing written (--dry-run)\n";
      return complete ? kExitOk : kExitFound;
    }
    clearStaleFiles(claim.lock, folder);
    const bool changes = merged.bytes != ours;
    // A complete merge that changes no byte still removes the copy, so it needs the generation
    // too. When nothing changes and days are left over, no file is about to be replaced or removed
    // and none is made.
    if (changes || complete) {
      // The copy too is in it, so nothing the merge leaves out is lost.
      const GenerationFile before =
          writeGeneration(backupFolder(folder), takeSnapshot(folder), GenerationKind::BeforeMerge, now);
      out << "統合前の状態 / what was: " << utf8Of(before.path) << '\n';
    }
    // An incomplete merge also writes the days it could take; the copy then stays for another run
    // with a preference.
    if (changes && !replaceFileAtomically(yearPath, merged.bytes, &why)) throw std::runtime_error(why.text());
    if (!complete) {
      out << copyName << ": 残りは --prefer theirs か --prefer ours で決めてください / decide the rest with "
          << "--prefer theirs or --prefer ours\n";
      return kExitFound;
    }
    std::error_code ec;
    // The error code form keeps the path in the message thrown below. By now the year file holds
    // the merge, so a failure here leaves just the copy behind.
    fs::remove(*copyPath, ec);
    if (ec) throw std::runtime_error(utf8Of(*copyPath) + ": " + ec.message());
    out << copyName << ": 統合し、コピーを消しました / merged, and the copy removed\n";
    return kExitOk;
  } catch (const std::exception& e) {
    err << kProgram << ": 統合できません / cannot merge: " << e.what() << '\n';
    return kExitFound;
  }
}

namespace {

int mergeCommand(CommandLine& line, const Streams& streams) {
  MergeOptions options;
  line.flag("--dry-run", options.dryRun);
  line.oneOfTwo("--prefer", {"theirs", Prefer::Theirs}, {"ours", Prefer::Ours}, options.prefer);
  const auto& positional = line.parse();
  if (positional.empty()) throw UsageError{"競合コピーがありません / no conflicting copy given"};
  options.copy = positional[0];
  options.folder = folderArgument(positional, 1);
  return runMerge(options, localNow(), streams.out, streams.err);
}

}  // namespace

Subcommand mergeSubcommand() { return {"merge", kMergeHelp, mergeCommand}; }

}  // namespace nuvelo::ledger_tool
