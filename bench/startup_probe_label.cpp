// The floor the diary's start-up is held to: a window of the diary's size with
// one QLabel holding one Japanese line in the page's font, ending at the first
// paint. Whatever the diary costs above it is the diary's own.
//
// With NUVELO_PROBE_SIZES=N (2 to 4) the same line is shown again in the
// page's other sizes, to measure what each size costs by itself.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "startup_probe.h"
#include "widgets/widgets.h"

int main(int, char** argv) {
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  FirstPaint firstPaint;
  QWidget window;
  window.setWindowTitle(QStringLiteral("Nuvelo"));
  window.resize(626, 357);
  // The day lines', the totals', the caption's and the menu bar's.
  const std::vector<QFont> fonts = {nuvelo::ui::diaryFont(8.25), nuvelo::ui::diaryFont(9.75),
                                    nuvelo::ui::diaryFont(14.25, true),
                                    nuvelo::ui::diaryFont(QApplication::font().pointSizeF())};
  const char* sizes = std::getenv("NUVELO_PROBE_SIZES");
  const int shown = std::clamp(sizes ? std::atoi(sizes) : 1, 1, static_cast<int>(fonts.size()));
  for (int i = 0; i < shown; ++i) {
    auto* line = new QLabel(QStringLiteral(" 5 土 120分  6000遍 朝の唱題"), &window);
    line->setFont(fonts[static_cast<std::size_t>(i)]);
    line->setGeometry(8, 56 + 24 * i, 297, i == 0 ? 17 : 22);
  }
  window.installEventFilter(&firstPaint);
  window.show();
  return app.exec();
}
