// nuvelo-ledger export over the diary's whole calendar: 61 full years
// (1972-2032), every day recorded with minutes and a note.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include "calendar/calendar_math.h"
#include "cli/ledger_tool.h"
#include "ledger/ledger_file.h"
#include "ledger/settings_file.h"
#include "platform/atomic_file.h"
#include "text/text.h"

namespace {

namespace fs = std::filesystem;
using namespace nuvelo;

class FullCalendar {
 public:
  FullCalendar() {
    folder_ = fs::temp_directory_path() / ("nuvelo-export-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "REDOZAV");
    writeSetting(folder_, "RIZUMU", U"3000");
    writeSetting(folder_, "NOWYM", U"199812");
    const std::u32string note = fullNote(U"今日も大勝利");
    for (int y = 1972; y <= 2032; ++y) {
      std::string bytes;
      for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= daysInMonth(y, m); ++d) {
          DayRecord r = DayRecord::blank();
          r.Month = zeroPadded(m, 2);
          r.Minutes = rightChars(U"   " + decimalText((d * 37 + m) % 1000), 3);
          r.Note = note;
          bytes += encodeRecord(r);
          ++days_;
        }
      }
      replaceFileAtomically(folder_ / "REDOZAV" / (std::to_string(y) + ".pelrin"), bytes);
    }
  }
  ~FullCalendar() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  const fs::path& folder() const { return folder_; }
  std::size_t days() const { return days_; }

 private:
  static std::u32string fullNote(std::u32string n) {
    n.resize(16, kFullSpace);
    return n;
  }
  fs::path folder_;
  std::size_t days_ = 0;
};

const FullCalendar& calendar() {
  static const FullCalendar c;
  return c;
}

void exportAll(benchmark::State& state, ledger_tool::ExportFormat format) {
  ledger_tool::ExportOptions options;
  options.folder = calendar().folder();
  options.format = format;
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::ostringstream out, err;
    const int rc = ledger_tool::runExport(options, out, err);
    if (rc != 0) state.SkipWithError("export failed");
    const std::string text = out.str();
    bytes = text.size();
    // Every day is recorded: one line each (plus the CSV header).
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    if (lines != calendar().days() + (format == ledger_tool::ExportFormat::Csv ? 1 : 0))
      state.SkipWithError("export lost days");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["days"] = static_cast<double>(calendar().days());
}

void BM_ExportCsv61Years(benchmark::State& state) { exportAll(state, ledger_tool::ExportFormat::Csv); }
void BM_ExportJson61Years(benchmark::State& state) { exportAll(state, ledger_tool::ExportFormat::Json); }

BENCHMARK(BM_ExportCsv61Years)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportJson61Years)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
