// The yardstick: an empty Qt window of the diary's size, ending at the first paint.
#include <QApplication>
#include <QWidget>

#include "startup_probe.h"

int main(int, char** argv) {
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  FirstPaint firstPaint;
  QWidget window;
  window.setWindowTitle(QStringLiteral("bare"));
  window.resize(626, 357);
  window.installEventFilter(&firstPaint);
  window.show();
  return app.exec();
}
