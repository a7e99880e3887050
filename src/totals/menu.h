#pragma once
#include "ledger/diary.h"
namespace nuvelo {
// ﾒﾆｭｰ items: 1 = 累計, 2 = 設定, 3 = 終了.
void Menumenu_Click(Diary& diary, int index);
}  // namespace nuvelo
