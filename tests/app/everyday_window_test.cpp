// The main window for everyday use: the keyboard, today's line, this month,
// opening at this month and the chanting timer. "Today" and the timer's clock
// are fixed by each test.

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "app/main_window.h"
#include "app/startup.h"
#include "app/timer_window.h"
#include "diary/day_entry.h"
#include "diary/diary.h"
#include "ledger/settings_file.h"
#include "platform/atomic_file.h"
#include "support/fake_clock.h"
#include "support/fake_windows.h"
#include "support/modal_answer.h"
#include "support/recorded_messages.h"
#include "support/settings_fixture.h"
#include "support/temp_folder.h"
#include "widgets/widgets.h"

using namespace std::chrono_literals;
using nuvelo::Date;
using nuvelo::Diary;
using nuvelo::EntryForm;
using nuvelo::Messages;
using nuvelo::RecordedMessages;
using nuvelo::testing::FakeWindows;
using nuvelo::testing::ModalAnswer;
using nuvelo::testing::TempFolder;
using nuvelo::ui::DayLabel;
using nuvelo::ui::FrmMain;
using nuvelo::ui::TimerWindow;

namespace {

Date ymd(int y, int m, int d) { return Date::fromYmd(y, m, d).value(); }

const std::string kSettings = nuvelo::testing::settingsFileBytes({});

// A diary on a fresh folder, its page built for `yearMonth` on the fixed
// `today`, in the window with the real handlers.
struct Session {
  TempFolder folder;
  RecordedMessages messages;
  FakeWindows shell;
  Diary diary{messages, shell};
  std::shared_ptr<nuvelo::testing::FakeClock> clock = nuvelo::testing::fakeClock();
  Date today;
  std::unique_ptr<FrmMain> window;

  explicit Session(const char32_t* yearMonth, Date fixedToday = ymd(1998, 12, 20)) : today(fixedToday) {
    std::filesystem::create_directory(folder.path() / "REDOZAV");
    nuvelo::replaceFileAtomically(nuvelo::settingsPath(folder.path()), kSettings);
    diary.state.folder = folder.path();
    diary.state.rate = 3000;
    diary.state.yearMonth = nuvelo::YearMonth::fromSetting(yearMonth);
    diary.today = [this] { return today; };
    diary.timer = nuvelo::ChantingTimer(clock);
    nuvelo::rebuildMonthPage(diary);
    window = std::make_unique<FrmMain>(diary);
    window->show();
    window->activateWindow();
  }
  bool active() const { return QTest::qWaitForWindowActive(window.get()); }
  // The entry dialog confirmed with 入力 as it opened.
  void confirmingPrefill() {
    shell.onEntry = [](const EntryForm& form, Messages& m) {
      return nuvelo::checkDayEntry(form.minutes, form.note, m);
    };
  }
  void typing(std::u32string minutes, std::u32string note) {
    shell.onEntry = [minutes, note](const EntryForm&, Messages& m) { return nuvelo::checkDayEntry(minutes, note, m); };
  }
  QString caption() const { return window->findChild<QLabel*>("lblYYYYMM")->text(); }
  QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(QLatin1String(name)); }
  QAction* action(const char* name) const { return window->findChild<QAction*>(QLatin1String(name)); }
  std::string settingsBytes() const {
    return nuvelo::readWholeFile(nuvelo::settingsPath(folder.path())).value_or("<none>");
  }
};

// The key goes where the keyboard would send it: to the widget with the focus.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* w = QApplication::focusWidget();
  QVERIFY(w);
  QTest::keyClick(w, static_cast<Qt::Key>(key), modifiers);
}

QString focused() {
  QWidget* w = QApplication::focusWidget();
  return w ? w->objectName() : QStringLiteral("<none>");
}

QString line(int d) { return QStringLiteral("lblDay(%1)").arg(d); }

int markedLine(const FrmMain& w) {
  int marked = 0;
  for (int d = 1; d <= 31; ++d)
    if (w.dayLabel(d)->isToday()) marked = marked ? -1 : d;
  return marked;
}

QAccessibleInterface* accessible(QObject* o) { return QAccessible::queryAccessibleInterface(o); }

TimerWindow* openTimer(Session& s) {
  s.action("mnuTimer")->trigger();
  return s.window->timerWindow();
}

void click(TimerWindow* t, const char* button) {
  QTest::mouseClick(t->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
}

}  // namespace

class EverydayWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void tabGoesThroughButtonsAndDays_data();
  void tabGoesThroughButtonsAndDays();
  void arrowsMoveOverVisibleDays_data();
  void arrowsMoveOverVisibleDays();
  void enterAndSpaceArePresses_data();
  void enterAndSpaceArePresses();
  void pageKeysStepMonths();
  void homeAndThisMonthShowTodaysMonth();
  void focusStaysOnTheStepButtons();
  void startAtThisMonthAcrossARestart();
  void todaysLineIsMarked();
  void markerMovesAfterMidnight();
  void focusFrameIsDottedInsideTheBorder();
  void menuOrderAndNames();
  void timerCountsPausesAndResumes();
  void timerRecordsThroughTheEntryDialog();
  void timerEntryClosedKeepsTheTime();
  void timerStaysOnTopWhenAsked();
  void closingAsksAboutUnrecordedTime_data();
  void closingAsksAboutUnrecordedTime();
  void questionBox_data();
  void questionBox();
};

void EverydayWindowTest::tabGoesThroughButtonsAndDays_data() {
  QTest::addColumn<QString>("month");
  QTest::addColumn<int>("days");
  QTest::newRow("28 days") << "199902" << 28;
  QTest::newRow("29 days") << "199602" << 29;
  QTest::newRow("30 days") << "199904" << 30;
  QTest::newRow("31 days") << "199812" << 31;
}

void EverydayWindowTest::tabGoesThroughButtonsAndDays() {
  QFETCH(QString, month);
  QFETCH(int, days);
  Session s(nuvelo::ui::fromQString(month).c_str(), ymd(2024, 2, 29));
  QVERIFY(s.active());
  QCOMPARE(focused(), line(1));  // no line of today on this page
  QStringList forward;
  for (int i = 0; i < days + 2; ++i) {
    press(Qt::Key_Tab);
    forward << focused();
  }
  QStringList expected;
  for (int d = 2; d <= days; ++d) expected << line(d);
  expected << "cmdTime(0)"
           << "cmdTime(1)" << line(1);
  QCOMPARE(forward, expected);
  press(Qt::Key_Backtab, Qt::ShiftModifier);
  QCOMPARE(focused(), QStringLiteral("cmdTime(1)"));
  press(Qt::Key_Backtab, Qt::ShiftModifier);
  press(Qt::Key_Backtab, Qt::ShiftModifier);
  QCOMPARE(focused(), line(days));
}

void EverydayWindowTest::arrowsMoveOverVisibleDays_data() {
  QTest::addColumn<QString>("month");
  QTest::addColumn<int>("from");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("to");
  QTest::newRow("31: ↓ 15") << "199812" << 15 << int(Qt::Key_Down) << 16;
  QTest::newRow("31: ↑ 16") << "199812" << 16 << int(Qt::Key_Up) << 15;
  QTest::newRow("31: ↓ 31 stays") << "199812" << 31 << int(Qt::Key_Down) << 31;
  QTest::newRow("31: ↑ 1 stays") << "199812" << 1 << int(Qt::Key_Up) << 1;
  QTest::newRow("31: → 15") << "199812" << 15 << int(Qt::Key_Right) << 30;
  QTest::newRow("31: ← 31") << "199812" << 31 << int(Qt::Key_Left) << 15;
  QTest::newRow("30: ↓ 30 stays") << "199904" << 30 << int(Qt::Key_Down) << 30;
  QTest::newRow("30: → 15") << "199904" << 15 << int(Qt::Key_Right) << 30;
  QTest::newRow("29: → 15") << "199602" << 15 << int(Qt::Key_Right) << 29;
  QTest::newRow("28: → 14") << "199902" << 14 << int(Qt::Key_Right) << 28;
  QTest::newRow("28: ↓ 28 stays") << "199902" << 28 << int(Qt::Key_Down) << 28;
  QTest::newRow("28: ← 20") << "199902" << 20 << int(Qt::Key_Left) << 5;
}

void EverydayWindowTest::arrowsMoveOverVisibleDays() {
  QFETCH(QString, month);
  QFETCH(int, from);
  QFETCH(int, key);
  QFETCH(int, to);
  Session s(nuvelo::ui::fromQString(month).c_str());
  QVERIFY(s.active());
  s.window->dayLabel(from)->setFocus();
  press(key);
  QCOMPARE(focused(), line(to));
  QVERIFY(s.shell.entryForms.empty());
}

void EverydayWindowTest::enterAndSpaceArePresses_data() {
  QTest::addColumn<int>("key");
  QTest::newRow("Enter") << int(Qt::Key_Return);
  QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
  QTest::newRow("Space") << int(Qt::Key_Space);
}

