#pragma once
#include <QWidget>
#include "ledger/diary.h"
namespace nuvelo::ui {
// frmAbout, shown modally.
void showAboutDialog(Diary& diary, QWidget* parent);
}  // namespace nuvelo::ui
