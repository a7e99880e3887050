#include <QApplication>
#include <filesystem>

#include "app/qt_windows.h"
#include "app/single_diary.h"
#include "app/startup.h"
#include "widgets/widgets.h"

int main(int argc, char** argv) {
  // The diary takes no command line; Qt's own options are not offered either.
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  (void)argc;

  nuvelo::ui::QtMessages messages;
  // The folder the diary keeps its files in is held for the whole run, before
  // anything in it is read.
  std::error_code ec;
  nuvelo::ui::SingleDiary single(std::filesystem::current_path(ec));
  if (const auto status = nuvelo::ui::exitStatusOf(single, messages)) return *status;
  nuvelo::ui::QtWindows windows;
  nuvelo::Diary diary(messages, windows);
  // Generations before each day's first save, and restores under the lock held above.
  diary.backups.switchOn(&single.lock());
  auto window = nuvelo::ui::startUp(diary, &windows, &messages);
  if (!window) return 0;
  single.setWindow(window.get());
  return app.exec();
}
