#pragma once
// nuvelo-ledger import: days from a CSV as export writes it, checked as the
// entry dialog checks them (readImportPlan) and written a year file at a time under
// the folder lock (writePlan).

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/tool_support.h"

namespace nuvelo {
class FolderLock;
}

namespace nuvelo::ledger_tool {

struct Subcommand;

// What is said of one line of the CSV (its physical line, 1 = the header).
struct LineMessage {
  std::size_t line = 0;
  std::string text;
  bool operator==(const LineMessage&) const = default;
};

// One accepted day as it goes into its record.
struct PlannedDay {
  std::size_t line = 0;
  int day = 0;
  std::u32string minutes;  // 3 characters, as the dialog leaves them
  std::u32string note;     // 16 characters: the note as given, filled with full-width spaces
  bool operator==(const PlannedDay&) const = default;
};

// year -> month -> the accepted days, in the order of the CSV.
using ImportPlan = std::map<int, std::map<int, std::vector<PlannedDay>>>;

struct ImportReading {
  // The header is unusable, so nothing of the file is taken: the message,
  // after the CSV's name ("line 1: ..." or the missing header).
  std::optional<std::string> fault;
  ImportPlan plan;
  std::vector<LineMessage> refusals;  // lines not taken, with the first check each failed
  std::vector<LineMessage> notices;   // lines taken as they stand though the dialog would refuse their note
};

// The CSV text checked line by line; reads and writes no file.
ImportReading readImportPlan(std::string_view csvText);

struct WriteOutcome {
  std::size_t days = 0, months = 0;   // written, or on a dry run those that would be
  std::vector<LineMessage> refusals;  // days whose year file cannot take them
  std::vector<std::string> failures;  // year files that could not be written
};

// Merges the plan's months into the folder's year files, each year replaced
// in one crash-safe step; a dry run works the same out and writes nothing.
// `lock` must hold the folder (std::logic_error otherwise).
// `beforeFirstWrite` runs once, before the first file is replaced.
WriteOutcome writePlan(const FolderLock& lock, const fs::path& folder, const ImportPlan& plan, bool dryRun,
                       const std::function<void()>& beforeFirstWrite = {});

struct ImportOptions {
  fs::path folder = ".";
  bool dryRun = false;
  std::chrono::milliseconds wait{0};  // for the folder lock
};
// Takes the folder lock (waiting for it at most options.wait), reads the CSV
// text (`csvName` names it in messages), checks every day and writes the
// accepted ones, a year file at a time. kExitBusy while another holds the folder.
int runImport(std::string_view csvText, std::string_view csvName, const ImportOptions& options, std::ostream& out,
              std::ostream& err);

// import FILE.csv|- [--dry-run] [--wait SECONDS] [FOLDER] on the tool's command line.
Subcommand importSubcommand();

}  // namespace nuvelo::ledger_tool
