#pragma once
// The windows the diary asks for: the three modal dialogs and closing frmMain.

#include <QPointer>
#include <QWidget>
#include <functional>

#include "diary/diary.h"

namespace nuvelo::ui {

class QtWindows : public DiaryWindows {
 public:
  // Dialogs open over this window once it exists; before that (first run) they have no parent.
  void setMainWindow(QWidget* window) { main_ = window; }
  QWidget* mainWindow() const { return main_; }
  // Runs before the entry dialog opens: the main window redraws, so a dialog
  // opened after a change of month (the timer's 記録) has that month behind it.
  void setBeforeEntry(std::function<void()> beforeEntry) { beforeEntry_ = std::move(beforeEntry); }
  // The theme the entry dialog opens in; light until set.
  void setTheme(std::function<Theme()> theme) { theme_ = std::move(theme); }

  std::optional<DayEntry> askDayEntry(const EntryForm& form, Messages& messages) override;
  SettingsResult askSettings(Diary& diary) override;
  void showAbout(Diary& diary) override;
  void closeMainWindow() override;

 private:
  QPointer<QWidget> main_;
  std::function<void()> beforeEntry_;
  std::function<Theme()> theme_;
};

}  // namespace nuvelo::ui
