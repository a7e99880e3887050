#pragma once
// The windows the domain asks for: the three modal dialogs and closing frmMain.

#include <QPointer>
#include <QWidget>

#include "ledger/diary.h"

namespace nuvelo::ui {

class QtShell : public Shell {
 public:
  // Dialogs open over this window once it exists; before that (first run) they have no parent.
  void setMainWindow(QWidget* window) { main_ = window; }
  QWidget* mainWindow() const { return main_; }

  void showEntryDialog(Diary& diary) override;
  void showSettingsDialog(Diary& diary) override;
  void showAboutDialog(Diary& diary) override;
  void closeMainWindow() override;

 private:
  QPointer<QWidget> main_;
};

}  // namespace nuvelo::ui
