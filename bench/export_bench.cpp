// nuvelo-ledger export and import over the diary's whole calendar: 128 full
// years (1972-2099), every day recorded.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <sstream>
#include <string>

#include "cli/ledger_tool.h"
#include "full_diary.h"

namespace {

namespace fs = std::filesystem;
using namespace nuvelo;

const bench::FullDiary& diary() {
  static const bench::FullDiary d("export-bench");
  return d;
}

std::string exported(ledger_tool::ExportFormat format) {
  ledger_tool::ExportOptions options;
  options.folder = diary().folder();
  options.format = format;
  std::ostringstream out, err;
  return ledger_tool::runExport(options, out, err) == 0 ? out.str() : std::string();
}

void exportAll(benchmark::State& state, ledger_tool::ExportFormat format) {
  ledger_tool::ExportOptions options;
  options.folder = diary().folder();
  options.format = format;
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::ostringstream out, err;
    const int rc = ledger_tool::runExport(options, out, err);
    if (rc != 0) state.SkipWithError("export failed");
    const std::string text = out.str();
    bytes = text.size();
    // Every day is recorded: one line each (plus the CSV header).
    const auto lines = static_cast<std::int64_t>(std::count(text.begin(), text.end(), '\n'));
    if (lines != diary().records() + (format == ledger_tool::ExportFormat::Csv ? 1 : 0))
      state.SkipWithError("export lost days");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["days"] = static_cast<double>(diary().records());
}

void BM_ExportCsv128Years(benchmark::State& state) { exportAll(state, ledger_tool::ExportFormat::Csv); }
void BM_ExportJson128Years(benchmark::State& state) { exportAll(state, ledger_tool::ExportFormat::Json); }
BENCHMARK(BM_ExportCsv128Years)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportJson128Years)->Unit(benchmark::kMillisecond);

// The JSON lines alone, from days already read.
void BM_WriteJsonLines128Years(benchmark::State& state) {
  std::vector<ledger_tool::ExportedDay> days;
  for (int y = bench::kFullFirstYear; y <= bench::kFullLastYear; ++y) {
    const auto bytes = readWholeFile(ledgerFilePath(diary().folder(), std::to_string(y)));
    auto more = ledger_tool::recordedDays(bytes.value_or(""), y, U"3000", {});
    days.insert(days.end(), more.begin(), more.end());
  }
  for (auto _ : state) {
    std::ostringstream out;
    ledger_tool::writeJsonLines(out, days);
    benchmark::DoNotOptimize(out.str().size());
  }
}
BENCHMARK(BM_WriteJsonLines128Years)->Unit(benchmark::kMillisecond);

// The 46,752 lines of the CSV export into an empty folder: 128 year files
// written, each replaced crash-safely.
void BM_ImportCsv128YearsIntoEmptyFolder(benchmark::State& state) {
  const std::string csv = exported(ledger_tool::ExportFormat::Csv);
  static std::atomic<int> n{0};
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path folder =
        fs::temp_directory_path() / ("nuvelo-import-bench-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::create_directories(ledgerFolder(folder));
    writeSetting(folder, "RIZUMU", U"3000");
    ledger_tool::ImportOptions options;
    options.folder = folder;
    std::ostringstream out, err;
    state.ResumeTiming();
    if (ledger_tool::runImport(csv, "all.csv", options, out, err) != 0) state.SkipWithError("import failed");
    state.PauseTiming();
    std::error_code ec;
    fs::remove_all(folder, ec);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ImportCsv128YearsIntoEmptyFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
