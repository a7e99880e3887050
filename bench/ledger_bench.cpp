// Year ledger costs on a full leap-year file (366 records): one month loaded and
// saved by the diary on a real folder, the same two steps in memory only,
// and the whole month page build that a month step triggers.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "calendar/calendar_math.h"
#include "diary/diary.h"
#include "diary/month_page.h"
#include "diary/month_store.h"
#include "ledger/ledger_file.h"
#include "platform/atomic_file.h"
#include "report/messages.h"
#include "support/recorded_messages.h"
#include "text/field.h"

namespace {
namespace fs = std::filesystem;
using namespace nuvelo;

class NoDialogs : public DiaryWindows {
 public:
  std::optional<DayEntry> askDayEntry(const EntryForm&, Messages&) override { return std::nullopt; }
  SettingsResult askSettings(Diary&) override { return SettingsResult::Cancelled; }
  void showAbout(Diary&) override {}
  void closeMainWindow() override {}
};

DayRecord dayRecord(int m, int d) {
  DayRecord r;
  r.Month = zeroPadded(m, 2);
  r.Minutes = d % 7 == 0 ? std::u32string(U"   ") : rightAligned(decimalText((m * 31 + d * 7) % 200), 3);
  r.Note = fullWidthFilled(d % 3 == 0 ? U"" : U"今日も唱題できました", 16);
  return r;
}

DayRecords month(int y, int m) {
  DayRecords out;
  for (int d = 1; d <= daysInMonth(y, m); ++d) out.push_back(dayRecord(m, d));
  return out;
}

// Every month of 2000, December last so that its block ends at record 366.
std::string fullYear() {
  std::string out;
  for (int m = 1; m <= 12; ++m)
    for (const DayRecord& r : month(2000, m)) out += encodeRecord(r);
  return out;
}

struct Folder {
  Folder() {
    static std::atomic<int> n{0};
    path = fs::temp_directory_path() / ("nuvelo-bench-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::create_directories(path / "REDOZAV");
    replaceFileAtomically(path / "REDOZAV" / "2000.pelrin", fullYear());
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

struct Setup {
  explicit Setup(int m) : diary(messages, shell) {
    diary.state.folder = folder.path;
    diary.state.yearMonth = YearMonth(2000, m);
    diary.state.rate = 3000;
  }
  Folder folder;
  RecordedMessages messages;
  NoDialogs shell;
  Diary diary;
};

void BM_LoadMonthFromLedger(benchmark::State& st) {
  Setup s(12);
  for (auto _ : st) {
    DayRecords recs = loadMonthFromLedger(s.diary);
    benchmark::DoNotOptimize(recs.data());
  }
  if (!s.messages.entries.empty()) st.SkipWithError("the load reported a failure");
}
BENCHMARK(BM_LoadMonthFromLedger);

// Includes the temporary file, fsync and rename of every save.
void BM_SaveMonthToLedger(benchmark::State& st) {
  Setup s(12);
  rebuildMonthPage(s.diary);  // the days a save writes
  for (auto _ : st) {
    std::optional<DayRecords> recs = saveMonthToLedger(s.diary);
    benchmark::DoNotOptimize(recs);
  }
  if (!s.messages.entries.empty()) st.SkipWithError("the save reported a failure");
}
BENCHMARK(BM_SaveMonthToLedger)->Unit(benchmark::kMicrosecond);

void BM_loadMonth(benchmark::State& st) {
  const std::string file = fullYear();
  DayRecords recs(31);
  for (auto _ : st) {
    loadMonth(file, U"12", 366, recs);
    benchmark::DoNotOptimize(recs.data());
  }
}
BENCHMARK(BM_loadMonth);

void BM_saveMonth(benchmark::State& st) {
  const std::string file = fullYear();
  const DayRecords dec = month(2000, 12);
  for (auto _ : st) {
    SaveResult r = saveMonth(file, U"12", 366, dec);
    benchmark::DoNotOptimize(r.bytes.data());
  }
}
BENCHMARK(BM_saveMonth);

// The page build of a month step: the day count, the month's load, the
// special-day lookups, 31 days and the two totals.
void BM_RebuildMonthPage(benchmark::State& st) {
  Setup s(12);
  for (auto _ : st) {
    rebuildMonthPage(s.diary);
    benchmark::DoNotOptimize(s.diary.page.days.data());
  }
  if (!s.messages.entries.empty()) st.SkipWithError("the page build reported a failure");
}
BENCHMARK(BM_RebuildMonthPage);

}  // namespace

BENCHMARK_MAIN();
