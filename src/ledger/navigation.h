#pragma once

#include <string>

#include "ledger/diary.h"

namespace nuvelo {

// The month after (index 0, ▲) or before (index 1, ▽) a YYYYMM text. A month
// part outside 01-12, only possible in a hand-edited file, steps as if it were
// the nearest of 01 and 12.
std::u32string steppedYearMonth(std::u32string_view currentYearMonth, int index);

// ▲ / ▽: steps CurrentYearMonth and rebuilds the page; nothing is written.
void cmdTime_Click(Diary& diary, int index);

}  // namespace nuvelo
