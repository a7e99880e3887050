// The note search over a diary whose every day of 128 years has a note: the
// first read, then each keystroke's query, which must answer in under 20 ms.
#include <benchmark/benchmark.h>

#include "noted_diary.h"
#include "search/note_search.h"

namespace {

using nuvelo::bench::kKeystrokes;
using nuvelo::bench::notedDiary;

// Opening the window: every year read, every note decoded and folded.
void BM_SearchFirstRead(benchmark::State& state) {
  for (auto _ : state) {
    const nuvelo::NoteSearch search = nuvelo::NoteSearch::load(notedDiary().folder());
    benchmark::DoNotOptimize(search.notedDays());
  }
}
BENCHMARK(BM_SearchFirstRead)->Unit(benchmark::kMillisecond);

void BM_SearchKeystroke(benchmark::State& state) {
  static const nuvelo::NoteSearch search = nuvelo::NoteSearch::load(notedDiary().folder());
  const std::u32string& query = kKeystrokes[static_cast<std::size_t>(state.range(0))];
  std::size_t found = 0;
  for (auto _ : state) {
    const auto days = search.find(query, nuvelo::bench::kRate);
    found = days.size();
    benchmark::DoNotOptimize(days.data());
  }
  state.SetLabel(nuvelo::toUtf8(query) + ": " + std::to_string(found) + " days");
}
BENCHMARK(BM_SearchKeystroke)->DenseRange(0, static_cast<int>(kKeystrokes.size()) - 1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
