#pragma once
// Start-up of the program: the diary's start (folder, settings, first run,
// page) runs before the window exists, so its dialogs and messages come first.

#include <QLocale>
#include <filesystem>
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

// The data folder as a start found it, seen before the folder lock or anything
// else is made in it: a first run cancelled in a folder that held nothing
// leaves it holding nothing.
class StartFolder {
 public:
  explicit StartFolder(std::filesystem::path folder);
  // After a start that ended without a window, once the lock is released:
  // when the folder held nothing, removes the lock file the start made, and
  // only while it is all the folder holds.
  void leaveAsFound() const;

 private:
  std::filesystem::path folder_;
  bool heldNothing_ = false;
};

}  // namespace nuvelo::ui
