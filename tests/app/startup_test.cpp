// Start-up: the load runs before the main window exists; a broken settings file
// or a cancelled first run ends the program without one.

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/qt_windows.h"
#include "app/single_diary.h"
#include "app/startup.h"
#include "support/fake_windows.h"
#include "support/modal_answer.h"
#include "support/recorded_messages.h"
#include "support/settings_fixture.h"
#include "support/temp_folder.h"
#include "widgets/widgets.h"

namespace fs = std::filesystem;
using nuvelo::Diary;
using nuvelo::MessageKind;
using nuvelo::RecordedMessages;
using nuvelo::testing::FakeWindows;
using nuvelo::testing::TempFolder;
using nuvelo::ui::FrmMain;

namespace {

bool mainWindowShown() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("frmMain") && w->isVisible()) return true;
  return false;
}

// Also notes, for each message, whether a main window was already on screen.
struct WatchedMessages : RecordedMessages {
  std::vector<bool> windowShownAt;
  void show(MessageKind kind, const std::u32string& text) override {
    windowShownAt.push_back(mainWindowShown());
    RecordedMessages::show(kind, text);
  }
};

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

struct Start {
  WatchedMessages messages;
  FakeWindows shell;
  Diary diary{messages, shell};
  std::unique_ptr<FrmMain> window;
  void run() { window = nuvelo::ui::startUp(diary); }
};

}  // namespace

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  void brokenSettingsEndWithoutWindow_data();
  void brokenSettingsEndWithoutWindow();
  void startsOnSettingsMonth_data();
  void startsOnSettingsMonth();
  void anotherFolderIsFirstRun();
  void firstRunSavedShowsWelcomeBeforeWindow();
  void cancelledFirstRunLeavesAnEmptyFolderEmpty_data();
  void cancelledFirstRunLeavesAnEmptyFolderEmpty();
  void shellTakesTheWindow();
  void closingWindowEndsProgram();
  void welcomeBoxDoesNotEndProgram();
  void failedStartShowsNoInventedFigures_data();
  void failedStartShowsNoInventedFigures();
};

void StartupTest::brokenSettingsEndWithoutWindow_data() {
  QTest::addColumn<QString>("month");
  QTest::addColumn<bool>("present");
  QTest::newRow("letters") << QStringLiteral("abc") << true;
  QTest::newRow("empty") << QString() << true;
  QTest::newRow("missing") << QString() << false;
}

void StartupTest::brokenSettingsEndWithoutWindow() {
  QFETCH(QString, month);
  QFETCH(bool, present);
  TempFolder folder(true);
  nuvelo::testing::SettingsText settings;
  settings.month = present ? std::optional(nuvelo::ui::fromQString(month)) : std::nullopt;
  nuvelo::testing::writeSettingsFile(folder.path(), settings);
  const QByteArray ini = QByteArray::fromStdString(nuvelo::testing::settingsFileBytes(settings));
  Start s;
  s.run();
  QVERIFY(!s.window);
  QVERIFY(!mainWindowShown());
  QCOMPARE(s.messages.entries.size(), std::size_t{1});
  QCOMPARE(s.messages.entries[0].kind, MessageKind::Critical);
  QVERIFY(s.messages.entries[0].text == U"INIﾌｧｲﾙが壊れています GetDB_SET");
  QCOMPARE(s.shell.settingsShown, 0);
  // The file is left for the user to correct.
  std::ifstream in(folder.path() / "NUVELO.INI", std::ios::binary);
  QCOMPARE(QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(in), {})), ini);
}

void StartupTest::startsOnSettingsMonth_data() {
  QTest::addColumn<QString>("month");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<int>("days");
  QTest::newRow("28-day February") << "199902"
                                   << "1999年 2月度" << 28;
  QTest::newRow("29-day February") << "199602"
                                   << "1996年 2月度" << 29;
  QTest::newRow("April") << "199604"
                         << "1996年 4月度" << 30;
  QTest::newRow("December") << "199812"
                            << "1998年12月度" << 31;
}

