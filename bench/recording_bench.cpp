// One whole recording of a day: the press, the line rebuilt, the month totals,
// and the save of the month into a year file that already holds all twelve months.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <string>

#include "common/text.h"
#include "ledger/diary.h"
#include "ledger/month_page.h"
#include "recording/day_press.h"
#include "recording/entry_check.h"

namespace {

using namespace nuvelo;

// The dialog as a user fills it: minutes and a note through the entry checks.
class TypingShell : public Shell {
 public:
  void showEntryDialog(Diary& d) override {
    minutes_ = minutes_ == U"120" ? U"45" : U"120";  // a real change at every press
    enterDay(d.state, d.messages, minutes_, U"朝の唱題できた");
  }
  void showSettingsDialog(Diary&) override {}
  void showAboutDialog(Diary&) override {}
  void closeMainWindow() override {}

 private:
  std::u32string minutes_ = U"45";
};

void BM_RecordOneDay(benchmark::State& st) {
  const auto folder = std::filesystem::temp_directory_path() / ("nuvelo-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "REDOZAV");

  RecordedMessages messages;
  TypingShell shell;
  Diary diary(messages, shell);
  diary.state.AppFolder = folder;
  diary.state.Rhythm = U"3000";
  // Fill the whole year first, so the save has to find December behind eleven months.
  for (int m = 1; m <= 12; ++m) {
    diary.state.CurrentYearMonth = U"1998" + zeroPadded(m, 2);
    GetDB_SET(diary, 2);
    for (int d = 1; d <= diary.state.DaysInMonth; ++d) lblDay_MouseDown(diary, d);
  }
  messages.entries.clear();

  for (auto _ : st) {
    lblDay_MouseDown(diary, 15);
    benchmark::DoNotOptimize(diary.page.totalRepetitions);
    messages.entries.clear();
  }
  st.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(folder / "REDOZAV" / "1998.pelrin"));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RecordOneDay)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
