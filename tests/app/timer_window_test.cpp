// 唱題ﾀｲﾏｰ: counting, pausing and resuming on a fixed clock, recording
// through the entry dialog, staying on top, and the question when a window
// closes on time not yet recorded.

#include <QAccessible>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/timer_window.h"
#include "support/modal_answer.h"
#include "widgets/widgets.h"
#include "window_session.h"

using namespace std::chrono_literals;
using nuvelo::testing::ModalAnswer;
using nuvelo::testing::press;
using nuvelo::testing::Session;
using nuvelo::testing::ymd;
using nuvelo::ui::TimerWindow;

namespace {

TimerWindow* openTimer(Session& s) {
  s.action("mnuTimer")->trigger();
  return s.window->timerWindow();
}

void click(TimerWindow* t, const char* button) {
  QTest::mouseClick(t->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
}

}  // namespace

class TimerWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void timerCountsPausesAndResumes();
  void timerRecordsThroughTheEntryDialog();
  void timerEntryClosedKeepsTheTime();
  void timerStaysOnTopWhenAsked();
  void spaceKeepsWorkingTheTimer();
  void lengthReachedBringsTheWindowToTheFront();
  void closingAsksAboutUnrecordedTime_data();
  void closingAsksAboutUnrecordedTime();
  void questionBox_data();
  void questionBox();
};

void TimerWindowTest::timerCountsPausesAndResumes() {
  Session s(U"199812");
  TimerWindow* t = openTimer(s);
  QVERIFY(t && t->isVisible());
  QCOMPARE(t->windowTitle(), QStringLiteral("唱題ﾀｲﾏｰ"));
  QVERIFY(t->windowFlags() & Qt::Tool);
  // A reader is told it is a window, named by its title.
  QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(t);
  QCOMPARE(reader->role(), QAccessible::Window);
  QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("唱題ﾀｲﾏｰ"));
  QCOMPARE(t->elapsedShown(), QStringLiteral("0:00"));
  for (const char* b : {"cmdStart", "cmdPause", "cmdRecord"})
    QVERIFY(!t->findChild<QPushButton*>(QLatin1String(b))->accessibleName().isEmpty());
  QCOMPARE(t->findChild<QPushButton*>("cmdStart")->text(), QStringLiteral("開始"));
  QCOMPARE(t->findChild<QPushButton*>("cmdPause")->text(), QStringLiteral("一時停止"));
  QCOMPARE(t->findChild<QPushButton*>("cmdRecord")->text(), QStringLiteral("記録"));
  QVERIFY(!t->findChild<QCheckBox*>("chkOnTop")->accessibleName().isEmpty());
  QVERIFY(t->findChild<QLabel*>("lblElapsed")->accessibleName().contains(QStringLiteral("0:00")));

  click(t, "cmdStart");
  s.clock->advance(10min + 5s);
  t->refresh();
  QCOMPARE(t->elapsedShown(), QStringLiteral("10:05"));
  click(t, "cmdPause");
  s.clock->advance(30min);
  t->refresh();
  QCOMPARE(t->elapsedShown(), QStringLiteral("10:05"));
  QVERIFY(!t->findChild<QPushButton*>("cmdPause")->isEnabled());
  click(t, "cmdStart");
  s.clock->advance(1h + 32min + 25s);
  t->refresh();
  QCOMPARE(t->elapsedShown(), QStringLiteral("1:42:30"));
  QVERIFY(!t->findChild<QPushButton*>("cmdStart")->isEnabled());
}

void TimerWindowTest::timerRecordsThroughTheEntryDialog() {
  Session s(U"199811", ymd(1998, 12, 5));
  QVERIFY(s.active());
  s.typing(U"100", U"朝");
  s.window->dayLabel(5)->setFocus();
  press(Qt::Key_PageDown);
  s.window->dayLabel(5)->setFocus();
  press(Qt::Key_Return);  // 100 minutes already on 5 December
  press(Qt::Key_PageUp);  // and November shown
  s.messages.entries.clear();
  TimerWindow* t = openTimer(s);
  click(t, "cmdStart");
  s.clock->advance(42min + 30s);
  s.confirmingPrefill();
  click(t, "cmdRecord");
  QVERIFY(s.shell.entryForms.back().dateLabel == U"1998/12/05");
  QVERIFY(s.shell.entryForms.back().minutes == U"142");
  QCOMPARE(s.caption(), QStringLiteral("1998年12月度"));
  QCOMPARE(s.window->dayLabel(5)->text(), QStringLiteral(" 5 土 142分  7100遍 朝　　　　　　　　　　　　　　　"));
  QVERIFY(s.messages.texts() == std::vector<std::u32string>{U"素晴らしい一日でしたね。明日からも頑張ってください。"});
  // The seconds beyond the minutes stay on the clock, stopped.
  QCOMPARE(t->elapsedShown(), QStringLiteral("0:30"));
  s.clock->advance(1min);
  t->refresh();
  QCOMPARE(t->elapsedShown(), QStringLiteral("0:30"));
  QCOMPARE(s.window->focusWidget(), s.window->dayLabel(5));
  // Nothing a day could hold is left to ask about: the window closes at once.
  QVERIFY(t->close());
  QVERIFY(s.messages.questions.empty());
  QCOMPARE(t->elapsedShown(), QStringLiteral("0:00"));
}

