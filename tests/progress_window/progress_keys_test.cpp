// 記録の推移 from the keyboard: the day cursor over the year chart, Esc, Enter
// in the goal form, the goal days as typed, and the calendar beside them.

#include <QAccessible>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include "progress_window/month_bars.h"
#include "progress_window/year_chart.h"
#include "progress_window_fixture.h"
#include "support/modal_answer.h"
#include "widgets/widgets.h"

using nuvelo::Date;
using nuvelo::MessageKind;
using nuvelo::testing::child;
using nuvelo::testing::ProgressFixture;
using nuvelo::ui::ProgressWindow;
using nuvelo::ui::YearChart;

namespace {

Date ymd(int y, int m, int d) { return *Date::fromYmd(y, m, d); }

// The window opened from the menu and shown, on 2024 (today is 10 March 2024).
ProgressWindow* openWindow(ProgressFixture& f) {
  ProgressWindow* w = nuvelo::testing::openFromMenu(f);
  if (w && !QTest::qWaitForWindowExposed(w)) return nullptr;
  return w;
}

QLineEdit* box(QWidget* w, const char* name) { return child<QLineEdit>(w, name); }

}  // namespace

class ProgressKeysTest : public QObject {
  Q_OBJECT

 private slots:
  // Up and down are the square above and below (a day), left and right the
  // next column (a week); the cursor stays in the year.
  void theDayCursorMovesOverTheSquares() {
    ProgressFixture f;
    f.start();
    ProgressWindow* w = openWindow(f);
    QVERIFY(w);
    YearChart* chart = w->chart();
    QCOMPARE(chart->focusPolicy(), Qt::StrongFocus);
    chart->setFocus(Qt::TabFocusReason);
    QVERIFY(chart->hasFocus());
    // On focus the cursor is on today, its text read out and shown.
    QCOMPARE(chart->cursor(), ymd(2024, 3, 10));
    QCOMPARE(chart->accessibleName(), QStringLiteral("年の記録の図"));
    QCOMPARE(chart->accessibleDescription(), QStringLiteral("2024/03/10(日)\n0分 0遍"));
    QCOMPARE(QToolTip::text(), chart->accessibleDescription());

    const struct {
      Qt::Key key;
      Date expected;
    } moves[] = {
        {Qt::Key_Up, ymd(2024, 3, 9)},     {Qt::Key_Left, ymd(2024, 3, 2)},    {Qt::Key_Right, ymd(2024, 3, 9)},
        {Qt::Key_Down, ymd(2024, 3, 10)},  {Qt::Key_Home, ymd(2024, 1, 1)},    {Qt::Key_Up, ymd(2024, 1, 1)},
        {Qt::Key_Left, ymd(2024, 1, 1)},   {Qt::Key_Right, ymd(2024, 1, 8)},   {Qt::Key_End, ymd(2024, 12, 31)},
        {Qt::Key_Down, ymd(2024, 12, 31)}, {Qt::Key_Right, ymd(2024, 12, 31)}, {Qt::Key_Left, ymd(2024, 12, 24)},
    };
    for (const auto& m : moves) {
      QTest::keyClick(chart, m.key);
      QCOMPARE(chart->cursor(), m.expected);
      QCOMPARE(chart->accessibleDescription(), chart->toolTipOf(m.expected));
      QCOMPARE(QToolTip::text(), chart->toolTipOf(m.expected));
    }
    QTest::keyClick(chart, Qt::Key_Home);
    QTest::keyClick(chart, Qt::Key_Down);
    QCOMPARE(chart->accessibleDescription(), QStringLiteral("2024/01/02(火)\n0分 0遍"));

    // The cursor's ring is painted while the chart has the focus.
    const QRect cursorSquare = chart->squareRect(ymd(2024, 1, 2));
    const QPoint ring = cursorSquare.topLeft() - QPoint(1, 1);
    QCOMPARE(QColor(chart->grab().toImage().pixel(ring)), nuvelo::ui::kCursorRing);
    child<QPushButton>(w, "cmdPrint")->setFocus();
    QVERIFY(QColor(chart->grab().toImage().pixel(ring)) != nuvelo::ui::kCursorRing);
  }

