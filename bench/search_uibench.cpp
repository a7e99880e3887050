// 検索 over the 128-year folder as the window does it: each keystroke's
// search, the list it fills and its drawing. Runs offscreen unless
// QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "noted_diary.h"
#include "search_window/search_window.h"
#include "support/fake_windows.h"
#include "support/recorded_messages.h"
#include "widgets/widgets.h"

namespace {

using nuvelo::bench::kKeystrokes;
using nuvelo::bench::notedDiary;

void BM_SearchWindowKeystroke(benchmark::State& state) {
  static nuvelo::RecordedMessages messages;
  static nuvelo::testing::FakeWindows windows;
  static nuvelo::Diary diary(messages, windows);
  static nuvelo::ui::SearchWindow* window = [] {
    diary.state.folder = notedDiary().folder();
    diary.state.rate = nuvelo::bench::kRate;
    auto* w = new nuvelo::ui::SearchWindow(diary);
    w->show();
    QApplication::processEvents();
    return w;
  }();
  const QString query = nuvelo::ui::toQString(kKeystrokes[static_cast<std::size_t>(state.range(0))]);
  for (auto _ : state) {
    window->box()->setText(query);
    window->search();
    window->repaint();
  }
  state.SetLabel(query.toStdString() + ": " + std::to_string(window->found().size()) + " days");
}
BENCHMARK(BM_SearchWindowKeystroke)
    ->DenseRange(0, static_cast<int>(kKeystrokes.size()) - 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
