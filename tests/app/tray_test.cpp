// 通知領域に表示, 通知の時刻… and ログイン時に開く: the icon with today's minutes,
// the close box hiding the window only while the icon is there, the tray's
// menu, the daily reminder against a clock the test sets, and the login entry.

#include "app/tray.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <fstream>

#include "app/login_start.h"
#include "app/timer_window.h"
#include "platform/autostart.h"
#include "support/modal_answer.h"
#include "support/shell_link_win32.h"
#include "window_session.h"

using nuvelo::kReminderText;
using nuvelo::TimeOfDay;
using nuvelo::testing::ModalAnswer;
using nuvelo::testing::ymd;
using nuvelo::ui::DiaryTray;

namespace {

// The entry dialog and the rest recorded, and closing the main window closing it, as the program's do.
struct ClosingWindows : nuvelo::testing::FakeWindows {
  QPointer<QWidget> main;
  void closeMainWindow() override {
    ++closed;
    if (main) main->close();
  }
};

// A diary on December 1998, today the 20th; the desktop's tray, the wall
// clock and the tray's messages in the test's hands.
struct TraySession : nuvelo::testing::BasicSession<nuvelo::RecordedMessages, ClosingWindows> {
  QDateTime now{QDate(1998, 12, 20), QTime(20, 0)};
  bool trayThere = true;
  QStringList told;  // what the tray said, in order

  explicit TraySession(const char32_t* yearMonth = U"199812") : BasicSession(yearMonth) {
    shell.main = window.get();
    tray()->setAvailability([this] { return trayThere; });
    tray()->setClock([this] { return now; });
    tray()->setNotifier([this](const QString& text) { told << text; });
  }
  DiaryTray* tray() const { return window->tray(); }
  QAction* trayItem(const char* name) const { return tray()->menu()->findChild<QAction*>(QLatin1String(name)); }
  // The wall clock and the diary's today at day `day` of December 1998.
  void at(int day, int hour, int minute, int second = 0) {
    now = QDateTime(QDate(1998, 12, day), QTime(hour, minute, second));
    today = ymd(1998, 12, day);
  }
  void turnOn() {
    tray()->showOption()->trigger();
    QVERIFY(tray()->active());
  }
  void recordToday(const std::u32string& minutes) {
    typing(minutes, U"");
    window->dayLabel(today.day())->pressed(today.day());
  }
};

const QString kReminder = nuvelo::ui::toQString(kReminderText);

}  // namespace

class TrayTest : public QObject {
  Q_OBJECT

 private slots:
  void withoutATrayTheOptionsSaySoAndStayOff();
  void theIconShowsTodaysMinutesAndTheOptionIsKept();
  void theCloseBoxHidesOnlyWhileTheIconIsOn();
  void quitFromTheTrayEndsTheDiary();
  void quitFromTheMenuEndsItWithTheIconOn();
  void theTraysMenuRecordsTodayAndOpensTheTimer();
  void theRemindDialogKeepsTheTime();
  void theReminderAtItsTimeOnAnEmptyDayOnceADayAndAfterAWake();
  void theLoginEntryIsWrittenAndRemoved();
  void aLoginEntryThatCannotBeWrittenIsSaid();
};