  // A reader finds one object a day, read as the tooltip on one line, where
  // the square is; the cursor's day is the focused one.
  void eachDayIsAnObjectOfItsOwn() {
    ProgressFixture f;
    f.start();
    ProgressWindow* w = openWindow(f);
    QVERIFY(w);
    YearChart* chart = w->chart();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(chart);
    QCOMPARE(iface->role(), QAccessible::Chart);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("年の記録の図"));
    QCOMPARE(iface->childCount(), 366);  // 2024
    const struct {
      int index;
      Date day;
      const char* name;
    } days[] = {{0, ymd(2024, 1, 1), "2024/01/01(月) 0分 0遍"},
                {59, ymd(2024, 2, 29), "2024/02/29(木) 60分 3,000遍 閏日"},
                {68, ymd(2024, 3, 9), "2024/03/09(土) 45分 2,250遍 朝の唱題"},
                {70, ymd(2024, 3, 11), "2024/03/11(月)"},  // after today: no figures
                {365, ymd(2024, 12, 31), "2024/12/31(火)"}};
    const QRect chartOnScreen(chart->mapToGlobal(QPoint(0, 0)), chart->size());
    for (const auto& d : days) {
      QAccessibleInterface* day = iface->child(d.index);
      QVERIFY(day);
      QCOMPARE(day->text(QAccessible::Name), QString::fromUtf8(d.name));
      QCOMPARE(day->parent(), iface);
      QCOMPARE(iface->indexOfChild(day), d.index);
      const QRect r = day->rect();
      QCOMPARE(r, QRect(chart->mapToGlobal(chart->squareRect(d.day).topLeft()), chart->squareRect(d.day).size()));
      QVERIFY(chartOnScreen.contains(r));
      QCOMPARE(iface->childAt(r.center().x(), r.center().y()), day);
    }
    // Between the squares there is none.
    const QRect first = iface->child(0)->rect();
    QCOMPARE(iface->childAt(first.right() + 2, first.center().y()), nullptr);
    QVERIFY(!iface->child(366));

    chart->setFocus(Qt::TabFocusReason);
    QCOMPARE(iface->focusChild(), iface->child(69));  // today, 10 March
    QVERIFY(iface->child(69)->state().focused);
    QTest::keyClick(chart, Qt::Key_Up);
    QCOMPARE(iface->focusChild(), iface->child(68));
    QVERIFY(!iface->child(69)->state().focused);
    child<QPushButton>(w, "cmdPrint")->setFocus();
    QCOMPARE(iface->focusChild(), nullptr);

