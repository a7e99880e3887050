// What the diary's start-up loads before its first paint, in a process of its
// own: one font family in all the main window shows and its menus, no text
// document, no printing and no image format plugins; the menu bar's extension
// arrow is still there once drawn; and message boxes ask for their icons only
// once.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProxyStyle>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <memory>
#include <vector>

#include "app/qt_windows.h"
#include "app/startup.h"
#include "support/fake_windows.h"
#include "support/modal_answer.h"
#include "support/recorded_messages.h"
#include "support/settings_fixture.h"
#include "support/temp_folder.h"
#include "widgets/widgets.h"

namespace {

// The libraries this process has loaded, by their file names (empty where there is no /proc).
QByteArray loadedLibraries() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

// The platform's style, noting every icon asked of it.
class NotingStyle : public QProxyStyle {
 public:
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
    asked.push_back(icon);
    return QProxyStyle::standardIcon(icon, option, widget);
  }
  mutable std::vector<QStyle::StandardPixmap> asked;
};

}  // namespace

class StartupCostTest : public QObject {
  Q_OBJECT

 private slots:
  void firstPaintLoadsOnlyWhatTheWindowShows() {
    nuvelo::testing::TempFolder folder(true);  // the diary starts in the current folder
    nuvelo::RecordedMessages messages;
    nuvelo::testing::FakeWindows shell;
    nuvelo::Diary diary(messages, shell);
    nuvelo::testing::writeSettingsFile(folder.path(),
                                       {.name = U"見本", .rate = U"3000", .month = U"199812", .extra = {}});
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

    // No line, label or caption holds a rich-text document.
    for (const QObject* o : window->findChildren<QObject*>())
      QVERIFY2(!o->inherits("QWidgetTextControl"), qPrintable(o->parent()->objectName()));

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

  // The icons of message boxes are asked of the platform's style once, just
  // after the first paint; no box asks again, and each shows what it gave.
  void messageBoxesAskForTheirIconsOnce() {
    auto* platform = new NotingStyle;
    QApplication::setStyle(new nuvelo::ui::DiaryStyle(platform));
    QWidget window;
    nuvelo::ui::QtMessages messages(&window);
    nuvelo::ui::afterFirstPaint(&window, [&] { messages.prepare(); });
    QVERIFY(platform->asked.empty());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(!platform->asked.empty());
    const std::vector<QStyle::StandardPixmap> prepared = platform->asked;
    QVERIFY(std::find(prepared.begin(), prepared.end(), QStyle::SP_MessageBoxQuestion) != prepared.end());
    platform->asked.clear();

    struct Box {
      nuvelo::MessageKind kind;
      QStyle::StandardPixmap icon;
    };
    for (const Box& b : {Box{nuvelo::MessageKind::Information, QStyle::SP_MessageBoxInformation},
                         Box{nuvelo::MessageKind::Warning, QStyle::SP_MessageBoxWarning},
                         Box{nuvelo::MessageKind::Critical, QStyle::SP_MessageBoxCritical}}) {
      QImage shown;
      const auto answer =
          nuvelo::testing::ModalAnswer::everyMessageBox([&](QMessageBox* box) { shown = box->iconPixmap().toImage(); });
      messages.show(b.kind, U"よく頑張りました！");
      QVERIFY(answer.found());
      const QIcon platformIcon = platform->baseStyle()->standardIcon(b.icon, nullptr, &window);
      QCOMPARE(shown, platformIcon.pixmap(shown.size() / shown.devicePixelRatio()).toImage());
    }
    {
      const auto answer = nuvelo::testing::ModalAnswer::everyMessageBox([](QMessageBox*) {});
      messages.ask(U"記録しますか", {U"はい", U"いいえ"});
      QVERIFY(answer.found());
    }
    QCOMPARE(platform->asked, std::vector<QStyle::StandardPixmap>{});
  }
};

QTEST_MAIN(StartupCostTest)
#include "startup_cost_test.moc"
