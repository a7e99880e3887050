#include "app/startup.h"

#include <QApplication>

#include "app/qt_shell.h"
#include "app/ui_common.h"
#include "ledger/month_page.h"

namespace nuvelo::ui {

std::unique_ptr<FrmMain> startUp(Diary& diary, QtShell* shell, FrmMain::Handlers handlers) {
  QApplication::setWindowIcon(programIcon());  // every window and dialog carries it
  if (!Form_Load(diary)) return nullptr;
  auto window = std::make_unique<FrmMain>(diary, std::move(handlers));
  if (shell) shell->setMainWindow(window.get());
  window->show();
  return window;
}

}  // namespace nuvelo::ui
