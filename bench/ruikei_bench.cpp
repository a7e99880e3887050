// 累計 over a diary with every year of its calendar (1972 to 2099) fully recorded.
#include <benchmark/benchmark.h>

#include <string>

#include "diary/cumulative_totals.h"
#include "full_diary.h"

namespace {

void BM_LedgerMinuteTotalEveryYearFull(benchmark::State& state) {
  static const nuvelo::bench::FullDiary diary("ruikei-bench");
  for (auto _ : state) benchmark::DoNotOptimize(nuvelo::ledgerMinuteTotal(diary.folder()));
  state.SetItemsProcessed(state.iterations() * diary.records());  // records read per run
}
BENCHMARK(BM_LedgerMinuteTotalEveryYearFull)->Unit(benchmark::kMicrosecond);

// The in-memory part alone: one full leap year's bytes.
void BM_YearMinuteTotalLeapYear(benchmark::State& state) {
  std::string bytes;
  for (int m = 1; m <= 12; ++m)
    for (int d = 1; d <= nuvelo::daysInMonth(2000, m); ++d)
      bytes += nuvelo::encodeRecord(nuvelo::bench::FullDiary::record(2000, m, d));
  for (auto _ : state) benchmark::DoNotOptimize(nuvelo::yearMinuteTotal(bytes, 2000));
}
BENCHMARK(BM_YearMinuteTotalLeapYear)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
