/*
 * Puts the tool together from its main help and its subcommands, and lets ToolApp run the
 * arguments and give the exit status. A command can be reached only if it is in the list built
 * here.
 */
#include "cli/command_line.h"

#include <sstream>

#include "cli/backup_command.h"
#include "cli/backups_command.h"
#include "cli/check_command.h"
#include "cli/cli11_adapter.h"
#include "cli/export_command.h"
#include "cli/help_texts.h"
#include "cli/import_command.h"
#include "cli/merge_command.h"
#include "cli/restore_command.h"
#include "cli/search_command.h"
#include "cli/stats_command.h"

namespace nuvelo::ledger_tool {

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // An empty stream is at its end at once, so `import -` finds no data instead of waiting for the
  // terminal.
  std::istringstream noInput;
  return run(args, noInput, out, err);
}

int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  const ToolApp tool(kMainHelp,
                     {checkSubcommand(), exportSubcommand(), importSubcommand(), statsSubcommand(), searchSubcommand(),
                      backupSubcommand(), backupsSubcommand(), restoreSubcommand(), mergeSubcommand()});
  return tool.run(args, Streams{in, out, err});
}

}  // namespace nuvelo::ledger_tool
