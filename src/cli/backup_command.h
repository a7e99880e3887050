#pragma once
// nuvelo-ledger backup: a generation of the folder's files made by hand, now.

#include <iosfwd>
#include <optional>

#include "backup/local_time.h"
#include "cli/tool_support.h"

namespace nuvelo::ledger_tool {

struct Subcommand;

struct BackupOptions {
  fs::path folder = ".";
  std::optional<fs::path> to;  // instead of the backup folder and the second one
};

// Under the folder lock (kExitBusy while another holds it): the generation,
// each made file's path on `out`. kExitFound when a target got none.
int runBackup(const BackupOptions& options, const LocalTime& now, std::ostream& out, std::ostream& err);

// backup [--to FOLDER] [FOLDER] on the tool's command line.
Subcommand backupSubcommand();

}  // namespace nuvelo::ledger_tool