void EverydayWindowTest::enterAndSpaceArePresses() {
  QFETCH(int, key);
  Session s(U"199812");
  QVERIFY(s.active());
  s.typing(U"120", U"唱題");
  s.window->dayLabel(5)->setFocus();
  press(key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
  QCOMPARE(s.shell.entryShown, 1);
  QVERIFY(s.shell.entryForms[0].dateLabel == U"1998/12/05");
  QCOMPARE(s.window->dayLabel(5)->text(), QStringLiteral(" 5 土 120分  6000遍 唱題　　　　　　　　　　　　　　"));
  QCOMPARE(s.window->findChild<QLabel*>("lblTukiKeiTime")->text(), QStringLiteral("月計 2時間 0分"));
  QVERIFY(s.messages.texts() == std::vector<std::u32string>{U"素晴らしい一日でしたね。明日からも頑張ってください。"});
  QVERIFY(std::filesystem::file_size(s.folder.path() / "REDOZAV" / "1998.pelrin") == 31 * 37);
  QCOMPARE(focused(), line(5));

  // A mouse press on day 6 takes the same road, and the focus with it.
  s.shell.onEntry = nullptr;
  QTest::mousePress(s.window->dayLabel(6), Qt::LeftButton);
  QCOMPARE(s.shell.entryShown, 2);
  QCOMPARE(focused(), line(6));
}

void EverydayWindowTest::pageKeysStepMonths() {
  Session s(U"199812", ymd(1998, 11, 20));
  QVERIFY(s.active());
  s.window->dayLabel(9)->setFocus();
  press(Qt::Key_PageDown);
  QCOMPARE(s.caption(), QStringLiteral("1999年 1月度"));
  QCOMPARE(focused(), line(1));
  press(Qt::Key_PageUp);
  press(Qt::Key_PageUp);
  QCOMPARE(s.caption(), QStringLiteral("1998年11月度"));
  QCOMPARE(focused(), line(20));  // today's line on this month's page
  // From the buttons too; the stepped month is not written.
  s.button("cmdTime(1)")->setFocus();
  press(Qt::Key_PageDown);
  QCOMPARE(s.caption(), QStringLiteral("1998年12月度"));
  QCOMPARE(focused(), line(1));
  QCOMPARE(s.settingsBytes(), kSettings);
}

void EverydayWindowTest::homeAndThisMonthShowTodaysMonth() {
  Session s(U"199812", ymd(2024, 2, 29));
  QVERIFY(s.active());
  s.window->dayLabel(3)->setFocus();
  press(Qt::Key_Home);
  QCOMPARE(s.caption(), QStringLiteral("2024年 2月度"));
  QVERIFY(!s.window->dayLabel(30)->isVisible());
  QCOMPARE(focused(), line(29));
  press(Qt::Key_PageUp);
  QCOMPARE(s.caption(), QStringLiteral("2024年 1月度"));
  s.action("mnuThisMonth")->trigger();
  QCOMPARE(s.caption(), QStringLiteral("2024年 2月度"));
  QCOMPARE(focused(), line(29));
  QCOMPARE(s.settingsBytes(), kSettings);
  QVERIFY(s.messages.entries.empty());
}

void EverydayWindowTest::focusStaysOnTheStepButtons() {
  Session s(U"199812");
  QVERIFY(s.active());
  QCOMPARE(focused(), line(20));  // at start-up: today's line
  QTest::mouseClick(s.button("cmdTime(0)"), Qt::LeftButton);
  QCOMPARE(s.caption(), QStringLiteral("1999年 1月度"));
  QCOMPARE(focused(), QStringLiteral("cmdTime(0)"));
  press(Qt::Key_Tab);
  press(Qt::Key_Space);
  QCOMPARE(s.caption(), QStringLiteral("1998年12月度"));
  QCOMPARE(focused(), QStringLiteral("cmdTime(1)"));
}

void EverydayWindowTest::startAtThisMonthAcrossARestart() {
  TempFolder folder(true);
  std::filesystem::create_directory(folder.path() / "REDOZAV");
  nuvelo::replaceFileAtomically(nuvelo::settingsPath(folder.path()), kSettings);
  const auto start = [](Diary& diary) {
    diary.today = [] { return ymd(2024, 2, 29); };
    return nuvelo::ui::startUp(diary);
  };
  RecordedMessages messages;
  FakeWindows shell;
  for (const bool on : {true, false}) {
    Diary diary(messages, shell);
    auto window = start(diary);
    QVERIFY(window);
    auto* item = window->findChild<QAction*>("mnuStartAtThisMonth");
    QVERIFY(item->isCheckable());
    QCOMPARE(item->isChecked(), !on);  // as the previous round left it
    item->trigger();
    QCOMPARE(item->isChecked(), on);
    QCOMPARE(nuvelo::readWholeFile(nuvelo::settingsPath(folder.path())).value_or(""),
             kSettings + (on ? "[NUVELO]\r\nSTART=TODAY\r\n" : "[NUVELO]\r\nSTART=SETTING\r\n"));

    Diary next(messages, shell);
    auto restarted = start(next);
    QVERIFY(restarted);
    QCOMPARE(restarted->findChild<QLabel*>("lblYYYYMM")->text(),
             on ? QStringLiteral("2024年 2月度") : QStringLiteral("1998年12月度"));
    QCOMPARE(restarted->findChild<QAction*>("mnuStartAtThisMonth")->isChecked(), on);
  }
  QVERIFY(messages.entries.empty());
}

void EverydayWindowTest::todaysLineIsMarked() {
  Session s(U"199812", ymd(1998, 12, 20));
  QCOMPARE(markedLine(*s.window), 20);
  for (int d = 1; d <= 31; ++d) {
    DayLabel* l = s.window->dayLabel(d);
    QCOMPARE(l->accessibleDescription(), d == 20 ? QStringLiteral("今日") : QString());
    const QImage img = l->grab().toImage();
    // The background right of the text (an empty note), and the border.
    QCOMPARE(img.pixelColor(img.width() - 4, img.height() / 2),
             d == 20 ? QColor(255, 255, 224) : FrmMain::backgroundColour());
    QCOMPARE(img.pixelColor(0, 0), QColor(0, 0, 0));
  }
  // Same text and colour as any other line of its kind: 20 December 1998 is a Sunday.
  QCOMPARE(s.window->dayLabel(20)->textColour(), QColor(255, 0, 0));
  QVERIFY(s.window->dayLabel(20)->text().startsWith(QStringLiteral("20 日 ")));

  QTest::mouseClick(s.button("cmdTime(0)"), Qt::LeftButton);
  QCOMPARE(markedLine(*s.window), 0);
  for (int d = 1; d <= 31; ++d) QVERIFY(s.window->dayLabel(d)->accessibleDescription().isEmpty());
}

void EverydayWindowTest::markerMovesAfterMidnight() {
  Session s(U"199812", ymd(1998, 12, 31));
  QCOMPARE(markedLine(*s.window), 31);
  s.today = ymd(1999, 1, 1);
  s.window->refreshToday();
  QCOMPARE(markedLine(*s.window), 0);
  QCOMPARE(s.caption(), QStringLiteral("1998年12月度"));  // the page stays
  s.today = ymd(1998, 12, 1);
  s.window->refreshToday();
  QCOMPARE(markedLine(*s.window), 1);
  // The next reading is due within the day, just past the coming midnight.
  const int due = s.window->msecsToTodayRefresh();
  QVERIFY(due >= 1000);
  QVERIFY(due <= 24 * 3600 * 1000 + 1000 + 3600 * 1000);  // a day, a second, and a clock change
}

void EverydayWindowTest::focusFrameIsDottedInsideTheBorder() {
  Session s(U"199812");
  QVERIFY(s.active());
  DayLabel* l = s.window->dayLabel(7);
  s.window->dayLabel(8)->setFocus();
  const QImage without = l->grab().toImage();
  QVERIFY(!accessible(l)->state().focused);
  l->setFocus();
  QVERIFY(l->hasFocus());
  QVERIFY(accessible(l)->state().focused);
  QVERIFY(accessible(l)->state().focusable);
  const QImage with = l->grab().toImage();
  QCOMPARE(with.size(), without.size());
  int changed = 0;
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x) {
      if (with.pixel(x, y) == without.pixel(x, y)) continue;
      ++changed;
      // Only the ring just inside the one-pixel border changes; text and border do not.
      const bool ring = x == 1 || y == 1 || x == with.width() - 2 || y == with.height() - 2;
      QVERIFY2(ring, qPrintable(QStringLiteral("pixel %1,%2 changed").arg(x).arg(y)));
    }
  QVERIFY(changed > 0);
  QVERIFY(changed < 2 * (with.width() + with.height()));  // dotted, not solid
  QCOMPARE(l->textColour(), QColor(0, 0, 0));
}

