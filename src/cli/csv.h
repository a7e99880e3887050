#pragma once
// RFC 4180 CSV in UTF-8, as export writes it and import reads it back.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nuvelo::ledger_tool {

// One CSV record with the physical line it starts on (1 = first line).
struct CsvRecord {
  std::size_t line = 0;
  std::vector<std::string> fields;  // UTF-8
  std::string error;                // non-empty: the record is malformed
};

// RFC 4180 records; a leading UTF-8 BOM is skipped, CRLF, LF or a lone CR end a line,
// quoted fields may hold commas, quotes ("") and line breaks. Empty lines are
// skipped. A malformed record is reported and parsing resumes at the next
// line; for an unclosed quote, at the line after the one the record starts on.
std::vector<CsvRecord> parseCsv(std::string_view text);

// The field as it goes into a CSV line: quoted only when it holds a comma, a
// quote or a line break.
std::string csvField(std::string_view field);

}  // namespace nuvelo::ledger_tool
