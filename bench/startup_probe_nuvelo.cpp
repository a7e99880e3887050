// The diary's start-up exactly as the program runs it, ending at the first paint.
#include <QApplication>

#include "app/qt_windows.h"
#include "app/startup.h"
#include "startup_probe.h"
#include "widgets/widgets.h"

int main(int, char** argv) {
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  nuvelo::ui::QtMessages messages;
  nuvelo::ui::QtWindows shell;
  nuvelo::Diary diary(messages, shell);
  FirstPaint firstPaint;
  auto window = nuvelo::ui::startUp(diary, &shell);
  if (!window) return 2;
  window->installEventFilter(&firstPaint);
  return app.exec();
}
