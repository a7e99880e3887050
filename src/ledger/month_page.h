#pragma once
// Start-up and the month page: GetDB_SET builds the whole page for the month in
// CurrentYearMonth; Days_SET counts the month's days and hides the lines it lacks.

#include <cstdint>
#include <string>

#include "ledger/diary.h"

namespace nuvelo {

// Load of the main window: GetDB_SET mode 1, then the help file. Returns false
// when the main window has been closed during the load (broken settings file,
// first run cancelled).
bool Form_Load(Diary& diary);

// Mode 1: start-up (folder, settings, first run, then the page). Mode 2: rebuild the page.
void GetDB_SET(Diary& diary, int mode);

// DaysInMonth for CurrentYearMonth; hides the day lines beyond it and returns it.
int Days_SET(Diary& diary);

// "1998年12月度", "1999年 3月度".
std::u32string monthCaption(std::u32string_view currentYearMonth);

// The 33-character day line.
std::u32string dayLineText(int day, int weekday, std::u32string_view minutes3, std::int64_t reps,
                           std::u32string_view note16);

// The repetitions column: right-aligned in 5 characters; a count of more than
// five digits shows its first five.
std::u32string repetitionsColumn(std::int64_t reps);

// Rewrites lblTukiKeiTime and lblTukiKeiHen from a month's minute total.
void writeMonthTotals(Diary& diary, std::int64_t minuteTotal);

// Sum of the minutes columns of day lines 1 to days.
std::int64_t minutesOnPage(const MonthPage& page, int days);

}  // namespace nuvelo
