#include "app/qt_windows.h"

#include "dialogs/about_dialog.h"
#include "dialogs/entry_dialog.h"
#include "dialogs/settings_dialog.h"

namespace nuvelo::ui {

std::optional<DayEntry> QtWindows::askDayEntry(const EntryForm& form, Messages& messages) {
  if (beforeEntry_) beforeEntry_();
  return ui::askDayEntry(form, messages, main_, theme_ ? theme_() : Theme::Light);
}

SettingsResult QtWindows::askSettings(Diary& diary) { return ui::askSettings(diary, main_); }

void QtWindows::showAbout(Diary& diary) { ui::showAboutDialog(diary, main_); }

void QtWindows::closeMainWindow() {
  if (main_) main_->close();
}

}  // namespace nuvelo::ui
