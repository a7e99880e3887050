#pragma once
#include <QWidget>

#include "diary/diary.h"

namespace nuvelo::ui {
// frm設定, modal; returns once one of its two buttons has closed it.
SettingsResult askSettings(Diary& diary, QWidget* parent);
}  // namespace nuvelo::ui
