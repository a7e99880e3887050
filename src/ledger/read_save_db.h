#pragma once

#include <filesystem>

#include "ledger/diary.h"
#include "ledger/ledger_file.h"

namespace nuvelo {

// REDOZAV/YYYY.pelrin for the year of CurrentYearMonth.
std::filesystem::path ledgerPath(const DiaryState& state);

// Records the year's file scans: the days of the year.
std::size_t recordBound(std::u32string_view currentYearMonth);

// The only code that reads or writes one month of a year ledger file.
// Mode 0 loads the month of CurrentYearMonth into `records`; mode 1 fills
// `records` from day lines 1 to DaysInMonth and writes them; any other mode
// only makes sure the file exists. Failures show "DB読込みｴﾗｰ ReadSaveDB".
void ReadSaveDB(Diary& diary, int mode, DayRecords& records);

}  // namespace nuvelo
