#include <QApplication>

#include "app/qt_shell.h"
#include "app/startup.h"
#include "app/ui_common.h"

int main(int argc, char** argv) {
  // The diary takes no command line; Qt's own options are not offered either.
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  (void)argc;

  nuvelo::ui::QtMessages messages;
  nuvelo::ui::QtShell shell;
  nuvelo::Diary diary(messages, shell);
  auto window = nuvelo::ui::startUp(diary, &shell);
  if (!window) return 0;
  messages.setParent(window.get());
  messages.setBeforeShow([w = window.get()] { w->render(); });
  return app.exec();
}
