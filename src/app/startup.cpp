#include "app/startup.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/main_window_wiring.h"
#include "widgets/widgets.h"

namespace nuvelo::ui {

std::unique_ptr<FrmMain> startUp(Diary& diary, QtWindows* windows, QtMessages* messages) {
  QApplication::setWindowIcon(programIcon());  // every window and dialog carries it
  if (!startDiary(diary)) return nullptr;
  auto window = std::make_unique<FrmMain>(diary);
  connectToDiary(*window, diary, messages, windows);
  window->show();
  return window;
}

bool loadQtTranslation(QTranslator& translator, const QLocale& locale) {
  QStringList folders;
#ifdef _WIN32
  // Where a Windows build is deployed with its Qt libraries.
  folders << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"));
#endif
  folders << QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  for (const QString& folder : folders)
    if (translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) return true;
  return false;
}

}  // namespace nuvelo::ui
