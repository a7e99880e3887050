// The diary's start-up exactly as the program runs it (the folder lock and the
// local socket included), ending at the first paint.
#include <QApplication>
#include <filesystem>

#include "app/qt_windows.h"
#include "app/single_diary.h"
#include "app/startup.h"
#include "startup_probe.h"
#include "widgets/widgets.h"

int main(int, char** argv) {
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  nuvelo::ui::QtMessages messages;
  std::error_code ec;
  nuvelo::ui::SingleDiary single(std::filesystem::current_path(ec));
  if (single.claim() != nuvelo::ui::SingleDiary::Claim::Alone) return 3;
  nuvelo::ui::QtWindows shell;
  nuvelo::Diary diary(messages, shell);
  FirstPaint firstPaint;
  auto window = nuvelo::ui::startUp(diary, &shell);
  if (!window) return 2;
  single.setWindow(window.get());
  window->installEventFilter(&firstPaint);
  return app.exec();
}
