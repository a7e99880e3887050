#pragma once
// nuvelo-ledger stats: the progress figures of a folder (totals, streaks,
// averages, the goal, by year and by month) as text or one JSON object.

#include <iosfwd>
#include <optional>
#include <string>

#include "calendar/civil_date.h"
#include "cli/tool_support.h"
#include "progress/progress.h"

namespace nuvelo::ledger_tool {

struct Subcommand;

enum class StatsFormat { Text, Json };

struct StatsOptions {
  StatsFormat format = StatsFormat::Text;
  std::optional<int> year;    // limits only the year and month lists
  std::optional<Date> today;  // the system's local date when not given
  fs::path folder = ".";
};

// The one JSON object, dates as YYYY-MM-DD, with a line end.
std::string statsJson(const ProgressFigures& figures);
// The bilingual text.
std::string statsText(const ProgressFigures& figures);

int runStats(const StatsOptions& options, std::ostream& out, std::ostream& err);

// stats [--year YYYY] [--format text|json] [--today YYYY-MM-DD] [FOLDER] on the
// tool's command line.
Subcommand statsSubcommand();

}  // namespace nuvelo::ledger_tool
