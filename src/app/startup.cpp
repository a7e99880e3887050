#include "app/startup.h"

#include <QApplication>

#include "app/qt_windows.h"
#include "widgets/widgets.h"

namespace nuvelo::ui {

std::unique_ptr<FrmMain> startUp(Diary& diary, QtWindows* windows, FrmMain::Handlers handlers) {
  QApplication::setWindowIcon(programIcon());  // every window and dialog carries it
  if (!startDiary(diary)) return nullptr;
  auto window = std::make_unique<FrmMain>(diary, std::move(handlers));
  if (windows) windows->setMainWindow(window.get());
  window->show();
  return window;
}

}  // namespace nuvelo::ui
