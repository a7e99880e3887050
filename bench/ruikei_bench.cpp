// 累計 over a diary with every year of its calendar (1972 to 2099) fully recorded.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "calendar/calendar_math.h"
#include "diary/cumulative_totals.h"
#include "ledger/ledger_file.h"

namespace {

namespace fs = std::filesystem;

class FullDiary {
 public:
  FullDiary() {
    folder_ = fs::temp_directory_path() / ("nuvelo-ruikei-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "REDOZAV");
    for (int y = nuvelo::kFirstDiaryYear; y <= nuvelo::kLastDiaryYear; ++y) {
      std::string bytes;
      for (int d = 0; d < nuvelo::daysInYear(y); ++d) {
        nuvelo::DayRecord r = nuvelo::DayRecord::blank();
        r.Month = U"01";
        r.Minutes = nuvelo::decimalText(d % 1000);
        r.Note = U"今日も一日唱題できました";
        bytes += nuvelo::encodeRecord(r);
      }
      std::ofstream(folder_ / "REDOZAV" / (std::to_string(y) + ".pelrin"), std::ios::binary) << bytes;
    }
  }
  ~FullDiary() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  const fs::path& folder() const { return folder_; }

 private:
  fs::path folder_;
};

std::int64_t recordsOfTheCalendar() {
  std::int64_t n = 0;
  for (int y = nuvelo::kFirstDiaryYear; y <= nuvelo::kLastDiaryYear; ++y) n += nuvelo::daysInYear(y);
  return n;
}

void BM_LedgerMinuteTotalEveryYearFull(benchmark::State& state) {
  static const FullDiary diary;
  for (auto _ : state) benchmark::DoNotOptimize(nuvelo::ledgerMinuteTotal(diary.folder()));
  state.SetItemsProcessed(state.iterations() * recordsOfTheCalendar());  // records read per run
}
BENCHMARK(BM_LedgerMinuteTotalEveryYearFull)->Unit(benchmark::kMicrosecond);

// The in-memory part alone: one full leap year's bytes.
void BM_YearMinuteTotalLeapYear(benchmark::State& state) {
  std::string bytes;
  for (int d = 0; d < 366; ++d) {
    nuvelo::DayRecord r = nuvelo::DayRecord::blank();
    r.Minutes = nuvelo::decimalText(d % 1000);
    bytes += nuvelo::encodeRecord(r);
  }
  for (auto _ : state) benchmark::DoNotOptimize(nuvelo::yearMinuteTotal(bytes, 2000));
}
BENCHMARK(BM_YearMinuteTotalLeapYear)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
