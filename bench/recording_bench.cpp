// One whole recording of a day: the press, the line rebuilt, the month totals,
// and the save of the month into a year file that already holds all twelve months.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <string>

#include "diary/day_entry.h"
#include "diary/diary.h"
#include "diary/month_page.h"
#include "support/recorded_messages.h"
#include "text/text.h"

namespace {

using namespace nuvelo;

// The dialog as a user fills it: minutes and a note through the entry checks.
class TypingWindows : public DiaryWindows {
 public:
  std::optional<DayEntry> askDayEntry(const EntryForm&, Messages& messages) override {
    minutes_ = minutes_ == U"120" ? U"45" : U"120";  // a real change at every press
    return checkDayEntry(minutes_, U"朝の唱題できた", messages);
  }
  SettingsResult askSettings(Diary&) override { return SettingsResult::Cancelled; }
  void showAbout(Diary&) override {}
  void closeMainWindow() override {}

 private:
  std::u32string minutes_ = U"45";
};

void BM_RecordOneDay(benchmark::State& st) {
  const auto folder = std::filesystem::temp_directory_path() / ("nuvelo-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "REDOZAV");

  RecordedMessages messages;
  TypingWindows shell;
  Diary diary(messages, shell);
  diary.state.folder = folder;
  diary.state.rate = 3000;
  // Fill the whole year first, so the save has to find December behind eleven months.
  for (int m = 1; m <= 12; ++m) {
    diary.state.yearMonth = YearMonth(1998, m);
    rebuildMonthPage(diary);
    for (int d = 1; d <= diary.state.yearMonth->days(); ++d) pressDay(diary, d);
  }
  messages.entries.clear();

  for (auto _ : st) {
    pressDay(diary, 15);
    benchmark::DoNotOptimize(diary.page.totalRepetitions);
    messages.entries.clear();
  }
  st.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(folder / "REDOZAV" / "1998.pelrin"));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RecordOneDay)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
