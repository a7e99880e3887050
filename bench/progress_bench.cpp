// The progress figures over a diary whose every day of 128 years is recorded.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "calendar/calendar_math.h"
#include "ledger/ledger_file.h"
#include "progress/progress.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFirstYear = nuvelo::kFirstDiaryYear;
constexpr int kLastYear = kFirstYear + 127;  // the diary's years once they reach 2099
constexpr double kRate = 3000;

class FullDiary {
 public:
  FullDiary() {
    folder_ = fs::temp_directory_path() / ("nuvelo-progress-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(nuvelo::ledgerFolder(folder_));
    for (int y = kFirstYear; y <= kLastYear; ++y) {
      std::string bytes;
      // Months in the order a diary kept from April on would have saved them.
      for (int i = 0; i < 12; ++i) {
        const int m = (i + 3) % 12 + 1;
        for (int d = 1; d <= nuvelo::daysInMonth(y, m); ++d) {
          nuvelo::DayRecord r = nuvelo::DayRecord::blank();
          r.Month = nuvelo::zeroPadded(m, 2);
          r.Minutes = nuvelo::decimalText((y * 7 + m * 31 + d * 13) % 7 == 0 ? 0 : (d * 17) % 180);
          r.Note = U"今日も一日唱題できました";
          bytes += nuvelo::encodeRecord(r);
        }
      }
      std::ofstream(nuvelo::ledgerFilePath(folder_, std::to_string(y)), std::ios::binary) << bytes;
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

const FullDiary& diary() {
  static const FullDiary d;
  return d;
}

const nuvelo::Date kToday = *nuvelo::Date::fromYmd(kLastYear, 12, 31);
const nuvelo::Goal kGoal{999999999, *nuvelo::Date::fromYmd(2000, 1, 1), nuvelo::Date::fromYmd(kLastYear, 12, 31)};

// What the window and the command line do: read every year, compute every figure.
void BM_Progress128FullYears(benchmark::State& state) {
  for (auto _ : state) {
    const auto history = nuvelo::loadLedgerHistory(diary().folder(), kFirstYear, kLastYear);
    const auto figures = nuvelo::computeProgress(history, kRate, kToday, kGoal, std::nullopt);
    benchmark::DoNotOptimize(figures.total.minutes);
  }
}
BENCHMARK(BM_Progress128FullYears)->Unit(benchmark::kMillisecond);

// The two halves alone.
void BM_Load128FullYears(benchmark::State& state) {
  for (auto _ : state) {
    const auto history = nuvelo::loadLedgerHistory(diary().folder(), kFirstYear, kLastYear);
    benchmark::DoNotOptimize(history.minutes(kToday));
  }
}
BENCHMARK(BM_Load128FullYears)->Unit(benchmark::kMillisecond);

void BM_Compute128FullYears(benchmark::State& state) {
  const auto history = nuvelo::loadLedgerHistory(diary().folder(), kFirstYear, kLastYear);
  for (auto _ : state) {
    const auto figures = nuvelo::computeProgress(history, kRate, kToday, kGoal, std::nullopt);
    benchmark::DoNotOptimize(figures.total.minutes);
  }
}
BENCHMARK(BM_Compute128FullYears)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
