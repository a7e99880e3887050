#pragma once
// Small ledger folders for the nuvelo-ledger tests, built from a few records.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "calendar/calendar_math.h"
#include "cli/ledger_tool.h"
#include "cli/tool_support.h"
#include "ledger/ledger_file.h"
#include "ledger/settings_file.h"
#include "platform/atomic_file.h"
#include "platform/file_error.h"
#include "support/settings_fixture.h"
#include "support/temp_folder.h"
#include "text/text.h"

namespace nuvelo::testing {

// A note as a record holds it: filled with full-width spaces to 16 characters.
inline std::u32string filledNote(std::u32string_view note) {
  std::u32string n(note);
  n.resize(16, kFullSpace);
  return n;
}

// One 37-byte record as the diary writes it.
inline std::string recordBytes(std::u32string_view month, std::u32string_view minutes3, std::u32string_view note) {
  DayRecord r = DayRecord::blank();
  r.Month = month;
  r.Minutes = minutes3;
  r.Note = filledNote(note);
  return encodeRecord(r);
}

struct Day {
  std::u32string minutes3 = U"   ";
  std::u32string note;
};

// A whole month block: the given days, every other day blank.
inline std::string monthBlock(int year, int month, const std::map<int, Day>& days = {}) {
  std::string out;
  const std::u32string mm = zeroPadded(month, 2);
  for (int d = 1; d <= daysInMonth(year, month); ++d) {
    const auto it = days.find(d);
    out += it == days.end() ? recordBytes(mm, U"   ", U"") : recordBytes(mm, it->second.minutes3, it->second.note);
  }
  return out;
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << bytes;
  ASSERT_TRUE(f.good()) << path;
}

inline std::string readBytes(const std::filesystem::path& path) {
  const auto bytes = readWholeFile(path);
  return bytes ? *bytes : std::string();
}

// A diary folder: NUVELO.INI with NOWYM and RIZUMU, and ledger files on request.
class LedgerFolder {
 public:
  explicit LedgerFolder(std::u32string_view nowym = U"199812", std::u32string_view rizumu = U"3000") {
    if (!nowym.empty() || !rizumu.empty()) writeSettings(nowym, rizumu);
  }
  void writeSettings(std::u32string_view nowym, std::u32string_view rizumu) {
    writeSettingsFile(path(), {.name = U"あいうえ", .rate = std::u32string(rizumu), .month = std::u32string(nowym)});
  }
  std::filesystem::path ledger(int year) const { return path() / "REDOZAV" / (std::to_string(year) + ".pelrin"); }
  void writeLedger(int year, const std::string& bytes) const { writeBytes(ledger(year), bytes); }
  const std::filesystem::path& path() const { return folder_.path(); }

 private:
  TempFolder folder_;
};

struct ToolRun {
  int exit = -1;
  std::string out, err;
};

// A path argument (UTF-8) as the tool's messages show it.
inline std::string shownPath(const std::string& utf8) { return pathText(ledger_tool::pathOfArgument(utf8)); }

inline ToolRun runTool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  ToolRun r;
  r.exit = ledger_tool::run(args, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

}  // namespace nuvelo::testing
