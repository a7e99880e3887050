// The floor the diary's start-up is held to: a window of the diary's size with
// one QLabel holding one Japanese line in the page's font, ending at the first
// paint. Whatever the diary costs above it is the diary's own.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "startup_probe.h"
#include "widgets/widgets.h"

int main(int, char** argv) {
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  FirstPaint firstPaint;
  QWidget window;
  window.setWindowTitle(QStringLiteral("Nuvelo"));
  window.resize(626, 357);
  QLabel line(QStringLiteral(" 5 土 120分  6000遍 朝の唱題"), &window);
  line.setFont(nuvelo::ui::diaryFont(8.25));
  line.setGeometry(8, 56, 297, 17);
  window.installEventFilter(&firstPaint);
  window.show();
  return app.exec();
}
