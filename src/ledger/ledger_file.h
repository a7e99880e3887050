#pragma once
// Year ledger files REDOZAV/YYYY.pelrin: a plain run of 37-byte Shift_JIS
// records (month 2, minutes 3, note 32 bytes), one month block of DaysInMonth
// records for each month saved, blocks in the order of their first save.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/calendar_math.h"
#include "platform/file_error.h"
#include "text/text.h"

namespace nuvelo {

class FolderLock;

inline constexpr std::size_t kRecordBytes = 37;
inline constexpr char kLedgerFolder[] = "REDOZAV";
inline constexpr char kLedgerExtension[] = ".pelrin";

// The most a year file can hold and still be one: the records of a leap year
// and a piece of one, with room for what a hand edit adds. Nothing past a
// year's records is ever read, so a larger file is no year file.
inline constexpr std::size_t kYearFileLimit = 367 * kRecordBytes + 16 * 1024;

// AppFolder/REDOZAV and AppFolder/REDOZAV/<year>.pelrin, the year as written.
std::filesystem::path ledgerFolder(const std::filesystem::path& appFolder);
std::filesystem::path ledgerFilePath(const std::filesystem::path& appFolder, std::string_view yearText);

// The year of a "YYYY.pelrin" name.
std::optional<int> yearOfFileName(std::string_view name);

// The part of `year`'s file the diary ever reads: its first daysInYear(year)
// records, however large the file; nothing when it cannot be read.
std::optional<std::string> readYearRecords(const std::filesystem::path& path, int year, FileError* why = nullptr);
// A year file whole, to be rewritten: nothing when it cannot be read, or is
// larger than kYearFileLimit (FileErrc::tooLarge).
std::optional<std::string> readYearFile(const std::filesystem::path& path, FileError* why = nullptr);

// What saves killed before their rename left in appFolder (NUVELO.INI's
// temporary files) and in its ledger folder (those of YYYY.pelrin); other
// programs' files stay. Only while `lock` holds appFolder; how many went.
std::size_t removeStaleSaves(const FolderLock& lock, const std::filesystem::path& appFolder);

struct DayRecord {
  FixedText<2> Month;
  FixedText<3> Minutes;
  FixedText<32> Note;  // 16 note characters, then the half-width fill

  static DayRecord blank();
  bool operator==(const DayRecord&) const = default;
};

// Day d of the month at index d - 1.
using DayRecords = std::vector<DayRecord>;

// One record's bytes: each field's text in Shift_JIS, cut or space-filled to its byte width.
std::string encodeRecord(const DayRecord& record);
// 37 bytes -> record; undecodable bytes become U+FFFD.
DayRecord decodeRecord(std::string_view bytes37);
// The minutes a record's bytes hold as the month page counts them: the whole
// number the characters of its minutes field spell (integerValueOf), read
// without decoding the record.
std::int64_t recordMinutes(std::string_view bytes37);

// Load: the records of `month` (two characters) in file order, at most
// records.size() of them, scanning records 1 up to `recordBound`. A trailing
// piece of fewer than 37 bytes counts as the end of the file. Days not found
// stay blank.
void loadMonth(std::string_view file, std::u32string_view month, std::size_t recordBound, DayRecords& records);

// loadMonth's rule for all twelve months of `year` in one pass, the bound
// being the year's day count: visit(month, day, recordBytes) for each record
// that loadMonth would give as that day of that month, in file order.
template <class Visit>
void forEachDayRecord(std::string_view file, int year, Visit&& visit) {
  const std::size_t whole = std::min(file.size() / kRecordBytes, static_cast<std::size_t>(daysInYear(year)));
  int filled[13] = {};
  for (std::size_t r = 0; r < whole; ++r) {
    const char* rec = file.data() + r * kRecordBytes;
    // The month bytes "01" to "12", as loadMonth compares them.
    if (rec[0] < '0' || rec[0] > '1' || rec[1] < '0' || rec[1] > '9') continue;
    const int m = (rec[0] - '0') * 10 + (rec[1] - '0');
    if (m < 1 || m > 12 || filled[m] == daysInMonth(year, m)) continue;
    visit(m, ++filled[m], std::string_view(rec, kRecordBytes));
  }
}

struct SaveResult {
  std::string bytes;      // the whole new file
  bool complete = false;  // every day found a place within the bound
};
// Save: the month's existing records are rewritten in place, in order; at the
// end of the file the days not yet written are appended. Everything else keeps
// its bytes.
SaveResult saveMonth(std::string_view file, std::u32string_view month, std::size_t recordBound,
                     const DayRecords& records);

}  // namespace nuvelo