    // Another year has its own days: 2023 has 365.
    w->setYear(2023);
    QCOMPARE(iface->childCount(), 365);
    QCOMPARE(iface->child(364)->text(QAccessible::Name), QStringLiteral("2023/12/31(日) 10分 500遍 大晦日"));
    QVERIFY(!iface->child(365));
  }

  // The month bars: one object a month, where the month's column is.
  void eachMonthIsAnObjectOfItsOwn() {
    ProgressFixture f;
    f.start();
    ProgressWindow* w = openWindow(f);
    QVERIFY(w);
    auto* bars = child<nuvelo::ui::MonthBars>(w, "monthBars");
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(bars);
    QCOMPARE(iface->role(), QAccessible::Chart);
    QCOMPARE(iface->childCount(), 12);
    const QString names[] = {QStringLiteral("1月 0分 0遍"), QStringLiteral("2月 90分 4,500遍"),
                             QStringLiteral("3月 165分 8,250遍"), QStringLiteral("4月")};
    for (int m = 0; m < 4; ++m) QCOMPARE(iface->child(m)->text(QAccessible::Name), names[m]);
    const QRect barsOnScreen(bars->mapToGlobal(QPoint(0, 0)), bars->size());
    for (int m = 0; m < 12; ++m) {
      const QRect r = iface->child(m)->rect();
      QVERIFY2(barsOnScreen.contains(r), qPrintable(QString::number(m)));
      QCOMPARE(iface->childAt(r.center().x(), r.center().y()), iface->child(m));
      if (m > 0) QVERIFY(r.left() > iface->child(m - 1)->rect().right());
    }
  }

  void enterOnTheCursorShowsItsMonth_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
  }
  void enterOnTheCursorShowsItsMonth() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    ProgressFixture f;
    f.start();
    ProgressWindow* w = openWindow(f);
    YearChart* chart = w->chart();
    chart->setFocus(Qt::TabFocusReason);
    // From 1 January: eight weeks on, then three days down: 29 February.
    QTest::keyClick(chart, Qt::Key_Home);
    for (int i = 0; i < 8; ++i) QTest::keyClick(chart, Qt::Key_Right);
    for (int i = 0; i < 3; ++i) QTest::keyClick(chart, Qt::Key_Down);
    QCOMPARE(chart->cursor(), ymd(2024, 2, 29));
    QTest::keyClick(chart, static_cast<Qt::Key>(key), static_cast<Qt::KeyboardModifiers>(modifiers));
    QVERIFY(f.diary.state.yearMonth == nuvelo::YearMonth(2024, 2));
    QCOMPARE(f.main->findChild<QLabel*>(QStringLiteral("lblYYYYMM"))->text(), QStringLiteral("2024年 2月度"));
    QVERIFY(f.main->dayLabel(29)->text().contains(QStringLiteral("閏日")));
    QVERIFY(f.messages.entries.empty());
  }

  // Another year starts its cursor on 1 January; a refresh of the same year keeps it.
  void theCursorFollowsTheYearShown() {
    ProgressFixture f;
    f.start();
    ProgressWindow* w = openWindow(f);
    YearChart* chart = w->chart();
    chart->setFocus(Qt::TabFocusReason);
    QTest::keyClick(chart, Qt::Key_Up);
    w->refresh();
    QCOMPARE(chart->cursor(), ymd(2024, 3, 9));
    w->setYear(2023);
    QCOMPARE(chart->cursor(), ymd(2023, 1, 1));
    QCOMPARE(chart->accessibleDescription(), QStringLiteral("2023/01/01(日)\n0分 0遍"));
    QTest::keyClick(chart, Qt::Key_End);
    QCOMPARE(chart->accessibleDescription(), QStringLiteral("2023/12/31(日)\n10分 500遍\n大晦日"));
  }

  void escClosesTheWindow_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("the chart") << "yearChart";
    QTest::newRow("a goal box") << "txtGoalTarget";
    QTest::newRow("a button") << "cmdPrint";
  }
  void escClosesTheWindow() {
    QFETCH(QString, focus);
    ProgressFixture f;
    f.start();
    ProgressWindow* w = openWindow(f);
    auto* target = w->findChild<QWidget*>(focus);
    QVERIFY(target);
    target->setFocus(Qt::TabFocusReason);
    QTest::keyClick(target, Qt::Key_Escape);
    QTRY_VERIFY(!f.main->progressWindow());
    QVERIFY(f.main->isVisible());
  }

  void enterInTheGoalFormPressesSet_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("key");
    QTest::newRow("Enter in 目標遍数") << "txtGoalTarget" << int(Qt::Key_Return);
    QTest::newRow("Enter in 開始日") << "txtGoalFrom" << int(Qt::Key_Return);
    QTest::newRow("keypad Enter in 終了日") << "txtGoalUntil" << int(Qt::Key_Enter);
  }
  void enterInTheGoalFormPressesSet() {
    QFETCH(QString, where);
    QFETCH(int, key);
    ProgressFixture f;
    f.start();
    ProgressWindow* w = openWindow(f);
    const std::string pern = f.settingsBytes();
    nuvelo::testing::typeInto(box(w, "txtGoalTarget"), QStringLiteral("20000"));
    nuvelo::testing::typeInto(box(w, "txtGoalFrom"), QStringLiteral("2024/01/01"));
    nuvelo::testing::typeInto(box(w, "txtGoalUntil"), QStringLiteral("2024/03/19"));
    QLineEdit* in = box(w, where.toUtf8().constData());
    in->setFocus();
    QTest::keyClick(in, static_cast<Qt::Key>(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(f.settingsBytes(), pern + "[GOAL]\r\nTARGET=20000\r\nFROM=2024/01/01\r\nUNTIL=2024/03/19\r\n");
    QCOMPARE(nuvelo::testing::figure(w, nuvelo::ui::Figure::GoalReached), QStringLiteral("12,750遍"));
    QVERIFY(f.messages.entries.empty());
    QVERIFY(f.main->progressWindow());  // Enter is not Esc
  }

  void aGoalDayIsKeptAsYYYYMMDD_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("kept form") << "2026/01/01"
                               << "2026/01/01";
    QTest::newRow("short month and day") << "2026/1/1"
                                         << "2026/01/01";
    QTest::newRow("dashes") << "2026-01-01"
                            << "2026/01/01";
    QTest::newRow("short with dashes") << "2026-1-9"
                                       << "2026/01/09";
    QTest::newRow("blanks around") << " 2026/12/1 "
                                   << "2026/12/01";
    // Left for the goal's checks to refuse, trimmed only.
    QTest::newRow("mixed separators") << "2026/1-1"
                                      << "2026/1-1";
    QTest::newRow("two-digit year") << "26/1/1"
                                    << "26/1/1";
    QTest::newRow("three-digit day") << "2026/01/001"
                                     << "2026/01/001";
    QTest::newRow("dots") << "2026.01.01"
                          << "2026.01.01";
    QTest::newRow("full-width digits") << "２０２６/1/1"
                                       << "２０２６/1/1";
    QTest::newRow("empty") << "  "
                           << "";
  }
  void aGoalDayIsKeptAsYYYYMMDD() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QCOMPARE(nuvelo::ui::keptDateText(typed), kept);
  }

  // The forms as 設定 takes them: written as the file keeps them, and shown so.
  void theGoalFormTakesTheseDayForms() {
    ProgressFixture f;
    f.start();
    ProgressWindow* w = openWindow(f);
    const std::string pern = f.settingsBytes();
    nuvelo::testing::typeInto(box(w, "txtGoalTarget"), QStringLiteral("20000"));
    nuvelo::testing::typeInto(box(w, "txtGoalFrom"), QStringLiteral("2024/1/1"));
    nuvelo::testing::typeInto(box(w, "txtGoalUntil"), QStringLiteral("2024-03-19"));
    QTest::mouseClick(child<QPushButton>(w, "cmdGoalSet"), Qt::LeftButton);
    QVERIFY(f.messages.entries.empty());
    QCOMPARE(f.settingsBytes(), pern + "[GOAL]\r\nTARGET=20000\r\nFROM=2024/01/01\r\nUNTIL=2024/03/19\r\n");
    QCOMPARE(box(w, "txtGoalFrom")->text(), QStringLiteral("2024/01/01"));
    QCOMPARE(box(w, "txtGoalUntil")->text(), QStringLiteral("2024/03/19"));

    // A form still refused names the box, and nothing is written.
    const std::string before = f.settingsBytes();
    nuvelo::testing::typeInto(box(w, "txtGoalUntil"), QStringLiteral("2024/3-19"));
    QTest::mouseClick(child<QPushButton>(w, "cmdGoalSet"), Qt::LeftButton);
    QCOMPARE(f.messages.entries.size(), std::size_t(1));
    QCOMPARE(f.messages.entries[0].kind, MessageKind::Warning);
    QCOMPARE(nuvelo::ui::toQString(f.messages.entries[0].text),
             QStringLiteral("「終了日」に正しい日付(YYYY/MM/DD)を入力してください"));
    QCOMPARE(f.settingsBytes(), before);
  }

  // The calendar opens on the box's day (today when it holds none) and puts the chosen day in it.
  void theCalendarBesideADayBoxFillsIt_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QDate>("opensOn");
    QTest::addColumn<QString>("after");
    QTest::newRow("開始日, empty") << "cmdGoalFromCalendar"
                                   << "txtGoalFrom"
                                   << "" << QDate(2024, 3, 10) << "2024/03/11";
    QTest::newRow("終了日, a short form") << "cmdGoalUntilCalendar"
                                          << "txtGoalUntil"
                                          << "2024/4/5" << QDate(2024, 4, 5) << "2024/04/06";
  }
  void theCalendarBesideADayBoxFillsIt() {
    QFETCH(QString, button);
    QFETCH(QString, boxName);
    QFETCH(QString, before);
    QFETCH(QDate, opensOn);
    QFETCH(QString, after);
    ProgressFixture f;
    f.start();
    ProgressWindow* w = openWindow(f);
    const std::string settings = f.settingsBytes();
    QLineEdit* day = box(w, boxName.toUtf8().constData());
    day->setText(before);
    auto* pick = w->findChild<QToolButton*>(button);
    QVERIFY(pick);
    QVERIFY(!pick->accessibleName().isEmpty());
    QTest::mouseClick(pick, Qt::LeftButton);
    QWidget* popup = nuvelo::testing::openWindow(QStringLiteral("popGoalCalendar"));
    QVERIFY(popup);
    auto* calendar = popup->findChild<QCalendarWidget*>(QStringLiteral("calGoal"));
    QVERIFY(calendar);
    QCOMPARE(calendar->selectedDate(), opensOn);
    QCOMPARE(calendar->minimumDate(), QDate(1972, 1, 1));
    QCOMPARE(calendar->maximumDate(), QDate(2099, 12, 31));
    // The next day, taken by Enter, as a keyboard user would.
    QWidget* keys = QApplication::focusWidget();
    QVERIFY(keys && popup->isAncestorOf(keys));
    QTest::keyClick(keys, Qt::Key_Right);
    QTest::keyClick(keys, Qt::Key_Return);
    QTRY_VERIFY(!nuvelo::testing::openWindow(QStringLiteral("popGoalCalendar")));
    QCOMPARE(day->text(), after);
    QCOMPARE(f.settingsBytes(), settings);  // kept only by 設定

    // Esc in the calendar closes the calendar alone and leaves the box as it was.
    QTest::mouseClick(pick, Qt::LeftButton);
    QVERIFY(nuvelo::testing::openWindow(QStringLiteral("popGoalCalendar")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!nuvelo::testing::openWindow(QStringLiteral("popGoalCalendar")));
    QCOMPARE(day->text(), after);
    QVERIFY(f.main->progressWindow() && w->isVisible());
  }
};

QTEST_MAIN(ProgressKeysTest)
#include "progress_keys_test.moc"
