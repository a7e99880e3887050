#pragma once
#include <QWidget>
#include "ledger/diary.h"
namespace nuvelo::ui {
// frm入力, shown modally over the selected-day buffers; returns once it has closed.
void showEntryDialog(Diary& diary, QWidget* parent);
}  // namespace nuvelo::ui