void TrayTest::withoutATrayTheOptionsSaySoAndStayOff() {
  // The offscreen desktop has no tray, as the program asks it.
  {
    nuvelo::testing::Session s(U"199812");
    DiaryTray* tray = s.window->tray();
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
    QVERIFY(!tray->available());
    QVERIFY(!tray->showOption()->isEnabled());
  }
  TraySession s;
  s.trayThere = false;
  s.diary.state.options.trayIcon = true;  // kept on from a desktop that had one
  s.tray()->refresh();
  QVERIFY(!s.tray()->active());
  QAction* option = s.tray()->showOption();
  QVERIFY(!option->isEnabled());
  QVERIFY(!option->isChecked());
  QVERIFY(option->toolTip().contains(QStringLiteral("通知領域がない")));
  QVERIFY(!s.tray()->remindOption()->isEnabled());
  QVERIFY(s.tray()->remindOption()->toolTip().contains(QStringLiteral("通知領域がない")));
  QVERIFY(!s.tray()->icon()->isVisible());
  // Kept on, it keeps looking: a panel that comes up after the diary gets the icon.
  auto* check = s.tray()->findChild<QTimer*>(QStringLiteral("tmrReminder"));
  QVERIFY(check && check->isActive());
  s.trayThere = true;
  s.tray()->refresh();
  QVERIFY(s.tray()->icon()->isVisible());
  s.trayThere = false;
  s.tray()->refresh();
  // The close box ends the diary as it always does.
  QVERIFY(s.window->close());
  QVERIFY(!s.window->isVisible());
  QVERIFY(s.told.isEmpty());
}

void TrayTest::theIconShowsTodaysMinutesAndTheOptionIsKept() {
  TraySession s;
  DiaryTray* tray = s.tray();
  QVERIFY(tray->showOption()->isEnabled());
  QVERIFY(!tray->showOption()->isChecked());
  QVERIFY(!tray->remindOption()->isEnabled());
  QVERIFY(tray->remindOption()->toolTip().contains(QStringLiteral("通知領域に表示")));
  s.turnOn();
  QVERIFY(tray->showOption()->isChecked());
  QVERIFY(tray->remindOption()->isEnabled());
  QVERIFY(tray->icon()->isVisible());
  QVERIFY(s.settingsBytes().ends_with("[NUVELO]\r\nTRAY=ON\r\n"));
  QCOMPARE(tray->icon()->toolTip(), QStringLiteral("Nuvelo 今日の唱題 0分"));
  s.recordToday(U"45");
  QCOMPARE(tray->icon()->toolTip(), QStringLiteral("Nuvelo 今日の唱題 45分"));
  QVERIFY(tray->icon()->contextMenu() == tray->menu());
  QStringList items;
  for (QAction* a : tray->menu()->actions()) items << a->text();
  QCOMPARE(items, (QStringList{"今日を記録", "唱題ﾀｲﾏｰ", "表示", "終了"}));

  tray->showOption()->trigger();
  QVERIFY(!tray->active());
  QVERIFY(!tray->icon()->isVisible());
  QVERIFY(s.settingsBytes().ends_with("[NUVELO]\r\nTRAY=OFF\r\n"));
}

void TrayTest::theCloseBoxHidesOnlyWhileTheIconIsOn() {
  TraySession s;
  s.turnOn();
  QVERIFY(!s.window->close());
  QVERIFY(s.window->isHidden());
  QVERIFY(!s.diary.mainWindowClosed);
  QCOMPARE(s.told, QStringList{QString::fromUtf8(nuvelo::ui::kHiddenToTray)});
  s.trayItem("trayShow")->trigger();
  QVERIFY(s.window->isVisible());
  // The second hide says nothing more.
  QVERIFY(!s.window->close());
  QVERIFY(s.window->isHidden());
  QCOMPARE(s.told.size(), 1);
  // Turned off while hidden, the window comes back: there would be no way to it.
  s.tray()->showOption()->trigger();
  QVERIFY(s.window->isVisible());
  QVERIFY(s.window->close());
  QVERIFY(!s.window->isVisible());
}

void TrayTest::quitFromTheTrayEndsTheDiary() {
  TraySession s;
  s.turnOn();
  QVERIFY(!s.window->close());
  // Hidden, the window's closing is not Qt's last window closing: the tray ends the program.
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(7); });
  watchdog.start(5000);
  QTimer::singleShot(0, s.tray(), [&] { s.trayItem("trayQuit")->trigger(); });
  QCOMPARE(QCoreApplication::exec(), 0);
  QCOMPARE(s.shell.closed, 1);
  QVERIFY(s.diary.mainWindowClosed);
  QVERIFY(!s.window->isVisible());
  QVERIFY(!s.tray()->icon()->isVisible());
}

