#pragma once
// nuvelo-ledger: a companion tool over the diary's own files. It checks a
// folder for what the diary would silently mis-read, exports the recorded days
// and imports them back with the entry dialog's checks and the month-block
// rules. Everything here is plain functions over streams, so that main() stays
// a one-liner and tests can run each command in memory.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nuvelo::ledger_tool {

namespace fs = std::filesystem;

inline constexpr int kExitOk = 0;
inline constexpr int kExitFound = 1;  // findings, refused lines, unreadable files
inline constexpr int kExitUsage = 2;

// ---- check -----------------------------------------------------------------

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

// NOWYM as the start-up reads it (at most 6 characters): a value that does not
// read as a number, or whose month (last two characters) is not 01-12.
std::vector<Finding> checkNowym(std::u32string_view nowym);

// NUVELO.INI and every REDOZAV/*.pelrin of the folder, files in name order.
std::vector<Finding> checkFolder(const fs::path& folder);

// ---- export ----------------------------------------------------------------

struct ExportedDay {
  int year = 0, month = 0, day = 0;
  int weekday = 0;         // 1 = Sunday ... 7 = Saturday
  std::u32string minutes;  // the minutes field trimmed, as the day line shows it; empty when blank
  std::int64_t repetitions = 0;
  std::u32string note;  // the 16 note characters trimmed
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
// One JSON object a line; minutes is a number (null when blank).
void writeJsonLines(std::ostream& out, const std::vector<ExportedDay>& days);

enum class ExportFormat { Csv, Json };

struct ExportOptions {
  ExportFormat format = ExportFormat::Csv;
  MonthRange range;
  fs::path folder = ".";
};
int runExport(const ExportOptions& options, std::ostream& out, std::ostream& err);

// ---- import ----------------------------------------------------------------

// One CSV record with the physical line it starts on (1 = first line).
struct CsvRecord {
  std::size_t line = 0;
  std::vector<std::string> fields;  // UTF-8
  std::string error;                // non-empty: the record is malformed
};
// RFC 4180 records; a leading UTF-8 BOM is skipped, CRLF or LF end a line,
// quoted fields may hold commas, quotes ("") and line breaks. Empty lines are
// skipped. A malformed record is reported and parsing resumes at the next line.
std::vector<CsvRecord> parseCsv(std::string_view text);

struct ImportOptions {
  fs::path folder = ".";
  bool dryRun = false;
};
// Reads the CSV text (`csvName` names it in messages), checks every day and
// writes the accepted ones month by month.
int runImport(std::string_view csvText, std::string_view csvName, const ImportOptions& options, std::ostream& out,
              std::ostream& err);

// ---- command line ----------------------------------------------------------

// The whole tool: args without the program name.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace nuvelo::ledger_tool
