// What the diary's start-up loads before its first paint, in a process of its
// own: one font family in all the main window shows and its menus, no printing and no image
// format plugins; the menu bar's extension arrow is still there once drawn.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "app/qt_windows.h"
#include "app/startup.h"
#include "ledger/settings_file.h"
#include "support/fake_windows.h"
#include "support/recorded_messages.h"
#include "support/temp_folder.h"
#include "widgets/widgets.h"

namespace {

// The libraries this process has loaded, by their file names (empty where there is no /proc).
QByteArray loadedLibraries() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

}  // namespace

class StartupCostTest : public QObject {
  Q_OBJECT

 private slots:
  void firstPaintLoadsOnlyWhatTheWindowShows() {
    nuvelo::testing::TempFolder folder(true);  // the diary starts in the current folder
    nuvelo::RecordedMessages messages;
    nuvelo::testing::FakeWindows shell;
    nuvelo::Diary diary(messages, shell);
    QVERIFY(nuvelo::writeSettings(folder.path(), {{"NAME", U"見本"}, {"RIZUMU", U"3000"}, {"NOWYM", U"199812"}}));
    std::unique_ptr<nuvelo::ui::FrmMain> window = nuvelo::ui::startUp(diary);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTest::qWait(50);  // the first paint

    const QString family = nuvelo::ui::diaryFontFamily();
    QCOMPARE(window->font().family(), family);
    QList<QWidget*> shown;
    for (QWidget* w : window->findChildren<QWidget*>())
      if (w->isVisible()) shown << w;
    for (const QAction* a : window->menuBar()->actions()) shown << a->menu();
    QVERIFY(shown.size() > 40);
    for (const QWidget* w : shown)
      QVERIFY2(w->font().family() == family,
               qPrintable(QStringLiteral("%1 %2 in %3: %4")
                              .arg(QLatin1String(w->metaObject()->className()), w->objectName(),
                                   QLatin1String(w->parent()->metaObject()->className()), w->font().family())));

#ifdef Q_OS_LINUX
    const QByteArray libraries = loadedLibraries();
    QVERIFY(libraries.contains("libQt6Widgets"));  // the list is what it seems
    QVERIFY(!libraries.contains("libQt6PrintSupport"));
    QVERIFY(!libraries.contains("/imageformats/"));
#endif

    // The extension button that every menu bar makes still draws the style's arrow.
    auto* extension = window->menuBar()->findChild<QToolButton*>();
    QVERIFY(extension);
    QVERIFY(!extension->icon().isNull());
    const QIcon arrow = QApplication::style()->proxy()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    const QIcon fromBase = static_cast<QProxyStyle*>(QApplication::style())
                               ->baseStyle()
                               ->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    QCOMPARE(extension->icon().pixmap(16).toImage(), fromBase.pixmap(16).toImage());
    QCOMPARE(arrow.availableSizes(), fromBase.availableSizes());
    QVERIFY(!fromBase.pixmap(16).isNull());
  }
};

QTEST_MAIN(StartupCostTest)
#include "startup_cost_test.moc"