void EverydayWindowTest::menuOrderAndNames() {
  Session s(U"199812");
  auto* menu = s.window->findChild<QMenu*>("Mmenu");
  QStringList texts, names;
  for (QAction* a : menu->actions()) {
    texts << a->text();
    names << a->objectName();
  }
  QCOMPARE(texts, (QStringList{"累計(&R)", "推移(&G)", "今月(&T)", "唱題ﾀｲﾏｰ(&C)", "祝日を法律どおりに表示(&H)",
                               "起動時は今月を表示(&O)", "設定(&S)", "終了(&X)"}));
  QCOMPARE(names, (QStringList{"Menumenu(1)", "mnuProgress", "mnuThisMonth", "mnuTimer", "mnuHolidaysByLaw",
                               "mnuStartAtThisMonth", "Menumenu(2)", "Menumenu(3)"}));
  QAccessibleInterface* m = accessible(menu);
  QVERIFY(m);
  QCOMPARE(m->childCount(), 8);
  for (int i = 0; i < m->childCount(); ++i) QVERIFY(!m->child(i)->text(QAccessible::Name).isEmpty());
  QVERIFY(m->child(3)->text(QAccessible::Name).startsWith(QStringLiteral("唱題ﾀｲﾏｰ")));
  QVERIFY(m->child(5)->state().checkable);
}

