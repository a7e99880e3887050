#pragma once

#include "diary/diary.h"

namespace nuvelo {

// Shows month m of year y as a step does: yearMonth set and the page rebuilt
// (which creates the year's empty file where there is none); nothing else is
// written. A month outside 1-12 or a year outside the diary's years is ignored.
void showMonth(Diary& diary, int year, int month);

// The year of the month shown, or nothing when no month of the diary's years is shown.
std::optional<int> shownYear(const Diary& diary);

}  // namespace nuvelo
