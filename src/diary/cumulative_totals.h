#pragma once
// 累計: the grand total of every minute recorded in the year ledger files.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace nuvelo {

// Minutes of one year file's bytes: the value of the minutes field of every
// whole record, records 1 up to the year's day count. A trailing piece of
// fewer than 37 bytes is the end of the file.
std::int64_t yearMinuteTotal(std::string_view file, int year);

// Minutes of the year files of the diary's years under the data folder. Years
// without a file count nothing and no file is created. Throws Failure when a
// file that exists cannot be read.
std::int64_t ledgerMinuteTotal(const std::filesystem::path& folder);

// "【累計】\r\n{h}時間 {m}分\r\n{reps}遍" at `rate` repetitions per hour.
// Everything is 64-bit, so totals of 32,768 hours and more are shown rather
// than overflowing.
std::u32string totalsMessage(std::int64_t minuteTotal, double rate);

}  // namespace nuvelo
