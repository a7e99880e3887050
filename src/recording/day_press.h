#pragma once
#include "ledger/diary.h"
namespace nuvelo {
// A mouse press (any button) on day line `day`: entry dialog, line and totals
// rewritten, month saved, encouragement.
void lblDay_MouseDown(Diary& diary, int day);
}  // namespace nuvelo