void TimerWindowTest::timerEntryClosedKeepsTheTime() {
  Session s(U"199812", ymd(1998, 12, 5));
  TimerWindow* t = openTimer(s);
  click(t, "cmdStart");
  s.clock->advance(42min + 30s);
  s.shell.onEntry = nullptr;  // the dialog's close box
  click(t, "cmdRecord");
  QCOMPARE(s.shell.entryShown, 1);
  QVERIFY(s.diary.page.day(5).minutes == U"   ");
  QVERIFY(!std::filesystem::exists(s.folder.path() / "REDOZAV" / "1998.pelrin") ||
          std::filesystem::file_size(s.folder.path() / "REDOZAV" / "1998.pelrin") == 0);
  // Still running, and counting on.
  s.clock->advance(5min);
  t->refresh();
  QCOMPARE(t->elapsedShown(), QStringLiteral("47:30"));
  QVERIFY(!t->findChild<QPushButton*>("cmdStart")->isEnabled());
  QVERIFY(t->findChild<QPushButton*>("cmdPause")->isEnabled());
  QVERIFY(s.messages.entries.empty());
}

void TimerWindowTest::timerStaysOnTopWhenAsked() {
  Session s(U"199812");
  TimerWindow* t = openTimer(s);
  QVERIFY(!(t->windowFlags() & Qt::WindowStaysOnTopHint));
  t->findChild<QCheckBox*>("chkOnTop")->setChecked(true);
  QVERIFY(t->windowFlags() & Qt::WindowStaysOnTopHint);
  QVERIFY(t->isVisible());
  t->findChild<QCheckBox*>("chkOnTop")->setChecked(false);
  QVERIFY(!(t->windowFlags() & Qt::WindowStaysOnTopHint));
}

// Space on 開始, then Space again: the focus goes to the button that now
// applies, never down the chain to 常に手前に表示.
void TimerWindowTest::spaceKeepsWorkingTheTimer() {
  Session s(U"199812");
  TimerWindow* t = openTimer(s);
  QVERIFY(QTest::qWaitForWindowActive(t));
  auto* start = t->findChild<QPushButton*>("cmdStart");
  auto* pause = t->findChild<QPushButton*>("cmdPause");
  start->setFocus();
  QTest::keyClick(start, Qt::Key_Space);
  QVERIFY(s.diary.timer.running());
  QCOMPARE(t->focusWidget(), pause);
  s.clock->advance(3min);
  QTest::keyClick(pause, Qt::Key_Space);
  QVERIFY(!s.diary.timer.running());
  QCOMPARE(t->focusWidget(), start);
  QTest::keyClick(start, Qt::Key_Space);
  QVERIFY(s.diary.timer.running());
  QCOMPARE(t->focusWidget(), pause);
  QVERIFY(!(t->windowFlags() & Qt::WindowStaysOnTopHint));
  QVERIFY(!t->findChild<QCheckBox*>("chkOnTop")->isChecked());
}

void TimerWindowTest::lengthReachedBringsTheWindowToTheFront() {
  Session s(U"199812");
  TimerWindow* t = openTimer(s);
  auto* length = t->findChild<QSpinBox*>("spnLength");
  QVERIFY(length);
  QCOMPARE(length->accessibleName(), QStringLiteral("長さ"));
  QCOMPARE(length->text(), QStringLiteral("なし"));
  length->setValue(20);
  QCOMPARE(s.diary.state.options.timerLength, std::optional<int>(20));
  QVERIFY(s.settingsBytes().find("[NUVELO]\r\nTIMER=20\r\n") != std::string::npos);
  click(t, "cmdStart");
  // The diary in front, the timer behind it.
  s.window->activateWindow();
  QTRY_VERIFY(s.window->isActiveWindow());
  s.clock->advance(19min + 59s);
  t->refresh();
  QVERIFY(!t->isActiveWindow());
  s.clock->advance(1s);
  t->refresh();
  QTRY_VERIFY(t->isActiveWindow());
  QVERIFY(s.diary.timer.running());  // the count goes on
  // Reached once: brought to the front once.
  s.window->activateWindow();
  QTRY_VERIFY(s.window->isActiveWindow());
  s.clock->advance(1min);
  t->refresh();
  QTest::qWait(50);
  QVERIFY(s.window->isActiveWindow());
  QCOMPARE(t->elapsedShown(), QStringLiteral("21:00"));
  QVERIFY(s.messages.entries.empty());
}

