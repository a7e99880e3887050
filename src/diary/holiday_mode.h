#pragma once
// 祝日を法律どおりに表示: the choice between the fixed holiday table and the
// law of the year shown, kept in NUVELO.INI and followed by the page at once.

#include "diary/diary.h"

namespace nuvelo {

// Writes the mode ([NUVELO] HOLIDAYS) and rebuilds the page with it. A failed
// write shows "祝日表示ｴﾗｰ mnuHolidaysByLaw" and leaves the mode and the page as
// they were.
void setHolidayMode(Diary& diary, HolidayMode mode);

}  // namespace nuvelo
