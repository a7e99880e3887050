#pragma once
// nuvelo-ledger export: the recorded days of a folder as CSV or JSON lines.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/special_days.h"
#include "cli/tool_support.h"
#include "report/messages.h"

namespace nuvelo::ledger_tool {

struct Subcommand;

struct ExportedDay {
  int year = 0, month = 0, day = 0;
  int weekday = 0;         // 1 = Sunday ... 7 = Saturday
  std::u32string minutes;  // the minutes field trimmed, as the day line shows it; empty when blank
  std::int64_t repetitions = 0;
  std::u32string note;  // the 16 note characters without the trailing full-width fill
};

// Inclusive YYYYMM bounds.
struct MonthRange {
  int from = 0;
  int to = 999999;
  bool contains(int year, int month) const {
    const int ym = year * 100 + month;
    return ym >= from && ym <= to;
  }
};

// The recorded days (minutes or note not blank) of one year file, in calendar
// order, each month read exactly as the diary loads it. `rhythm` is RIZUMU as
// the diary holds it (at most 4 characters).
std::vector<ExportedDay> recordedDays(std::string_view bytes, int year, std::u32string_view rhythm,
                                      const MonthRange& range);

// RFC 4180 in UTF-8: BOM, header line, CRLF after every line.
void writeCsv(std::ostream& out, const std::vector<ExportedDay>& days);
// One JSON object a line; minutes is a number (null when blank). Control
// characters are written as \u00XX (also 0x08, 0x0C and 0x7F), one spelling
// that readers comparing the tool's output byte for byte can rely on.
void writeJsonLines(std::ostream& out, const std::vector<ExportedDay>& days);

enum class ExportFormat { Csv, Json };

struct ExportOptions {
  ExportFormat format = ExportFormat::Csv;
  MonthRange range;
  fs::path folder = ".";
  // --skip-labels: leaves out the days that hold only a label (labelOnly).
  bool skipLabels = false;
};

// A day without minutes whose note is the very label the diary shows on that
// day without a note, by the fixed table or by the law: what an earlier save
// of its month wrote from the label, not a day the user recorded.
bool labelOnly(const ExportedDay& day, SpecialDays& specialDays, Messages& messages);
int runExport(const ExportOptions& options, std::ostream& out, std::ostream& err);

// export [--format csv|json] [--from YYYYMM] [--to YYYYMM] [--skip-labels] [FOLDER] on the tool's command line.
Subcommand exportSubcommand();

}  // namespace nuvelo::ledger_tool
