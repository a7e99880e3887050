#pragma once
// Start-up of the program: the load of frmMain (folder, settings, first run,
// page) runs before the window exists, so its dialogs and messages come first.

#include <memory>

#include "app/frm_main.h"

namespace nuvelo::ui {

class QtShell;

// Runs Form_Load. When the load has closed the main window (broken settings
// file, first run cancelled) returns null and no window is ever shown;
// otherwise returns frmMain showing diary.page, already shown. The shell, when
// given, closes and parents over the new window from then on.
std::unique_ptr<FrmMain> startUp(Diary& diary, QtShell* shell = nullptr,
                                 FrmMain::Handlers handlers = FrmMain::defaultHandlers());

}  // namespace nuvelo::ui
