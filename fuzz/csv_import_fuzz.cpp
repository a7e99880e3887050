// nuvelo-ledger import on any bytes: readImportPlan's plan holds only days the
// diary can store; the plan written into a fresh folder leaves year files that
// check finds nothing in; and export -> import -> export gives the same CSV.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "calendar/calendar_math.h"
#include "cli/check_command.h"
#include "cli/export_command.h"
#include "cli/import_command.h"
#include "fuzz_check.h"
#include "ledger/day_rules.h"
#include "text/text.h"

using namespace nuvelo;
using namespace nuvelo::ledger_tool;
namespace fs = std::filesystem;

namespace {

// One folder for the whole run, in memory where the system has it; each input
// gets empty folders under it.
const fs::path& workFolder() {
  static const fs::path folder = [] {
    const char* shm = "/dev/shm";
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(access(shm, W_OK) == 0 ? shm : (tmp ? tmp : "/tmp")) + "/nuvelo-fuzz-XXXXXX";
    FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(workFolder(), ec);
    });
    return fs::path(pattern);
  }();
  return folder;
}

fs::path freshFolder(const char* name) {
  const fs::path p = workFolder() / name;
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

std::string exported(const fs::path& folder) {
  std::ostringstream out, err;
  ExportOptions options;
  options.folder = folder;
  FUZZ_CHECK(runExport(options, out, err) == kExitOk);
  return out.str();
}

int imported(std::string_view csv, const fs::path& folder, std::string& said) {
  std::ostringstream out, err;
  ImportOptions options;
  options.folder = folder;
  const int exit = runImport(csv, "fuzz.csv", options, out, err);
  said = out.str() + err.str();
  return exit;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view csv(reinterpret_cast<const char*>(data), size);
  const ImportReading reading = readImportPlan(csv);
  if (reading.fault) {
    FUZZ_CHECK(reading.plan.empty() && reading.refusals.empty() && reading.notices.empty());
    return 0;
  }

  // Every planned day is one the entry dialog's checks let into a record, once.
  std::set<std::size_t> lines;
  std::size_t planned = 0;
  for (const auto& [year, months] : reading.plan) {
    FUZZ_CHECK(year >= kFirstDiaryYear && year <= kLastDiaryYear);
    for (const auto& [month, days] : months) {
      FUZZ_CHECK(month >= 1 && month <= 12 && !days.empty());
      std::set<int> seen;
      for (const PlannedDay& d : days) {
        FUZZ_CHECK(d.day >= 1 && d.day <= daysInMonth(year, month));
        FUZZ_CHECK(seen.insert(d.day).second);
        FUZZ_CHECK(d.minutes.size() == 3 && !entryWarning(trim(d.minutes), U""));
        FUZZ_CHECK(d.note.size() == 16);
        FUZZ_CHECK(d.line >= 2 && lines.insert(d.line).second);
        ++planned;
      }
    }
  }
  for (const LineMessage& r : reading.refusals) FUZZ_CHECK(r.line >= 2 && lines.insert(r.line).second);
  if (planned == 0) return 0;

  // Written into a fresh folder, every day goes in and check finds nothing.
  const fs::path first = freshFolder("first");
  std::string said;
  const int exit = imported(csv, first, said);
  if (exit != kExitOk) FUZZ_CHECK(exit == kExitFound && !reading.refusals.empty());
  const std::vector<Finding> findings = checkFolder(first);
  if (!findings.empty()) std::fprintf(stderr, "%s\n", findingLine(findings.front()).c_str());
  FUZZ_CHECK(findings.empty());

  // What export writes, import takes whole, and export writes it again unchanged.
  const std::string once = exported(first);
  const fs::path second = freshFolder("second");
  const int again = imported(once, second, said);
  if (again != kExitOk) std::fprintf(stderr, "%s\n", said.c_str());
  FUZZ_CHECK(again == kExitOk);
  FUZZ_CHECK(said.find("notice") == std::string::npos || !reading.notices.empty());
  const std::string twice = exported(second);
  FUZZ_CHECK(twice == once);
  // No more days come out than went in (blank days do not come out at all).
  const ImportReading back = readImportPlan(once);
  std::size_t backDays = 0;
  for (const auto& [year, months] : back.plan)
    for (const auto& [month, days] : months) backDays += days.size();
  FUZZ_CHECK(back.refusals.empty() && backDays <= planned);
  return 0;
}
