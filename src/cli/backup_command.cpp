/*
 * Backs up a diary folder on request and turns the outcome into an exit code. The command line
 * fills the options, then runBackup checks the folder, claims it, clears stale files and only then
 * writes. Made paths go to one stream and reasons for failure to the other.
 */
#include "cli/backup_command.h"

#include <ostream>

#include "backup/backup_keeper.h"
#include "backup/generation.h"
#include "cli/backup_support.h"
#include "cli/cli11_adapter.h"
#include "cli/help_texts.h"

namespace nuvelo::ledger_tool {

int runBackup(const BackupOptions& options, const LocalTime& now, std::ostream& out, std::ostream& err) {
  if (reportMissingFolder(options.folder, err)) return kExitFound;
  const FolderClaim claim = claimFolder(options.folder, err);
  // A refused claim returns its own exit code before anything in the folder is touched.
  if (claim.refusal) return *claim.refusal;
  clearStaleFiles(claim.lock, options.folder);
  const std::vector<fs::path> targets = options.to ? std::vector<fs::path>{*options.to} : backupTargets(options.folder);
  const BackupAttempt attempt = backUpInto(options.folder, targets, GenerationKind::Manual, now);
  for (const GenerationFile& made : attempt.made) out << utf8Of(made.path) << '\n';
  for (const std::string& reason : attempt.failures) err << kProgram << ": " << reason << '\n';
  // No file and no failure means there was nothing to save; without this case the run would end as
  // kExitOk.
  if (attempt.made.empty() && attempt.failures.empty()) {
    err << kProgram << ": 保存するファイルがありません / nothing to back up: the folder holds neither NUVELO.INI nor "
        << "a year file\n";
    return kExitFound;
  }
  // One failed target is enough for kExitFound, even when another got its generation.
  return attempt.failures.empty() ? kExitOk : kExitFound;
}

namespace {

int backupCommand(CommandLine& line, const Streams& streams) {
  BackupOptions options;
  // The option is registered before parse runs below.
  line.valued("--to", [&](const std::string& v) {
    if (v.empty()) throw UsageError{"--to にフォルダがありません / --to needs a folder"};
    options.to = pathOfArgument(v);
  });
  options.folder = folderArgument(line.parse(), 0);
  return runBackup(options, localNow(), streams.out, streams.err);
}

}  // namespace

Subcommand backupSubcommand() { return {"backup", kBackupHelp, backupCommand}; }

}  // namespace nuvelo::ledger_tool
