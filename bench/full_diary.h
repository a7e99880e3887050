#pragma once
// The largest diary there can be: every day of the diary's 128 years (1972 to
// 2099, 46,752 records, 1.7 MB) recorded with minutes and a note, in a folder
// of its own that goes when the fixture does. Each year file holds its months
// in the order a diary kept from April on saves them, so a month's load scans
// as it would in use.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "calendar/calendar_math.h"
#include "ledger/ledger_file.h"
#include "ledger/settings_file.h"
#include "platform/atomic_file.h"
#include "text/field.h"
#include "text/text.h"

namespace nuvelo::bench {

inline constexpr int kFullFirstYear = kFirstDiaryYear;
inline constexpr int kFullLastYear = kLastDiaryYear;

class FullDiary {
 public:
  explicit FullDiary(const std::string& name) {
    folder_ = std::filesystem::temp_directory_path() / ("nuvelo-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(ledgerFolder(folder_));
    writeSetting(folder_, "RIZUMU", U"3000");
    writeSetting(folder_, "NOWYM", U"209912");
    for (int y = kFullFirstYear; y <= kFullLastYear; ++y) {
      std::string bytes;
      for (int i = 0; i < 12; ++i) {
        const int m = (i + 3) % 12 + 1;
        for (int d = 1; d <= daysInMonth(y, m); ++d) {
          bytes += encodeRecord(record(y, m, d));
          ++records_;
        }
      }
      replaceFileAtomically(ledgerFilePath(folder_, std::to_string(y)), bytes);
    }
  }
  ~FullDiary() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  FullDiary(const FullDiary&) = delete;
  FullDiary& operator=(const FullDiary&) = delete;

  const std::filesystem::path& folder() const { return folder_; }
  std::int64_t records() const { return records_; }

  // One day as the entry dialog stores it: minutes right-aligned in 3 (now and
  // then blank, the note alone recorded), the note filled with full-width spaces.
  static DayRecord record(int y, int m, int d) {
    DayRecord r;
    r.Month = zeroPadded(m, 2);
    const int n = (y * 7 + m * 31 + d * 13) % 211;
    r.Minutes = n % 23 == 0 ? std::u32string(U"   ") : rightAligned(decimalText(n % 180 + 1), 3);
    r.Note = fullWidthFilled(d % 3 == 0 ? U"朝の唱題" : U"今日も一日唱題できました", 16);
    return r;
  }

 private:
  std::filesystem::path folder_;
  std::int64_t records_ = 0;
};

}  // namespace nuvelo::bench
