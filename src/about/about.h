#pragma once
#include "ledger/diary.h"
namespace nuvelo {
// ﾍﾙﾌﾟ → ﾊﾞｰｼﾞｮﾝ情報: the version dialog, modal.
void Versionmenu_Click(Diary& diary);
}  // namespace nuvelo