void StartupTest::startsOnSettingsMonth() {
  QFETCH(QString, month);
  QFETCH(QString, caption);
  QFETCH(int, days);
  TempFolder folder(true);
  nuvelo::testing::writeSettingsFile(folder.path(), {.month = nuvelo::ui::fromQString(month)});
  Start s;
  s.run();
  QVERIFY(s.window);
  QVERIFY(s.window->isVisible());
  QCOMPARE(s.window->findChild<QLabel*>("lblYYYYMM")->text(), caption);
  for (int d = 1; d <= 31; ++d) QCOMPARE(s.window->dayLabel(d)->isVisible(), d <= days);
  QVERIFY(s.messages.entries.empty());
  QVERIFY(fs::is_directory(folder.path() / "REDOZAV"));
  QCOMPARE(s.shell.settingsShown, 0);
}

void StartupTest::anotherFolderIsFirstRun() {
  TempFolder home;
  nuvelo::testing::writeSettingsFile(home.path());
  TempFolder elsewhere(true);
  Start s;
  bool windowDuringDialog = true;
  s.shell.onSettings = [&](Diary&) {
    windowDuringDialog = mainWindowShown();
    return nuvelo::SettingsResult::Cancelled;
  };
  s.run();
  QCOMPARE(s.shell.settingsShown, 1);
  QVERIFY(!windowDuringDialog);
  QVERIFY(!s.window);
  QVERIFY(!mainWindowShown());
  QVERIFY(s.messages.entries.empty());
  QCOMPARE(s.diary.state.folder, elsewhere.path());
  QVERIFY(!fs::exists(elsewhere.path() / "REDOZAV"));
  QVERIFY(!fs::exists(elsewhere.path() / "NUVELO.INI"));
  QVERIFY(!fs::exists(home.path() / "REDOZAV"));
}

void StartupTest::firstRunSavedShowsWelcomeBeforeWindow() {
  TempFolder folder(true);
  Start s;
  s.shell.onSettings = [&](Diary& d) {
    nuvelo::testing::writeSettingsFile(d.state.folder);
    d.state.yearMonth = nuvelo::YearMonth(1998, 12);
    d.state.rate = 3000;
    return nuvelo::SettingsResult::Saved;
  };
  s.run();
  QVERIFY(s.window);
  QVERIFY(s.window->isVisible());
  QCOMPARE(s.window->findChild<QLabel*>("lblYYYYMM")->text(), QStringLiteral("1998年12月度"));
  QCOMPARE(s.messages.entries.size(), std::size_t{1});
  QCOMPARE(s.messages.entries[0].kind, MessageKind::Information);
  QVERIFY(s.messages.entries[0].text == U"さぁ、大勝利していきましょう！！");
  QCOMPARE(s.messages.windowShownAt, std::vector<bool>{false});
}

void StartupTest::cancelledFirstRunLeavesAnEmptyFolderEmpty_data() {
  QTest::addColumn<bool>("somethingArrives");
  QTest::newRow("held nothing") << false;
  QTest::newRow("a file came meanwhile") << true;
}

// As the program starts: the folder seen, the lock taken, the real settings
// dialog left by Esc, the lock released.
void StartupTest::cancelledFirstRunLeavesAnEmptyFolderEmpty() {
  QFETCH(bool, somethingArrives);
  TempFolder folder(true);
  const nuvelo::ui::StartFolder found(folder.path());
  {
    nuvelo::ui::SingleDiary single(folder.path());
    QCOMPARE(single.claim(), nuvelo::ui::SingleDiary::Claim::Alone);
    RecordedMessages messages;
    nuvelo::ui::QtWindows shell;
    Diary diary(messages, shell);
    nuvelo::testing::ModalAnswer answer(QStringLiteral("frm設定"), [&](QWidget* d) {
      if (somethingArrives) writeFile(folder.path() / "memo.txt", "x");
      QTest::keyClick(d, Qt::Key_Escape);
    });
    QVERIFY(!nuvelo::ui::startUp(diary, &shell, nullptr));
    QVERIFY(answer.found());
    QVERIFY(!answer.watchdogFired);
    QVERIFY(messages.entries.empty());
  }
  found.leaveAsFound();
  if (somethingArrives) {
    QVERIFY(fs::exists(folder.path() / "memo.txt"));
    QVERIFY(fs::exists(folder.path() / nuvelo::FolderLock::kFileName));
  } else {
    QCOMPARE(nuvelo::testing::entriesIn(folder.path()), std::size_t(0));
  }
}

