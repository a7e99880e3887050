#pragma once
// nuvelo-ledger restore: the folder's files as a generation holds them, the
// files as they were kept as a generation first.

#include <iosfwd>
#include <string>

#include "backup/local_time.h"
#include "cli/tool_support.h"

namespace nuvelo::ledger_tool {

struct Subcommand;

struct RestoreOptions {
  std::string generation;  // the name as backups lists it, or a path (UTF-8)
  bool dryRun = false;
  fs::path folder = ".";
};

// Under the folder lock (kExitBusy while another holds it, and nothing
// changes): what changes, file by file, on `out`, then the restore.
int runRestore(const RestoreOptions& options, const LocalTime& now, std::ostream& out, std::ostream& err);

// restore GENERATION [--dry-run] [FOLDER] on the tool's command line.
Subcommand restoreSubcommand();

}  // namespace nuvelo::ledger_tool
