// The plainest Japanese window Qt makes: one QLabel with one Japanese line in
// the default font, nothing set, ending at the first paint. The default font
// lacks the Japanese glyphs, so this pays the fallback search a diary in one
// Japanese font avoids.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "startup_probe.h"

int main(int, char** argv) {
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  FirstPaint firstPaint;
  QWidget window;
  window.setWindowTitle(QStringLiteral("Nuvelo"));
  window.resize(626, 357);
  QLabel line(QStringLiteral(" 5 土 120分  6000遍 朝の唱題"), &window);
  line.setGeometry(8, 56, 297, 17);
  window.installEventFilter(&firstPaint);
  window.show();
  return app.exec();
}
