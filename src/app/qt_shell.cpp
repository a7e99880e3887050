#include "app/qt_shell.h"

#include "about/about_dialog.h"
#include "recording/entry_dialog.h"
#include "settings/settings_dialog.h"

namespace nuvelo::ui {

void QtShell::showEntryDialog(Diary& diary) { ui::showEntryDialog(diary, main_); }

void QtShell::showSettingsDialog(Diary& diary) { ui::showSettingsDialog(diary, main_); }

void QtShell::showAboutDialog(Diary& diary) { ui::showAboutDialog(diary, main_); }

void QtShell::closeMainWindow() {
  if (main_) main_->close();
}

}  // namespace nuvelo::ui
