// The note search over a diary whose every day of 128 years has a note: the
// first read, then each keystroke's query, which must answer in under 20 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "calendar/calendar_math.h"
#include "ledger/ledger_file.h"
#include "search/note_search.h"
#include "text/text.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFirstYear = nuvelo::kFirstDiaryYear;
constexpr int kLastYear = nuvelo::kLastDiaryYear;  // 128 years, 46,752 days
constexpr double kRate = 3000;

// Notes of every kind the folding meets: kanji and kana, half-width katakana, full-width letters.
const std::array<std::u32string, 6> kNotes = {U"今日も一日唱題できました", U"朝の唱題会に参加",
                                              U"ｶﾅﾀﾞの友人と唱題",         U"ＮＨＫの番組を見た",
                                              U"座談会で体験を話す",       U"ﾊﾟﾝを焼いてから唱題"};

class FullDiary {
 public:
  FullDiary() {
    folder_ = fs::temp_directory_path() / ("nuvelo-search-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(nuvelo::ledgerFolder(folder_));
    for (int y = kFirstYear; y <= kLastYear; ++y) {
      std::string bytes;
      for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= nuvelo::daysInMonth(y, m); ++d) {
          nuvelo::DayRecord r = nuvelo::DayRecord::blank();
          r.Month = nuvelo::zeroPadded(m, 2);
          r.Minutes = nuvelo::decimalText((d * 17) % 180);
          r.Note = kNotes[static_cast<std::size_t>(y + m * 7 + d) % kNotes.size()];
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

// Opening the window: every year read, every note decoded and folded.
void BM_SearchFirstRead(benchmark::State& state) {
  for (auto _ : state) {
    const nuvelo::NoteSearch search = nuvelo::NoteSearch::load(diary().folder());
    benchmark::DoNotOptimize(search.notedDays());
  }
}
BENCHMARK(BM_SearchFirstRead)->Unit(benchmark::kMillisecond);

// The queries as a user types them, one keystroke each, from rare to matching every day.
const std::array<std::u32string, 10> kKeystrokes = {U"ｶ",   U"ｶﾅ", U"ｶﾅﾀﾞ", U"n",  U"nh",
                                                    U"nhk", U"唱", U"唱題", U"の", U"見当たらない"};

void BM_SearchKeystroke(benchmark::State& state) {
  static const nuvelo::NoteSearch search = nuvelo::NoteSearch::load(diary().folder());
  const std::u32string& query = kKeystrokes[static_cast<std::size_t>(state.range(0))];
  std::size_t found = 0;
  for (auto _ : state) {
    const auto days = search.find(query, kRate);
    found = days.size();
    benchmark::DoNotOptimize(days.data());
  }
  state.SetLabel(nuvelo::toUtf8(query) + ": " + std::to_string(found) + " days");
}
BENCHMARK(BM_SearchKeystroke)->DenseRange(0, static_cast<int>(kKeystrokes.size()) - 1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
