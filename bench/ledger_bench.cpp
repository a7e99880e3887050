// Year ledger costs on a full leap-year file (366 records): one month loaded and
// saved through ReadSaveDB on a real folder, the same two steps in memory only,
// and the whole month page build that a month step triggers.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "common/atomic_file.h"
#include "common/messages.h"
#include "common/to_upper.h"
#include "ledger/calendar_math.h"
#include "ledger/diary.h"
#include "ledger/ledger_file.h"
#include "ledger/month_page.h"
#include "ledger/read_save_db.h"

namespace {
namespace fs = std::filesystem;
using namespace nuvelo;

class NoDialogs : public Shell {
 public:
  void showEntryDialog(Diary&) override {}
  void showSettingsDialog(Diary&) override {}
  void showAboutDialog(Diary&) override {}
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
    diary.state.AppFolder = folder.path;
    diary.state.CurrentYearMonth = U"2000" + zeroPadded(m, 2);
    diary.state.Rhythm = U"3000";
    diary.state.DaysInMonth = static_cast<std::int16_t>(daysInMonth(2000, m));
  }
  Folder folder;
  RecordedMessages messages;
  NoDialogs shell;
  Diary diary;
};

void BM_ReadSaveDB_Load(benchmark::State& st) {
  Setup s(12);
  DayRecords recs(31);
  for (auto _ : st) {
    ReadSaveDB(s.diary, 0, recs);
    benchmark::DoNotOptimize(recs.data());
  }
  if (!s.messages.entries.empty()) st.SkipWithError("ReadSaveDB reported a failure");
}
BENCHMARK(BM_ReadSaveDB_Load);

// Includes the temporary file, fsync and rename of every save.
void BM_ReadSaveDB_Save(benchmark::State& st) {
  Setup s(12);
  GetDB_SET(s.diary, 2);  // the day lines a save reads back
  DayRecords recs;
  for (auto _ : st) {
    ReadSaveDB(s.diary, 1, recs);
    benchmark::DoNotOptimize(recs.data());
  }
  if (!s.messages.entries.empty()) st.SkipWithError("ReadSaveDB reported a failure");
}
BENCHMARK(BM_ReadSaveDB_Save)->Unit(benchmark::kMicrosecond);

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

// The page build of a month step: Days_SET, ReadSaveDB load, the special-day
// lookups, 31 day lines and the two totals.
void BM_GetDB_SET_mode2(benchmark::State& st) {
  Setup s(12);
  for (auto _ : st) {
    GetDB_SET(s.diary, 2);
    benchmark::DoNotOptimize(s.diary.page.lines.data());
  }
  if (!s.messages.entries.empty()) st.SkipWithError("the page build reported a failure");
}
BENCHMARK(BM_GetDB_SET_mode2);

}  // namespace

BENCHMARK_MAIN();