void StartupTest::shellTakesTheWindow() {
  TempFolder folder(true);
  nuvelo::testing::writeSettingsFile(folder.path());
  WatchedMessages messages;
  nuvelo::ui::QtWindows shell;
  Diary diary(messages, shell);
  auto window = nuvelo::ui::startUp(diary, &shell);
  QVERIFY(window);
  QCOMPARE(shell.mainWindow(), window.get());
  diary.closeMainWindow();  // what 終了 does
  QVERIFY(!window->isVisible());
}

void StartupTest::closingWindowEndsProgram() {
  TempFolder folder(true);
  nuvelo::testing::writeSettingsFile(folder.path());
  Start s;
  s.run();
  QVERIFY(s.window);
  bool endedByClose = false;
  QTimer::singleShot(0, s.window.get(), [&] {
    endedByClose = true;
    s.window->close();
  });
  QTimer stillRunning;  // the close did not end the program
  stillRunning.setSingleShot(true);
  QObject::connect(&stillRunning, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
  stillRunning.start(10000);
  QCOMPARE(QApplication::exec(), 0);
  QVERIFY(endedByClose);
}

// The real welcome box closes before the event loop runs; that must not end the
// program as the closing of its last window.
void StartupTest::welcomeBoxDoesNotEndProgram() {
  TempFolder folder(true);
  nuvelo::ui::QtMessages messages;
  FakeWindows shell;
  Diary diary(messages, shell);
  shell.onSettings = [&](Diary& d) {
    d.state.yearMonth = nuvelo::YearMonth(1998, 12);
    d.state.rate = 3000;
    return nuvelo::SettingsResult::Saved;
  };
  QString boxText;
  std::unique_ptr<nuvelo::testing::ModalAnswer> answer(
      new nuvelo::testing::ModalAnswer(nuvelo::testing::openMessageBox, [&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        boxText = box->text();
        box->accept();
      }));
  auto window = nuvelo::ui::startUp(diary);
  answer.reset();
  QCOMPARE(boxText, QStringLiteral("さぁ、大勝利していきましょう！！"));
  QVERIFY(window);

  bool stillShownInLoop = false;
  QTimer::singleShot(200, window.get(), [&] {
    stillShownInLoop = window->isVisible();
    window->close();
  });
  QTimer stillRunning;
  stillRunning.setSingleShot(true);
  QObject::connect(&stillRunning, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
  stillRunning.start(10000);
  QCOMPARE(QApplication::exec(), 0);
  QVERIFY(stillShownInLoop);
}

void StartupTest::failedStartShowsNoInventedFigures_data() {
  QTest::addColumn<QString>("nowym");
  QTest::addColumn<bool>("redozavIsAFile");
  QTest::addColumn<QString>("caption");
  QTest::newRow("month 99") << QStringLiteral("999999") << false << QStringLiteral("9999年99月度");
  QTest::newRow("REDOZAV a file") << QStringLiteral("199812") << true << QString();
}

// The page build failed: the message, then a window without a figure the user never recorded.
void StartupTest::failedStartShowsNoInventedFigures() {
  QFETCH(QString, nowym);
  QFETCH(bool, redozavIsAFile);
  QFETCH(QString, caption);
  TempFolder folder(true);
  nuvelo::testing::writeSettingsFile(folder.path(), {.month = nuvelo::ui::fromQString(nowym)});
  if (redozavIsAFile) writeFile(folder.path() / "REDOZAV", "x");
  Start s;
  s.run();
  QVERIFY(s.window);
  QCOMPARE(s.messages.entries.size(), std::size_t{1});
  QCOMPARE(s.messages.entries[0].kind, MessageKind::Critical);
  QVERIFY(s.messages.entries[0].text == U"DB一般ｴﾗｰ GetDB_SET");
  QCOMPARE(s.window->findChild<QLabel*>("lblYYYYMM")->text(), caption);
  QCOMPARE(s.window->findChild<QLabel*>("lblTukiKeiTime")->text(), QString());
  QCOMPARE(s.window->findChild<QLabel*>("lblTukiKeiHen")->text(), QString());
  for (int d = 1; d <= 31; ++d) QCOMPARE(s.window->dayLabel(d)->text(), QString());
}

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
