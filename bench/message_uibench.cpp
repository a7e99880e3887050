// The first message box of a run (an encouragement after the first recording,
// 累計) against the next one: each iteration is a fresh process that starts
// the diary as the program does, waits for its window to be painted and the
// moment after, then opens two boxes, each closed as soon as it shows. The
// icon theme is searched only on a desktop platform (xcb under Xvfb will do);
// offscreen has none.

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/qt_windows.h"
#include "app/startup.h"
#include "support/settings_fixture.h"
#include "widgets/widgets.h"

namespace fs = std::filesystem;

namespace {

struct Boxes {
  double first = 0, second = 0;  // seconds, from the call until the box is closed
};

// Runs in the child: Qt is never started in the benchmark's own process.
[[noreturn]] void openTwoBoxes(int fd, const fs::path& folder) {
  if (::chdir(folder.c_str()) != 0) ::_exit(126);
  int qtArgc = 1;
  char name[] = "message_uibench";
  char* argv[] = {name, nullptr};
  QApplication app(qtArgc, argv);
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (QWidget* box = QApplication::activeModalWidget()) box->close();
  });
  closer.start(0);
  nuvelo::ui::QtMessages messages;
  nuvelo::ui::QtWindows windows;
  nuvelo::Diary diary(messages, windows);
  const auto window = nuvelo::ui::startUp(diary, &windows, &messages);
  if (!window) ::_exit(2);
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
       std::chrono::steady_clock::now() < until;)
    QApplication::processEvents();  // shown, painted, and what follows the first paint
  Boxes b;
  for (double* d : {&b.first, &b.second}) {
    const auto start = std::chrono::steady_clock::now();
    messages.show(nuvelo::MessageKind::Information, U"よく頑張りました！");
    *d = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const bool written = ::write(fd, &b, sizeof b) == static_cast<ssize_t>(sizeof b);
  ::_exit(written ? 0 : 1);
}

void BM_FirstMessageBox(benchmark::State& state) {
  const fs::path folder = fs::temp_directory_path() / ("nuvelo-message-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  nuvelo::testing::writeSettingsFile(folder, {.name = U"見本", .rate = U"3000", .month = U"199812", .extra = {}});
  double second = 0;
  for (auto _ : state) {
    int fds[2];
    if (::pipe(fds) != 0) {
      state.SkipWithError("pipe");
      break;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      openTwoBoxes(fds[1], folder);
    }
    ::close(fds[1]);
    Boxes b;
    const bool read = ::read(fds[0], &b, sizeof b) == static_cast<ssize_t>(sizeof b);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the child did not show its boxes");
      break;
    }
    state.SetIterationTime(b.first);
    second += b.second;
  }
  state.counters["next_box_ms"] = benchmark::Counter(second * 1000, benchmark::Counter::kAvgIterations);
  std::error_code ec;
  fs::remove_all(folder, ec);
}
BENCHMARK(BM_FirstMessageBox)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
