#include <QApplication>

#include "app/qt_windows.h"
#include "app/startup.h"
#include "widgets/widgets.h"

int main(int argc, char** argv) {
  // The diary takes no command line; Qt's own options are not offered either.
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  (void)argc;

  nuvelo::ui::QtMessages messages;
  nuvelo::ui::QtWindows windows;
  nuvelo::Diary diary(messages, windows);
  auto window = nuvelo::ui::startUp(diary, &windows);
  if (!window) return 0;
  messages.setParent(window.get());
  messages.setBeforeShow([w = window.get()] { w->render(); });
  windows.setBeforeEntry([w = window.get()] { w->render(); });
  return app.exec();
}