void TrayTest::quitFromTheMenuEndsItWithTheIconOn() {
  TraySession s;
  s.turnOn();
  s.action("Menumenu(3)")->trigger();
  QCOMPARE(s.shell.closed, 1);
  QVERIFY(!s.window->isVisible());
  QVERIFY(!s.tray()->icon()->isVisible());
  QVERIFY(s.told.isEmpty());
}

void TrayTest::theTraysMenuRecordsTodayAndOpensTheTimer() {
  TraySession s(U"199806");
  s.turnOn();
  QVERIFY(!s.window->close());
  s.typing(U"30", U"");
  s.trayItem("trayRecordToday")->trigger();
  QVERIFY(s.window->isVisible());
  QCOMPARE(s.diary.state.yearMonth, nuvelo::YearMonth(1998, 12));
  QCOMPARE(s.shell.entryShown, 1);
  QCOMPARE(s.shell.entryForms.at(0).dateLabel, std::u32string(U"1998/12/20"));
  QCOMPARE(nuvelo::recordedMinutes(s.folder.path(), ymd(1998, 12, 20)), std::optional<std::int64_t>(30));
  QCOMPARE(s.window->focusWidget(), static_cast<QWidget*>(s.window->dayLabel(20)));
  QCOMPARE(s.tray()->icon()->toolTip(), QStringLiteral("Nuvelo 今日の唱題 30分"));

  s.trayItem("trayTimer")->trigger();
  QVERIFY(s.window->timerWindow());
  QVERIFY(s.window->timerWindow()->isVisible());
}

