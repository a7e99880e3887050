// The value of a text: the minutes fields of a ledger's records as the month
// page, the progress figures and 累計 read them, and the rate.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "text/text.h"

namespace {

// Minutes fields as the entry dialog writes them, and an empty day.
const std::vector<std::u32string> kMinutes = {U"  5", U" 42", U"120", U"   ", U"999", U" 60", U"  0", U"180"};

void BM_IntegerValueOfMinutes(benchmark::State& state) {
  std::int64_t sum = 0;
  for (auto _ : state)
    for (const std::u32string& m : kMinutes) sum += nuvelo::integerValueOf(m);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kMinutes.size()));
}
BENCHMARK(BM_IntegerValueOfMinutes);

void BM_ValueOfRate(benchmark::State& state) {
  const std::u32string rate = U"3000";
  for (auto _ : state) benchmark::DoNotOptimize(nuvelo::valueOf(rate));
}
BENCHMARK(BM_ValueOfRate);

}  // namespace

BENCHMARK_MAIN();
