#pragma once
// A diary folder whose every day of 1972-2099 (46,752 days) has minutes and a
// note, for the search benchmarks; made once a program and removed at its end.

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "calendar/calendar_math.h"
#include "ledger/ledger_file.h"
#include "text/text.h"

namespace nuvelo::bench {

namespace fs = std::filesystem;

inline constexpr int kFirstYear = kFirstDiaryYear;
inline constexpr int kLastYear = kLastDiaryYear;  // 128 years, 46,752 days
inline constexpr double kRate = 3000;

// Notes of every kind the folding meets: kanji and kana, half-width katakana, full-width letters.
inline const std::array<std::u32string, 6> kNotes = {U"今日も一日唱題できました", U"朝の唱題会に参加",
                                                     U"ｶﾅﾀﾞの友人と唱題",         U"ＮＨＫの番組を見た",
                                                     U"座談会で体験を話す",       U"ﾊﾟﾝを焼いてから唱題"};

class NotedDiary {
 public:
  NotedDiary() {
    folder_ = fs::temp_directory_path() / ("nuvelo-search-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(ledgerFolder(folder_));
    for (int y = kFirstYear; y <= kLastYear; ++y) {
      std::string bytes;
      for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= daysInMonth(y, m); ++d) {
          DayRecord r = DayRecord::blank();
          r.Month = zeroPadded(m, 2);
          r.Minutes = decimalText((d * 17) % 180);
          r.Note = kNotes[static_cast<std::size_t>(y + m * 7 + d) % kNotes.size()];
          bytes += encodeRecord(r);
        }
      }
      std::ofstream(ledgerFilePath(folder_, std::to_string(y)), std::ios::binary) << bytes;
    }
  }
  ~NotedDiary() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  const fs::path& folder() const { return folder_; }

 private:
  fs::path folder_;
};

inline const NotedDiary& notedDiary() {
  static const NotedDiary d;
  return d;
}

// The queries as a user types them, one keystroke each, from rare to matching every day.
inline const std::array<std::u32string, 10> kKeystrokes = {U"ｶ",   U"ｶﾅ", U"ｶﾅﾀﾞ", U"n",  U"nh",
                                                           U"nhk", U"唱", U"唱題", U"の", U"見当たらない"};

}  // namespace nuvelo::bench
