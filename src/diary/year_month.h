#pragma once

#include <string>
#include <string_view>

#include "diary/diary.h"

namespace nuvelo {

// The month after or before a YYYYMM text. A month part outside 01-12, only
// possible in a hand-edited file, steps as if it were the nearest of 01 and 12.
std::u32string steppedYearMonth(std::u32string_view yearMonth, Step step);

}  // namespace nuvelo
