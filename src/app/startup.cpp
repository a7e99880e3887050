#include "app/startup.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/main_window_wiring.h"
#include "platform/folder_lock.h"
#include "widgets/widgets.h"

namespace nuvelo::ui {

std::unique_ptr<FrmMain> startUp(Diary& diary, QtWindows* windows, QtMessages* messages) {
  useDiaryStyle();
  QApplication::setWindowIcon(programIcon());  // every window and dialog carries it
  if (!startDiary(diary)) return nullptr;
  auto window = std::make_unique<FrmMain>(diary);
  connectToDiary(*window, diary, messages, windows);
  window->show();
  if (messages) afterFirstPaint(window.get(), [messages] { messages->prepare(); });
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

namespace {

bool holdsNothing(const std::filesystem::path& folder) {
  std::error_code ec;
  return std::filesystem::is_empty(folder, ec) && !ec;
}

}  // namespace

StartFolder::StartFolder(std::filesystem::path folder)
    : folder_(std::move(folder)), heldNothing_(holdsNothing(folder_)) {}

void StartFolder::leaveAsFound() const {
  if (!heldNothing_) return;
  const std::filesystem::path lockFile = folder_ / FolderLock::kFileName;
  std::error_code ec;
  const std::filesystem::directory_iterator entries(folder_, ec);
  if (ec) return;
  for (const auto& entry : entries)
    if (entry.path() != lockFile) return;  // something else came meanwhile: not this start's to tidy
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(lockFile, ec)))
    std::filesystem::remove(lockFile, ec);
}

}  // namespace nuvelo::ui
