#include <QApplication>
#include <QTranslator>
#include <filesystem>
#include <memory>

#include "app/qt_windows.h"
#include "app/single_diary.h"
#include "app/startup.h"
#include "platform/program.h"
#include "widgets/widgets.h"

int main(int argc, char** argv) {
  // The diary takes no command line; Qt's own options are not offered either.
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  (void)argc;
  nuvelo::ignoreFileSizeSignal();
  // File dialogs and standard buttons read 保存 / キャンセル on a Japanese system.
  QTranslator qtTexts;
  if (nuvelo::ui::loadQtTranslation(qtTexts)) QApplication::installTranslator(&qtTexts);

  nuvelo::ui::QtMessages messages;
  // The folder the diary keeps its files in is held for the whole run, before
  // anything in it is read.
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::current_path(ec);
  const nuvelo::ui::StartFolder found(folder);
  auto single = std::make_unique<nuvelo::ui::SingleDiary>(folder);
  if (const auto status = nuvelo::ui::exitStatusOf(*single, messages)) return *status;
  nuvelo::ui::QtWindows windows;
  nuvelo::Diary diary(messages, windows);
  // Without the lock another writer could go unseen: the diary shows, but writes nothing.
  if (single->claim() == nuvelo::ui::SingleDiary::Claim::WithoutLock)
    openReadOnly(diary, single->lock().error().text());
  // Generations before each day's first save, and restores under the lock held above.
  diary.backups.switchOn(&single->lock());
  auto window = nuvelo::ui::startUp(diary, &windows, &messages);
  if (!window) {
    single.reset();  // the lock first, so that its file may go too
    found.leaveAsFound();
    return 0;
  }
  single->setWindow(window.get());
  return app.exec();
}