void TimerWindowTest::closingAsksAboutUnrecordedTime_data() {
  QTest::addColumn<bool>("mainWindow");
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("closes");
  QTest::addColumn<QString>("minutes");
  for (const bool main : {false, true}) {
    const char* which = main ? "diary" : "timer";
    QTest::addRow("%s 記録する", which) << main << 0 << true << " 42";
    QTest::addRow("%s 記録しない", which) << main << 1 << true << "   ";
    QTest::addRow("%s キャンセル", which) << main << 2 << false << "   ";
  }
}

void TimerWindowTest::closingAsksAboutUnrecordedTime() {
  QFETCH(bool, mainWindow);
  QFETCH(int, answer);
  QFETCH(bool, closes);
  QFETCH(QString, minutes);
  Session s(U"199812", ymd(1998, 12, 5));
  TimerWindow* t = openTimer(s);
  click(t, "cmdStart");
  s.clock->advance(42min + 30s);
  s.confirmingPrefill();
  s.messages.answers = {static_cast<std::size_t>(answer)};
  QWidget* closing = mainWindow ? static_cast<QWidget*>(s.window.get()) : t;
  QCOMPARE(closing->close(), closes);
  QCOMPARE(closing->isVisible(), !closes);
  QVERIFY(s.window->isVisible() == (!mainWindow || !closes));
  QCOMPARE(s.messages.questions.size(), std::size_t{1});
  QVERIFY(s.messages.questions[0].text == U"唱題ﾀｲﾏｰの42分30秒が記録されていません。記録しますか？");
  QVERIFY(s.messages.questions[0].title == U"Nuvelo 3.1.0");
  QCOMPARE(nuvelo::ui::toQString(s.diary.page.day(5).minutes), minutes);
  QCOMPARE(t->elapsedShown(), answer == 2 ? QStringLiteral("42:30") : QStringLiteral("0:00"));
}

void TimerWindowTest::questionBox_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("answer");
  QTest::newRow("記録する") << "answer0" << 0;
  QTest::newRow("記録しない") << "answer1" << 1;
  QTest::newRow("キャンセル") << "answer2" << 2;
  QTest::newRow("Esc") << "" << 2;
}

void TimerWindowTest::questionBox() {
  QFETCH(QString, button);
  QFETCH(int, answer);
  nuvelo::ui::QtMessages messages;
  QStringList captions;
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  ModalAnswer answering([] { return static_cast<QWidget*>(nuvelo::testing::openMessageBox()); },
                        [&](QWidget* w) {
                          auto* box = qobject_cast<QMessageBox*>(w);
                          title = box->windowTitle();
                          text = box->text();
                          icon = box->icon();
                          // Left to right as shown.
                          QList<QAbstractButton*> buttons = box->buttons();
                          std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
                            return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
                          });
                          for (QAbstractButton* b : buttons) captions << b->text();
                          if (button.isEmpty())
                            QTest::keyClick(box, Qt::Key_Escape);
                          else
                            box->findChild<QPushButton*>(button)->click();
                        });
  const std::size_t chosen =
      messages.ask(nuvelo::timerUnrecordedQuestion(std::chrono::minutes(12) + std::chrono::seconds(34)),
                   {U"記録する", U"記録しない", U"キャンセル"});
  QVERIFY(answering.found());
  QCOMPARE(static_cast<int>(chosen), answer);
  QCOMPARE(icon, QMessageBox::Question);
  QCOMPARE(title, QStringLiteral("Nuvelo 3.1.0"));
  QCOMPARE(text, QStringLiteral("唱題ﾀｲﾏｰの12分34秒が記録されていません。記録しますか？"));
  QCOMPARE(captions, (QStringList{"記録する", "記録しない", "キャンセル"}));
}

QTEST_MAIN(TimerWindowTest)
#include "timer_window_test.moc"
