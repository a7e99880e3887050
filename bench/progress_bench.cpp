// The progress figures over a diary whose every day of 128 years is recorded:
// what 記録の推移 does when it opens, pages a year and follows a recording.
#include <benchmark/benchmark.h>

#include "full_diary.h"
#include "progress/progress.h"

namespace {

using nuvelo::bench::kFullFirstYear;
using nuvelo::bench::kFullLastYear;
constexpr double kRate = 3000;

const nuvelo::bench::FullDiary& diary() {
  static const nuvelo::bench::FullDiary d("progress-bench");
  return d;
}

const nuvelo::Date kToday = *nuvelo::Date::fromYmd(kFullLastYear, 12, 31);
const nuvelo::Goal kGoal{999999999, *nuvelo::Date::fromYmd(2000, 1, 1), nuvelo::Date::fromYmd(kFullLastYear, 12, 31)};

// Opening: read every year, compute every figure.
void BM_Progress128FullYears(benchmark::State& state) {
  for (auto _ : state) {
    const auto history = nuvelo::loadLedgerHistory(diary().folder(), kFullFirstYear, kFullLastYear);
    const auto figures = nuvelo::computeProgress(history, kRate, kToday, kGoal, std::nullopt);
    benchmark::DoNotOptimize(figures.total.minutes);
  }
}
BENCHMARK(BM_Progress128FullYears)->Unit(benchmark::kMillisecond);

// The two halves alone; the second is also what paging a year costs.
void BM_Load128FullYears(benchmark::State& state) {
  for (auto _ : state) {
    const auto history = nuvelo::loadLedgerHistory(diary().folder(), kFullFirstYear, kFullLastYear);
    benchmark::DoNotOptimize(history.minutes(kToday));
  }
}
BENCHMARK(BM_Load128FullYears)->Unit(benchmark::kMillisecond);

void BM_Compute128FullYears(benchmark::State& state) {
  const auto history = nuvelo::loadLedgerHistory(diary().folder(), kFullFirstYear, kFullLastYear);
  int year = 2000;
  for (auto _ : state) {
    year = year == 2000 ? 2001 : 2000;
    const auto figures = nuvelo::computeProgress(history, kRate, kToday, kGoal, year);
    benchmark::DoNotOptimize(figures.total.minutes);
  }
}
BENCHMARK(BM_Compute128FullYears)->Unit(benchmark::kMillisecond);

// After a recording: the one year file read again, every figure computed again.
void BM_ReloadOneYearAndCompute(benchmark::State& state) {
  auto history = nuvelo::loadLedgerHistory(diary().folder(), kFullFirstYear, kFullLastYear);
  for (auto _ : state) {
    nuvelo::reloadLedgerYear(history, diary().folder(), 2000);
    const auto figures = nuvelo::computeProgress(history, kRate, kToday, kGoal, 2000);
    benchmark::DoNotOptimize(figures.total.minutes);
  }
}
BENCHMARK(BM_ReloadOneYearAndCompute)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
