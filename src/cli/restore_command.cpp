/*
 * Puts the folder's files back to what a chosen generation holds. runRestore claims the folder,
 * finds and reads the generation, prints the steps that restoreSteps works out against the present
 * files, and then hands the same generation and the lock to restoreGeneration. What is thrown on
 * the way becomes one message and kExitFound.
 */
#include "cli/restore_command.h"

#include <exception>
#include <ostream>

#include "backup/generation.h"
#include "backup/restore.h"
#include "cli/backup_support.h"
#include "cli/cli11_adapter.h"
#include "cli/help_texts.h"

namespace nuvelo::ledger_tool {

namespace {

// The texts describe a plan, since they are printed before anything is written. The switch has no
// default, so a compiler can warn about an unhandled FileChange; the empty text after it covers a
// value outside the enumerators.
const char* changeText(FileChange change) {
  switch (change) {
    case FileChange::Same:
      return "変わりません / unchanged";
    case FileChange::Replaced:
      return "置き換えます / replaced";
    case FileChange::Created:
      return "作ります / created";
    case FileChange::Removed:
      return "消します / removed";
  }
  return "";
}

}  // namespace

int runRestore(const RestoreOptions& options, const LocalTime& now, std::ostream& out, std::ostream& err) {
  if (reportMissingFolder(options.folder, err)) return kExitFound;
  const FolderClaim claim = claimFolder(options.folder, err);
  if (claim.refusal) return *claim.refusal;
  // The name is resolved after the claim, so the lookup, the comparison and the writing happen
  // under the same lock.
  const std::optional<fs::path> path = findGeneration(options.folder, options.generation);
  if (!path) {
    err << kProgram << ": そのバックアップはありません / no such backup generation: " << options.generation
        << " (nuvelo-ledger backups lists them)\n";
    return kExitFound;
  }
  try {
    const Snapshot generation = readGeneration(*path);
    const std::vector<RestoreStep> steps = restoreSteps(options.folder, generation);
    // Unchanged files are listed as well, and the list is already out if the restore then fails.
    for (const RestoreStep& s : steps) out << s.file << ": " << changeText(s.change) << '\n';
    if (options.dryRun) {
      out << utf8Of(path->filename()) << ": 書き込みませんでした（--dry-run）/ nothing written (--dry-run)\n";
      return kExitOk;
    }
    // Clearing stale files alters the folder, so it comes after the dry run has returned.
    clearStaleFiles(claim.lock, options.folder);
    const RestoreOutcome done = restoreGeneration(claim.lock, options.folder, generation, now);
    out << utf8Of(path->filename())
        << ": 復元しました / restored; 復元前の状態 / what was: " << utf8Of(done.before.path) << '\n';
    return kExitOk;
  } catch (const std::exception& e) {
    err << kProgram << ": 復元できません / cannot restore: " << e.what() << '\n';
    return kExitFound;
  }
}

namespace {

int restoreCommand(CommandLine& line, const Streams& streams) {
  RestoreOptions options;
  line.flag("--dry-run", options.dryRun);
  const auto& positional = line.parse();
  // The generation has no default and is required; the folder is the optional second argument.
  if (positional.empty()) throw UsageError{"バックアップの名前がありません / no generation given"};
  options.generation = positional[0];
  options.folder = folderArgument(positional, 1);
  return runRestore(options, localNow(), streams.out, streams.err);
}

}  // namespace

Subcommand restoreSubcommand() { return {"restore", kRestoreHelp, restoreCommand}; }

}  // namespace nuvelo::ledger_tool
