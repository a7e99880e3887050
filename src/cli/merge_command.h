#pragma once
// nuvelo-ledger merge: a sync tool's conflicting copy of a year file folded
// into its year, after a generation of the files as they were.

#include <iosfwd>
#include <string>

#include "backup/local_time.h"
#include "backup/merge.h"
#include "cli/tool_support.h"

namespace nuvelo::ledger_tool {

struct Subcommand;

struct MergeOptions {
  std::string copy;  // the conflicting copy: a path, or its name in REDOZAV
  bool dryRun = false;
  Prefer prefer = Prefer::Neither;
  fs::path folder = ".";
};

// Under the folder lock: the days taken and the days that differ on `out`,
// then the merged year through a crash-safe replacement. The copy goes once
// nothing of it is left out (it stays in the generation made before). 0 when
// it went; kExitFound when days were left differing or refused.
int runMerge(const MergeOptions& options, const LocalTime& now, std::ostream& out, std::ostream& err);

// merge CONFLICT-FILE [--dry-run] [--prefer theirs|ours] [FOLDER] on the tool's command line.
Subcommand mergeSubcommand();

}  // namespace nuvelo::ledger_tool
