#pragma once
// nuvelo-ledger backups: the generations of a folder, newest first, as text or one JSON object.

#include <iosfwd>

#include "cli/tool_support.h"

namespace nuvelo::ledger_tool {

struct Subcommand;

enum class BackupsFormat { Text, Json };

int runBackups(const fs::path& folder, BackupsFormat format, std::ostream& out, std::ostream& err);

// backups [--format text|json] [FOLDER] on the tool's command line.
Subcommand backupsSubcommand();

}  // namespace nuvelo::ledger_tool
