#pragma once
// nuvelo-ledger import: days from a CSV as export writes it, checked as the
// entry dialog checks them and written month by month.

#include <chrono>
#include <filesystem>
#include <iosfwd>
#include <string_view>

#include "cli/tool_support.h"

namespace nuvelo::ledger_tool {

struct ImportOptions {
  fs::path folder = ".";
  bool dryRun = false;
  std::chrono::milliseconds wait{0};  // for the folder lock
};
// Takes the folder lock (waiting for it at most options.wait), reads the CSV
// text (`csvName` names it in messages), checks every day and writes the
// accepted ones month by month. kExitBusy while another holds the folder.
int runImport(std::string_view csvText, std::string_view csvName, const ImportOptions& options, std::ostream& out,
              std::ostream& err);

}  // namespace nuvelo::ledger_tool
