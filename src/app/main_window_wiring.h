#pragma once
// Where the main window's events meet the diary's use cases.

#include "app/main_window.h"

namespace nuvelo::ui {

class QtMessages;
class QtWindows;

// Connects each signal of the window to its use case on `diary`. An open
// 記録の推移 or 検索 follows: a recording re-reads the year it was made in, 設定 the
// rate. The messages and the windows, when given, take the window as their
// parent and draw its page before a box or the entry dialog opens, so that
// one opened in the middle of an event has the page as it is then behind it.
void connectToDiary(FrmMain& window, Diary& diary, QtMessages* messages = nullptr, QtWindows* windows = nullptr);

}  // namespace nuvelo::ui
