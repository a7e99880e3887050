// 記録の推移 over a diary whose every day of 128 years is recorded: opening
// the window, paging a year, and following a recording, each until painted.

#include <benchmark/benchmark.h>

#include <QApplication>

#include "full_diary.h"
#include "progress_window/progress_window.h"
#include "support/fake_windows.h"
#include "support/recorded_messages.h"

namespace {

using namespace nuvelo;

struct Setup {
  Setup() : diary(messages, windows) {
    diary.state.folder = full.folder();
    diary.state.rate = 3000;
    diary.state.yearMonth = YearMonth(2099, 12);
    diary.today = [] { return *Date::fromYmd(bench::kFullLastYear, 12, 31); };
  }
  bench::FullDiary full{"progress-uibench"};
  RecordedMessages messages;
  testing::FakeWindows windows;
  Diary diary;
};

Setup& setup() {
  static Setup s;
  return s;
}

void BM_OpenProgressWindow(benchmark::State& state) {
  for (auto _ : state) {
    ui::ProgressWindow w(setup().diary);
    w.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(w.figures().total.minutes);
  }
}
BENCHMARK(BM_OpenProgressWindow)->Unit(benchmark::kMillisecond);

void BM_PageAYear(benchmark::State& state) {
  ui::ProgressWindow w(setup().diary);
  w.show();
  QApplication::processEvents();
  for (auto _ : state) {
    w.setYear(w.year() == 2000 ? 2001 : 2000);
    QApplication::processEvents();
  }
}
BENCHMARK(BM_PageAYear)->Unit(benchmark::kMillisecond);

void BM_FollowARecording(benchmark::State& state) {
  ui::ProgressWindow w(setup().diary);
  w.show();
  QApplication::processEvents();
  for (auto _ : state) {
    w.reloadYear(2099);
    QApplication::processEvents();
  }
}
BENCHMARK(BM_FollowARecording)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
