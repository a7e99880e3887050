#pragma once
// nuvelo-ledger check: what the diary would silently mis-read in a folder.

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/tool_support.h"
#include "progress/goal.h"

namespace nuvelo::ledger_tool {

struct Subcommand;

struct Finding {
  std::string file;        // relative to the folder: "NUVELO.INI", "REDOZAV/1998.pelrin"
  std::size_t record = 0;  // 1-based record number; 0 when the finding is about the whole file
  std::string what;
  bool operator==(const Finding&) const = default;
};

// "REDOZAV/1998.pelrin: record 32: ..." / "NUVELO.INI: ...".
std::string findingLine(const Finding& finding);

// What the diary would mis-read in one year ledger file. `year` is the file's
// year from its name; nothing when the name is not a four-digit year.
std::vector<Finding> checkLedgerBytes(std::string_view bytes, std::string_view fileName, std::optional<int> year);

// NOWYM read as the start-up reads it (YearMonth::fromSetting): a value that
// does not read as a number, a month that is not 01-12 or of a year no page
// records, or a month not spelled with two digits, whose days the diary keeps
// apart from that month's block.
std::vector<Finding> checkNowym(std::u32string_view nowym);

// RIZUMU as the diary holds it (at most 4 characters): a value the settings
// dialog would refuse, blank included.
std::vector<Finding> checkRizumu(std::u32string_view rizumu);

// The [GOAL] texts as the progress view reads them: values that fail the
// goal's checks (the view shows no goal); empty values are no goal and no finding.
std::vector<Finding> checkGoal(const GoalTexts& kept);

// NUVELO.INI and every REDOZAV/*.pelrin of the folder, files in name order.
std::vector<Finding> checkFolder(const fs::path& folder);

// The command: findings on `out`, one a line; a summary on `err`.
int runCheck(const fs::path& folder, std::ostream& out, std::ostream& err);

// check [FOLDER] on the tool's command line.
Subcommand checkSubcommand();

}  // namespace nuvelo::ledger_tool