void EverydayWindowTest::timerCountsPausesAndResumes() {
  Session s(U"199812");
  TimerWindow* t = openTimer(s);
  QVERIFY(t && t->isVisible());
  QCOMPARE(t->windowTitle(), QStringLiteral("唱題ﾀｲﾏｰ"));
  QVERIFY(t->windowFlags() & Qt::Tool);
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

void EverydayWindowTest::timerRecordsThroughTheEntryDialog() {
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
  QCOMPARE(t->elapsedShown(), QStringLiteral("0:00"));
  QCOMPARE(s.window->focusWidget(), s.window->dayLabel(5));
  // Nothing left to ask about: the window closes at once.
  QVERIFY(t->close());
  QVERIFY(s.messages.questions.empty());
}

void EverydayWindowTest::timerEntryClosedKeepsTheTime() {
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
  s.clock->advance(5min);
  t->refresh();
  QCOMPARE(t->elapsedShown(), QStringLiteral("42:30"));
  QVERIFY(t->findChild<QPushButton*>("cmdStart")->isEnabled());
  QVERIFY(s.messages.entries.empty());
}

void EverydayWindowTest::timerStaysOnTopWhenAsked() {
  Session s(U"199812");
  TimerWindow* t = openTimer(s);
  QVERIFY(!(t->windowFlags() & Qt::WindowStaysOnTopHint));
  t->findChild<QCheckBox*>("chkOnTop")->setChecked(true);
  QVERIFY(t->windowFlags() & Qt::WindowStaysOnTopHint);
  QVERIFY(t->isVisible());
  t->findChild<QCheckBox*>("chkOnTop")->setChecked(false);
  QVERIFY(!(t->windowFlags() & Qt::WindowStaysOnTopHint));
}

void EverydayWindowTest::closingAsksAboutUnrecordedTime_data() {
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

void EverydayWindowTest::closingAsksAboutUnrecordedTime() {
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
  QVERIFY(s.messages.questions[0].text == U"唱題ﾀｲﾏｰの時間が記録されていません。記録しますか？");
  QVERIFY(s.messages.questions[0].title == U"Nuvelo 3.1.0");
  QCOMPARE(nuvelo::ui::toQString(s.diary.page.day(5).minutes), minutes);
  QCOMPARE(t->elapsedShown(), answer == 2 ? QStringLiteral("42:30") : QStringLiteral("0:00"));
}

void EverydayWindowTest::questionBox_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("answer");
  QTest::newRow("記録する") << "answer0" << 0;
  QTest::newRow("記録しない") << "answer1" << 1;
  QTest::newRow("キャンセル") << "answer2" << 2;
  QTest::newRow("Esc") << "" << 2;
}

void EverydayWindowTest::questionBox() {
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
  const std::size_t chosen = messages.ask(nuvelo::kTimerUnrecorded, {U"記録する", U"記録しない", U"キャンセル"});
  QVERIFY(answering.found());
  QCOMPARE(static_cast<int>(chosen), answer);
  QCOMPARE(icon, QMessageBox::Question);
  QCOMPARE(title, QStringLiteral("Nuvelo 3.1.0"));
  QCOMPARE(text, QStringLiteral("唱題ﾀｲﾏｰの時間が記録されていません。記録しますか？"));
  QCOMPARE(captions, (QStringList{"記録する", "記録しない", "キャンセル"}));
}

QTEST_MAIN(EverydayWindowTest)
#include "everyday_window_test.moc"
