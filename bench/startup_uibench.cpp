// Start-up to the first painted main window, the diary against a bare Qt window
// of the same size, each a fresh process; and the peak memory (max RSS) of each.
// The probes (startup.cmake) lie beside this program. Runs offscreen unless
// QT_QPA_PLATFORM says otherwise.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "ledger/ledger_file.h"
#include "ledger/settings_file.h"

namespace fs = std::filesystem;

namespace {

struct Run {
  double seconds;  // fork to first paint
  long maxRssKiB;
};

// A diary folder of December 1998 with a few recorded days.
const fs::path& diaryFolder() {
  static const fs::path folder = [] {
    fs::path f = fs::temp_directory_path() / ("nuvelo-startup-bench-" + std::to_string(::getpid()));
    fs::create_directories(f / "REDOZAV");
    nuvelo::writeSetting(f, "NAME", U"見本");
    nuvelo::writeSetting(f, "BIRTH", U"2001/01/01");
    nuvelo::writeSetting(f, "RIZUMU", U"3000");
    nuvelo::writeSetting(f, "NOWYM", U"199812");
    std::ofstream ledger(f / "REDOZAV" / "1998.pelrin", std::ios::binary);
    for (int d = 1; d <= 31; ++d) {
      nuvelo::DayRecord r = nuvelo::DayRecord::blank();
      r.Month = U"12";
      if (d % 3 == 0) {
        r.Minutes = U" 60";
        r.Note = U"朝の唱題";
      }
      ledger << nuvelo::encodeRecord(r);
    }
    return f;
  }();
  return folder;
}

fs::path probe(const char* name) { return fs::read_symlink("/proc/self/exe").parent_path() / name; }

Run launch(const fs::path& program) {
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("pipe");
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    if (::chdir(diaryFolder().c_str()) != 0) ::_exit(126);
    ::setenv("NUVELO_PROBE_FD", std::to_string(fds[1]).c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  char byte = 0;
  const bool painted = ::read(fds[0], &byte, 1) == 1;
  const auto painted_at = std::chrono::steady_clock::now();
  ::close(fds[0]);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  if (!painted || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("probe failed: " + program.string());
  return {std::chrono::duration<double>(painted_at - start).count(), usage.ru_maxrss};
}

void measure(benchmark::State& state, const char* name) {
  const fs::path program = probe(name);
  double rss = 0;
  for (auto _ : state) {
    try {
      const Run r = launch(program);
      state.SetIterationTime(r.seconds);
      rss += static_cast<double>(r.maxRssKiB);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
  }
  state.counters["maxrss_KiB"] = benchmark::Counter(rss, benchmark::Counter::kAvgIterations);
}

void BM_StartupBareWindow(benchmark::State& state) { measure(state, "startup_probe_bare"); }
void BM_StartupNuvelo(benchmark::State& state) { measure(state, "startup_probe_nuvelo"); }

// Both in turn within one iteration, so the ratios compare runs under the same load.
void BM_StartupRatio(benchmark::State& state) {
  const fs::path bare = probe("startup_probe_bare");
  const fs::path diary = probe("startup_probe_nuvelo");
  double timeRatio = 0, rssRatio = 0;
  for (auto _ : state) {
    try {
      const Run b = launch(bare);
      const Run d = launch(diary);
      state.SetIterationTime(d.seconds);
      timeRatio += d.seconds / b.seconds;
      rssRatio += static_cast<double>(d.maxRssKiB) / static_cast<double>(b.maxRssKiB);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
  }
  state.counters["time_ratio"] = benchmark::Counter(timeRatio, benchmark::Counter::kAvgIterations);
  state.counters["rss_ratio"] = benchmark::Counter(rssRatio, benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_StartupBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupNuvelo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(diaryFolder(), ec);
  return 0;
}
