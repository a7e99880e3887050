#include "app/startup.h"

#include <QApplication>

#include "app/main_window_wiring.h"
#include "widgets/widgets.h"

namespace nuvelo::ui {

std::unique_ptr<FrmMain> startUp(Diary& diary, QtWindows* windows, QtMessages* messages) {
  QApplication::setWindowIcon(programIcon());  // every window and dialog carries it
  if (!startDiary(diary)) return nullptr;
  auto window = std::make_unique<FrmMain>(diary);
  connectToDiary(*window, diary, messages, windows);
  window->show();
  return window;
}

}  // namespace nuvelo::ui
