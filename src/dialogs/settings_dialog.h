#pragma once
#include <QWidget>

#include "diary/diary.h"

namespace nuvelo::ui {
// frm設定, modal; Saved once 設定 has saved, Cancelled however else it closed.
SettingsResult askSettings(Diary& diary, QWidget* parent);
}  // namespace nuvelo::ui
