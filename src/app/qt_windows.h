#pragma once
// The windows the diary asks for: the three modal dialogs and closing frmMain.

#include <QPointer>
#include <QWidget>

#include "diary/diary.h"

namespace nuvelo::ui {

class QtWindows : public DiaryWindows {
 public:
  // Dialogs open over this window once it exists; before that (first run) they have no parent.
  void setMainWindow(QWidget* window) { main_ = window; }
  QWidget* mainWindow() const { return main_; }

  std::optional<DayEntry> askDayEntry(const EntryForm& form, Messages& messages) override;
  SettingsResult askSettings(Diary& diary) override;
  void showAbout(Diary& diary) override;
  void closeMainWindow() override;

 private:
  QPointer<QWidget> main_;
};

}  // namespace nuvelo::ui