void TrayTest::theRemindDialogKeepsTheTime() {
  TraySession s;
  s.turnOn();
  {
    ModalAnswer answer(QStringLiteral("frmRemind"), [](QWidget* d) {
      auto* remind = d->findChild<QCheckBox*>(QStringLiteral("chkRemind"));
      auto* time = d->findChild<QTimeEdit*>(QStringLiteral("timRemind"));
      QVERIFY(!remind->isChecked());
      QVERIFY(!time->isEnabled());
      remind->setChecked(true);
      QVERIFY(time->isEnabled());
      time->setTime(QTime(21, 30));
      d->findChild<QPushButton*>(QStringLiteral("cmdRemindOK"))->click();
    });
    s.tray()->remindOption()->trigger();
    QVERIFY(answer.found());
  }
  QVERIFY(s.settingsBytes().ends_with("TRAY=ON\r\nREMIND=21:30\r\n"));
  QCOMPARE(s.diary.state.options.remindAt, std::optional<TimeOfDay>(TimeOfDay{21, 30}));
  {
    // Cancelled: nothing changes.
    ModalAnswer answer(QStringLiteral("frmRemind"), [](QWidget* d) {
      QCOMPARE(d->findChild<QTimeEdit*>(QStringLiteral("timRemind"))->time(), QTime(21, 30));
      d->findChild<QCheckBox*>(QStringLiteral("chkRemind"))->setChecked(false);
      d->findChild<QPushButton*>(QStringLiteral("cmdRemindCancel"))->click();
    });
    s.tray()->remindOption()->trigger();
    QVERIFY(answer.found());
  }
  QVERIFY(s.settingsBytes().ends_with("REMIND=21:30\r\n"));
  {
    ModalAnswer answer(QStringLiteral("frmRemind"), [](QWidget* d) {
      for (QWidget* w : d->findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
          QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
      d->findChild<QCheckBox*>(QStringLiteral("chkRemind"))->setChecked(false);
      d->findChild<QPushButton*>(QStringLiteral("cmdRemindOK"))->click();
    });
    s.tray()->remindOption()->trigger();
    QVERIFY(answer.found());
  }
  QVERIFY(s.settingsBytes().ends_with("REMIND=\r\n"));
  QCOMPARE(s.diary.state.options.remindAt, std::nullopt);
}

void TrayTest::theReminderAtItsTimeOnAnEmptyDayOnceADayAndAfterAWake() {
  TraySession s;
  s.turnOn();
  nuvelo::setRemindTime(s.diary, TimeOfDay{21, 0});
  auto* check = s.tray()->findChild<QTimer*>(QStringLiteral("tmrReminder"));
  QVERIFY(check && check->isActive());
  QCOMPARE(check->interval(), 30000);

  s.at(20, 20, 59, 30);
  s.tray()->checkReminder();
  QVERIFY(s.told.isEmpty());
  s.at(20, 21, 0);
  s.tray()->checkReminder();
  QCOMPARE(s.told, QStringList{kReminder});
  s.at(20, 21, 0, 30);
  s.tray()->checkReminder();
  s.at(20, 23, 59, 30);
  s.tray()->checkReminder();
  QCOMPARE(s.told.size(), 1);  // once a day

  // A recorded day: nothing.
  s.at(21, 20, 0);
  s.recordToday(U"15");
  s.at(21, 21, 0);
  s.tray()->checkReminder();
  QCOMPARE(s.told.size(), 1);

  // Asleep from before the time on the 22nd, awake after it: told at the first check.
  s.at(22, 20, 50);
  s.tray()->checkReminder();
  QCOMPARE(s.told.size(), 1);
  s.at(22, 23, 40);
  s.tray()->checkReminder();
  QCOMPARE(s.told, (QStringList{kReminder, kReminder}));

  // With the icon off there is no reminder, and no check runs.
  s.tray()->showOption()->trigger();
  QVERIFY(!check->isActive());
  s.at(23, 21, 0);
  s.tray()->checkReminder();
  QCOMPARE(s.told.size(), 2);
}

// The entry in its system's form: a freedesktop entry, or on Windows a shortcut
// read back through the shell.
void TrayTest::theLoginEntryIsWrittenAndRemoved() {
  TraySession s;
  nuvelo::testing::TempFolder place;
  nuvelo::ui::LoginStart* login = s.window->loginStart();
  login->setFolder(place.path() / "autostart");
#ifdef _WIN32
  const std::filesystem::path program = place.path() / "Programs" / "Nuvelo" / "nuvelo.exe";
#else
  const std::filesystem::path program = "/opt/nuvelo/bin/nuvelo";
#endif
  login->setProgram(program);
  QAction* item = s.action("mnuLoginStart");
  QVERIFY(item && item == login->action());
  QVERIFY(item->isEnabled());
  QVERIFY(!item->isChecked());  // off by default
  item->trigger();
  QVERIFY(item->isChecked());
  const std::filesystem::path entry = nuvelo::autostartFile(login->folder());
  QVERIFY(std::filesystem::is_regular_file(entry));
#ifdef _WIN32
  const auto target = nuvelo::testing::readShortcut(entry);
  QVERIFY(target);
  QCOMPARE(target->program, program);
  QCOMPARE(target->folder, std::filesystem::absolute(s.folder.path()));
#else
  std::ifstream in(entry, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  QVERIFY(text.find("\nExec=\"/opt/nuvelo/bin/nuvelo\"\n") != std::string::npos);
  QVERIFY(text.find("\nPath=" + std::filesystem::absolute(s.folder.path()).string() + "\n") != std::string::npos);
#endif
  item->trigger();
  QVERIFY(!item->isChecked());
  QVERIFY(!std::filesystem::exists(entry));
  QVERIFY(s.messages.entries.empty());
}

void TrayTest::aLoginEntryThatCannotBeWrittenIsSaid() {
  TraySession s;
  nuvelo::testing::TempFolder place;
  std::ofstream(place.path() / "file") << "not a folder";
  nuvelo::ui::LoginStart* login = s.window->loginStart();
  login->setFolder(place.path() / "file");
  login->action()->trigger();
  QVERIFY(!login->action()->isChecked());
  QCOMPARE(s.messages.texts(), std::vector<std::u32string>{U"ﾒﾆｭｰｴﾗｰ Menumenu"});
}

QTEST_MAIN(TrayTest)
#include "tray_test.moc"
