#pragma once
#include <QWidget>
#include "ledger/diary.h"
namespace nuvelo::ui {
// frm設定, shown modally; returns once one of its two buttons has closed it.
void showSettingsDialog(Diary& diary, QWidget* parent);
}  // namespace nuvelo::ui
