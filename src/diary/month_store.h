#pragma once
// The only code that reads or writes one month of a year ledger file for the
// diary. Both report failures as "DB読込みｴﾗｰ ReadSaveDB" (the name the
// messages carry).

#include <filesystem>
#include <optional>

#include "diary/diary.h"
#include "ledger/ledger_file.h"

namespace nuvelo {

// REDOZAV/YYYY.pelrin for the year of the month.
std::filesystem::path ledgerPathFor(const std::filesystem::path& folder, const YearMonth& month);

// Records the year's file scans: the days of the year.
std::size_t recordBound(const YearMonth& month);

// The records of the month shown, one a day, blank where the file holds none.
// The file is created empty when missing. On failure the days stay blank.
DayRecords loadMonthFromLedger(Diary& diary);

// Writes the month's days of the page over the month's block of its year
// file, or appends the block; every other byte of the file stays. Only a real
// month is written. Returns the records written, nothing when the save failed.
std::optional<DayRecords> saveMonthToLedger(Diary& diary);

}  // namespace nuvelo
