#pragma once
// Start-up of the program: the diary's start (folder, settings, first run,
// page) runs before the window exists, so its dialogs and messages come first.

#include <QLocale>
#include <memory>

#include "app/main_window.h"

class QTranslator;

namespace nuvelo::ui {

class QtMessages;
class QtWindows;

// Runs startDiary on the current folder. When the start has closed the main
// window (broken settings file, first run cancelled) returns null and no
// window is ever shown; otherwise returns frmMain showing diary.page, already
// shown and connected to the diary (connectToDiary). The windows and the
// messages, when given, close, parent over and draw the new window from then on.
std::unique_ptr<FrmMain> startUp(Diary& diary, QtWindows* windows = nullptr, QtMessages* messages = nullptr);

// Qt's own texts (file dialogs, standard buttons) in the language of `locale`:
// loads qtbase_<language>.qm into `translator`, from a `translations` folder
// beside the program on Windows, else from Qt's translations folder. False
// when there is none; the translator then stays empty and the texts English.
bool loadQtTranslation(QTranslator& translator, const QLocale& locale = QLocale());

}  // namespace nuvelo::ui
