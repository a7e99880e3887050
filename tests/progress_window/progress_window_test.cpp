// 記録の推移: opened from the menu, paging years, a click on a day, the goal
// form, following the diary, and the printed page.

#include <QAccessible>
#include <QAction>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <iterator>
#include <limits>
#include <optional>
#include <string>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "progress_window/axis_ticks.h"
#include "progress_window/progress_report.h"
#include "progress_window/year_chart.h"
#include "progress_window_fixture.h"
#include "support/modal_answer.h"
#include "support/reader_tree.h"
#include "widgets/widgets.h"

using nuvelo::Date;
using nuvelo::MessageKind;
using nuvelo::testing::figure;
using nuvelo::testing::openFromMenu;
using nuvelo::testing::ProgressFixture;
using nuvelo::ui::Figure;
using nuvelo::ui::ProgressWindow;

namespace {

QPushButton* button(QWidget* w, const char* name) { return nuvelo::testing::child<QPushButton>(w, name); }

void clickDay(ProgressWindow* w, Date d) {
  QTest::mouseClick(w->chart(), Qt::LeftButton, Qt::NoModifier, w->chart()->squareRect(d).center());
}

// Whether the Qt library `name` (Qt6PrintSupport) is loaded into this process
// (always false on a system with neither /proc nor Windows' module list).
bool loaded(const char* name) {
#ifdef Q_OS_WIN
  return GetModuleHandleA((std::string(name) + ".dll").c_str()) != nullptr;
#else
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(QByteArray("lib") + name);
#endif
}

// "/Type /Page" objects, not the "/Type /Pages" tree.
int pdfPages(const std::string& bytes) {
  int pages = 0;
  for (std::size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
    if (bytes.compare(at, 12, "/Type /Pages") != 0) ++pages;
  return pages;
}

}  // namespace

class ProgressWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void opensFromTheMenuOnTheMainWindowsYear() {
    ProgressFixture f;
    f.start();
    const QList<QAction*> items = f.main->findChild<QMenu*>(QStringLiteral("Mmenu"))->actions();
    QStringList names;
    for (const QAction* a : items) names << a->objectName();
    QCOMPARE(names.mid(0, 2), (QStringList{QStringLiteral("Menumenu(1)"), QStringLiteral("mnuProgress")}));
    QCOMPARE(items.at(1)->text(), QStringLiteral("推移(&G)"));

    nuvelo::stepMonth(f.diary, nuvelo::Step::Previous);
    nuvelo::stepMonth(f.diary, nuvelo::Step::Previous);
    nuvelo::stepMonth(f.diary, nuvelo::Step::Previous);  // December 2023
    f.main->render();
    ProgressWindow* w = openFromMenu(f);
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->objectName(), QStringLiteral("frmProgress"));
    QCOMPARE(w->windowTitle(), QStringLiteral("記録の推移"));
    QVERIFY(!w->isModal());
    QCOMPARE(w->year(), 2023);
    QCOMPARE(nuvelo::testing::child<QLabel>(w, "lblYear")->text(), QStringLiteral("2023年"));
    // The main window still takes clicks while it is open.
    QTest::mouseClick(button(f.main.get(), "cmdTime(0)"), Qt::LeftButton);
    QVERIFY(f.diary.state.yearMonth == nuvelo::YearMonth(2024, 1));
    // Chosen again: the same window.
    QCOMPARE(openFromMenu(f), w);
    // Closed with the main window.
    f.main->close();
    QTRY_VERIFY(!f.main->progressWindow());
  }

  void pagesThroughTheYears() {
    ProgressFixture f;
    f.start();
    ProgressWindow* w = openFromMenu(f);
    QCOMPARE(w->year(), 2024);
    QCOMPARE(figure(w, Figure::YearMinutes), QStringLiteral("255分"));
    QTest::mouseClick(button(w, "cmdPrevYear"), Qt::LeftButton);
    QCOMPARE(w->year(), 2023);
    QCOMPARE(w->chart()->year(), 2023);
    QCOMPARE(figure(w, Figure::YearMinutes), QStringLiteral("10分"));
    QCOMPARE(figure(w, Figure::YearDays), QStringLiteral("1日"));
    // The totals are of every year, whichever is shown.
    QCOMPARE(figure(w, Figure::TotalMinutes), QStringLiteral("265分"));
    QTest::mouseClick(button(w, "cmdNextYear"), Qt::LeftButton);
    QTest::mouseClick(button(w, "cmdNextYear"), Qt::LeftButton);
    QCOMPARE(w->year(), 2025);
    QCOMPARE(figure(w, Figure::YearMinutes), QStringLiteral("0分"));  // after today
    w->setYear(nuvelo::kFirstDiaryYear);
    QVERIFY(!button(w, "cmdPrevYear")->isEnabled());
    w->setYear(nuvelo::kLastDiaryYear);
    QVERIFY(!button(w, "cmdNextYear")->isEnabled());
    QVERIFY(button(w, "cmdPrevYear")->isEnabled());
  }

  void theChartShowsEachDay() {
    ProgressFixture f;
    f.start();
    ProgressWindow* w = openFromMenu(f);
    nuvelo::ui::YearChart* chart = w->chart();
    // Week columns from Sunday: 2024 begins on a Monday, under an empty first
    // square; 3 March is a Sunday. (Rows are compared by their order: at the
    // scale the window gives the chart, rounding makes the steps between them
    // differ by a pixel.)
    const auto at = [chart](int m, int d) { return chart->squareRect(*Date::fromYmd(2024, m, d)); };
    QCOMPARE(at(1, 1).x(), at(1, 6).x());
    QVERIFY(at(1, 7).x() > at(1, 6).x());
    QCOMPARE(at(1, 1).y(), at(1, 8).y());
    QVERIFY(at(1, 7).y() < at(1, 1).y() && at(1, 1).y() < at(1, 2).y());
    QCOMPARE(chart->dateAt(QPoint(at(1, 1).center().x(), at(1, 7).center().y())), std::optional<Date>());
    QCOMPARE(at(3, 3).y(), at(1, 7).y());
    QCOMPARE(at(3, 3).x(), at(3, 9).x());
    QVERIFY(at(3, 10).x() > at(3, 9).x());
    for (const Date d : {*Date::fromYmd(2024, 1, 1), *Date::fromYmd(2024, 2, 29), *Date::fromYmd(2024, 12, 31)})
      QCOMPARE(chart->dateAt(chart->squareRect(d).center()), std::optional<Date>(d));
    QCOMPARE(chart->toolTipOf(*Date::fromYmd(2024, 3, 9)), QStringLiteral("2024/03/09(土)\n45分 2,250遍\n朝の唱題"));
    QCOMPARE(chart->toolTipOf(*Date::fromYmd(2024, 3, 2)), QStringLiteral("2024/03/02(土)\n0分 0遍"));
    QCOMPARE(chart->toolTipOf(*Date::fromYmd(2024, 3, 11)), QStringLiteral("2024/03/11(月)"));  // after today

    // Five shades, and the shade of each square as painted.
    QCOMPARE(nuvelo::ui::shadeOf(0), 0);
    QCOMPARE(nuvelo::ui::shadeOf(29), 1);
    QCOMPARE(nuvelo::ui::shadeOf(30), 2);
    QCOMPARE(nuvelo::ui::shadeOf(119), 3);
    QCOMPARE(nuvelo::ui::shadeOf(120), 4);
    const QImage shot = chart->grab().toImage();
    const auto shadeAt = [&](int m, int d) {
      return QColor(shot.pixel(chart->squareRect(*Date::fromYmd(2024, m, d)).center()));
    };
    QCOMPARE(shadeAt(3, 1), nuvelo::ui::shadeColour(4));
    QCOMPARE(shadeAt(2, 29), nuvelo::ui::shadeColour(3));
    QCOMPARE(shadeAt(2, 28), nuvelo::ui::shadeColour(2));
    QCOMPARE(shadeAt(3, 2), nuvelo::ui::shadeColour(0));
  }

  // Today's square has a ring in the gap around it; no other square has, nor today in another year.
  void todaysSquareIsOutlined() {
    ProgressFixture f;
    f.start();
    ProgressWindow* w = openFromMenu(f);
    button(w, "cmdPrint")->setFocus();  // the chart's cursor ring only shows with the focus
    nuvelo::ui::YearChart* chart = w->chart();
    const auto ringAt = [chart](Date d) {
      const QImage shot = chart->grab().toImage();
      const QRect r = chart->squareRect(d);
      for (const QPoint p : {r.topLeft() - QPoint(1, 1), r.bottomRight() + QPoint(2, 2)})
        if (QColor(shot.pixel(p)) != nuvelo::ui::kTodayRing) return false;
      return true;
    };
    QVERIFY(ringAt(*Date::fromYmd(2024, 3, 10)));
    QVERIFY(!ringAt(*Date::fromYmd(2024, 3, 9)));
    QVERIFY(!ringAt(*Date::fromYmd(2024, 3, 17)));
    w->setYear(2023);
    QVERIFY(!ringAt(*Date::fromYmd(2023, 3, 10)));
  }

  void aClickOnADayShowsItsMonthInTheMainWindow() {
    ProgressFixture f;
    f.start();
    ProgressWindow* w = openFromMenu(f);
    clickDay(w, *Date::fromYmd(2024, 2, 29));
    QVERIFY(f.diary.state.yearMonth == nuvelo::YearMonth(2024, 2));
    QCOMPARE(f.main->findChild<QLabel*>(QStringLiteral("lblYYYYMM"))->text(), QStringLiteral("2024年 2月度"));
    QVERIFY(f.main->dayLabel(29)->text().contains(QStringLiteral("閏日")));
    // A year without a file: the page build creates its empty file, nothing else is written.
    w->setYear(2030);
    clickDay(w, *Date::fromYmd(2030, 7, 4));
    QVERIFY(f.diary.state.yearMonth == nuvelo::YearMonth(2030, 7));
    QCOMPARE(nuvelo::readWholeFile(nuvelo::ledgerFilePath(f.tmp.path(), "2030")).value_or("<none>"), std::string());
    QCOMPARE(f.main->findChild<QLabel*>(QStringLiteral("lblYYYYMM"))->text(), QStringLiteral("2030年 7月度"));
  }

  void theGoalFormsRefusalsWriteNothing_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("until");
    QTest::addColumn<QString>("warning");
    QTest::newRow("zero") << "0"
                          << "2024/01/01"
                          << ""
                          << "「目標遍数」に入力できる値は1～999999999です";
    QTest::newRow("too large") << "1000000000"
                               << "2024/01/01"
                               << ""
                               << "「目標遍数」に入力できる値は1～999999999です";
    QTest::newRow("no start") << "1000"
                              << ""
                              << ""
                              << "「開始日」に正しい日付(YYYY/MM/DD)を入力してください";
    QTest::newRow("start before the diary") << "1000"
                                            << "1971/12/31"
                                            << "" << nuvelo::ui::toQString(nuvelo::goalFromOutOfRange());
    QTest::newRow("no real end") << "1000"
                                 << "2024/01/01"
                                 << "2024/02/30"
                                 << "「終了日」に正しい日付(YYYY/MM/DD)を入力してください";
    QTest::newRow("end before start") << "1000"
                                      << "2024/03/01"
                                      << "2024/02/29"
                                      << "「終了日」は「開始日」以降の日付にしてください";
  }
  void theGoalFormsRefusalsWriteNothing() {
    QFETCH(QString, target);
    QFETCH(QString, from);
    QFETCH(QString, until);
    QFETCH(QString, warning);
    ProgressFixture f;
    f.start();
    ProgressWindow* w = openFromMenu(f);
    const std::string before = f.settingsBytes();
    nuvelo::testing::child<QLineEdit>(w, "txtGoalTarget")->setText(target);
    nuvelo::testing::child<QLineEdit>(w, "txtGoalFrom")->setText(from);
    nuvelo::testing::child<QLineEdit>(w, "txtGoalUntil")->setText(until);
    QTest::mouseClick(button(w, "cmdGoalSet"), Qt::LeftButton);
    QCOMPARE(f.messages.entries.size(), std::size_t(1));
    QCOMPARE(f.messages.entries[0].kind, MessageKind::Warning);
    QCOMPARE(nuvelo::ui::toQString(f.messages.entries[0].title), QStringLiteral("Nuvelo 3.1.0"));
    QCOMPARE(nuvelo::ui::toQString(f.messages.entries[0].text), warning);
    QCOMPARE(f.settingsBytes(), before);
    QCOMPARE(figure(w, Figure::Goal), QStringLiteral("目標未設定"));
  }

  void theGoalIsSetShownAndCleared() {
    ProgressFixture f;
    f.start();
    ProgressWindow* w = openFromMenu(f);
    const std::string pern = f.settingsBytes();
    nuvelo::testing::typeInto(nuvelo::testing::child<QLineEdit>(w, "txtGoalTarget"), QStringLiteral("20000"));
    nuvelo::testing::typeInto(nuvelo::testing::child<QLineEdit>(w, "txtGoalFrom"), QStringLiteral("2024/01/01"));
    nuvelo::testing::typeInto(nuvelo::testing::child<QLineEdit>(w, "txtGoalUntil"), QStringLiteral("2024/03/19"));
    QTest::mouseClick(button(w, "cmdGoalSet"), Qt::LeftButton);
    QCOMPARE(f.messages.entries.size(), std::size_t(0));
    QCOMPARE(f.settingsBytes(), pern + "[GOAL]\r\nTARGET=20000\r\nFROM=2024/01/01\r\nUNTIL=2024/03/19\r\n");
    // 255 minutes since 1 January: 12,750 遍; 7,250 left over 10 days.
    QCOMPARE(figure(w, Figure::Goal), QStringLiteral("20,000遍（2024/01/01～2024/03/19）"));
    QCOMPARE(figure(w, Figure::GoalReached), QStringLiteral("12,750遍"));
    QCOMPARE(figure(w, Figure::GoalRemaining), QStringLiteral("7,250遍"));
    // 14.5 minutes a day; at the 425 a day of the last 30 days 18 days, to 27 March.
    QCOMPARE(figure(w, Figure::GoalPerDay), QStringLiteral("725遍（1日15分）"));
    QCOMPARE(figure(w, Figure::GoalProjected), QStringLiteral("2024/03/27（このペースでは終了日に間に合いません）"));
    auto* bar = nuvelo::testing::child<QProgressBar>(w, "barGoal");
    QCOMPARE(bar->maximum(), 20000);
    QCOMPARE(bar->value(), 12750);

    // Once the end day has passed nothing is needed or projected.
    f.diary.today = [] { return *Date::fromYmd(2024, 5, 1); };
    w->refresh();
    QCOMPARE(figure(w, Figure::GoalPerDay), QStringLiteral("終了日を過ぎました"));
    QCOMPARE(figure(w, Figure::GoalProjected), QStringLiteral("終了日を過ぎました"));

    const auto setGoal = [&](const QString& target, const QString& until) {
      nuvelo::testing::typeInto(nuvelo::testing::child<QLineEdit>(w, "txtGoalTarget"), target);
      nuvelo::testing::typeInto(nuvelo::testing::child<QLineEdit>(w, "txtGoalUntil"), until);
      QTest::mouseClick(button(w, "cmdGoalSet"), Qt::LeftButton);
    };
    // At a pace of zero the view says so; 7,250 over the 245 days to the end.
    setGoal(QStringLiteral("20000"), QStringLiteral("2024/12/31"));
    QCOMPARE(figure(w, Figure::GoalPerDay), QStringLiteral("30遍（1日1分）"));
    QCOMPARE(figure(w, Figure::GoalProjected), QStringLiteral("直近三十日の記録がないため見込めません"));
    // More than a day holds, ten days running.
    setGoal(QStringLiteral("999999999"), QStringLiteral("2024/05/10"));
    QCOMPARE(figure(w, Figure::GoalPerDay), QStringLiteral("99,998,725遍（1日1,999,975分）"));
    QCOMPARE(figure(w, Figure::GoalProjected), QStringLiteral("1日24時間でも終了日に間に合いません"));
    QCOMPARE(f.messages.entries.size(), std::size_t(0));

    QTest::mouseClick(button(w, "cmdGoalClear"), Qt::LeftButton);
    QCOMPARE(f.settingsBytes(), pern + "[GOAL]\r\nTARGET=\r\nFROM=\r\nUNTIL=\r\n");
    QCOMPARE(figure(w, Figure::Goal), QStringLiteral("目標未設定"));
    QCOMPARE(nuvelo::testing::child<QLineEdit>(w, "txtGoalTarget")->text(), QString());
  }

  void followsRecordingsAndTheRate() {
    ProgressFixture f;
    f.start();
    ProgressWindow* w = openFromMenu(f);
    QCOMPARE(figure(w, Figure::TotalMinutes), QStringLiteral("265分"));
    QCOMPARE(figure(w, Figure::CurrentStreak), QStringLiteral("1日"));  // 9 March, today still empty
    f.windows.onEntry = [](const nuvelo::EntryForm&, nuvelo::Messages&) {
      return std::optional<nuvelo::DayEntry>(nuvelo::DayEntry{U" 15", std::u32string(16, nuvelo::kFullSpace)});
    };
    QTest::mouseClick(f.main->dayLabel(10), Qt::LeftButton);
    QCOMPARE(f.windows.entryShown, 1);
    QCOMPARE(figure(w, Figure::TotalMinutes), QStringLiteral("280分"));
    QCOMPARE(figure(w, Figure::CurrentStreak), QStringLiteral("2日"));
    QCOMPARE(w->chart()->toolTipOf(*Date::fromYmd(2024, 3, 10)), QStringLiteral("2024/03/10(日)\n15分 750遍"));

    // 設定 with another rate: the 遍 follow.
    f.windows.onSettings = [](nuvelo::Diary& d) {
      d.state.rate = 6000;
      return nuvelo::SettingsResult::Saved;
    };
    f.main->findChild<QAction*>(QStringLiteral("Menumenu(2)"))->trigger();
    QCOMPARE(figure(w, Figure::TotalRepetitions), QStringLiteral("28,000遍"));
  }

  // この年の平均 per chanted day and per calendar day follow the year shown;
  // 今年の平均 and 直近30日 stay today's, in the column of every year's figures.
  void theYearsAveragesFollowTheYearShown() {
    ProgressFixture f;
    f.start();
    ProgressWindow* w = openFromMenu(f);
    // 2024 to 10 March: 255 minutes on 4 days, over 70 days.
    QCOMPARE(figure(w, Figure::YearAverage), QStringLiteral("63.8分"));
    QCOMPARE(figure(w, Figure::YearAveragePerDay), QStringLiteral("3.6分"));
    w->setYear(2023);  // 10 minutes on 31 December
    QCOMPARE(figure(w, Figure::YearAverage), QStringLiteral("10.0分"));
    QCOMPARE(figure(w, Figure::YearAveragePerDay), QStringLiteral("0.0分"));
    QCOMPARE(figure(w, Figure::AverageThisYear), QStringLiteral("63.8分"));
    QCOMPARE(figure(w, Figure::AverageLast30Days), QStringLiteral("63.8分"));
    w->setYear(2022);  // no file
    QCOMPARE(figure(w, Figure::YearAverage), QStringLiteral("—"));
    QCOMPARE(figure(w, Figure::YearAveragePerDay), QStringLiteral("0.0分"));
    w->setYear(2025);  // after today
    QCOMPARE(figure(w, Figure::YearAverage), QStringLiteral("—"));
    QCOMPARE(figure(w, Figure::YearAveragePerDay), QStringLiteral("—"));

    const auto column = [w](Figure fig) { return w->figureLabel(fig)->x(); };
    for (const Figure today : {Figure::AverageThisYear, Figure::AverageLast30Days})
      QCOMPARE(column(today), column(Figure::TotalMinutes));
    for (const Figure year : {Figure::YearAverage, Figure::YearAveragePerDay})
      QCOMPARE(column(year), column(Figure::YearMinutes));
    QVERIFY(column(Figure::YearMinutes) > column(Figure::TotalMinutes));
  }

  void axisTicksFallOnRoundValues_data() {
    QTest::addColumn<qint64>("max");
    QTest::addColumn<qint64>("step");
    QTest::addColumn<int>("steps");
    QTest::newRow("an empty year") << qint64(0) << qint64(2) << 5;
    QTest::newRow("below zero") << qint64(-40) << qint64(2) << 5;
    QTest::newRow("the least") << std::numeric_limits<qint64>::min() << qint64(2) << 5;
    QTest::newRow("below ten") << qint64(7) << qint64(2) << 5;
    QTest::newRow("ten") << qint64(10) << qint64(2) << 5;
    QTest::newRow("just over ten") << qint64(11) << qint64(5) << 3;
    QTest::newRow("five fives") << qint64(25) << qint64(5) << 5;
    QTest::newRow("past five fives") << qint64(26) << qint64(10) << 3;
    QTest::newRow("1,250") << qint64(1250) << qint64(500) << 3;
    QTest::newRow("3,700") << qint64(3700) << qint64(1000) << 4;
    QTest::newRow("5,000") << qint64(5000) << qint64(1000) << 5;
    QTest::newRow("5,001") << qint64(5001) << qint64(2000) << 3;
    QTest::newRow("a year of 遍") << qint64(1'110'000) << qint64(500'000) << 3;
    QTest::newRow("10^18") << qint64(1'000'000'000'000'000'000) << qint64(200'000'000'000'000'000) << 5;
    QTest::newRow("8·10^18") << qint64(8'000'000'000'000'000'000) << qint64(2'000'000'000'000'000'000) << 4;
    // No round top fits in 64 bits: the highest that does.
    QTest::newRow("the largest") << std::numeric_limits<qint64>::max() << qint64(2'000'000'000'000'000'000) << 4;
  }
  void axisTicksFallOnRoundValues() {
    QFETCH(qint64, max);
    QFETCH(qint64, step);
    QFETCH(int, steps);
    const nuvelo::ui::AxisTicks ticks = nuvelo::ui::axisTicks(max);
    QCOMPARE(ticks.step, step);
    QCOMPARE(ticks.steps, steps);
  }

  // Keyed by Figure in the code, each value carries its caption and itself as
  // its accessible name, beside a caption label a reader skips and never
  // meets among its box's children.
  void figuresKeepTheirCaptions() {
    ProgressFixture f;
    f.start();
    ProgressWindow* w = openFromMenu(f);
    const struct {
      Figure figure;
      const char* objectName;
      const char* caption;
    } figures[] = {
        {Figure::TotalMinutes, "lblTotalMinutes", "合計時間"},
        {Figure::TotalRepetitions, "lblTotalRepetitions", "合計遍数"},
        {Figure::DaysChanted, "lblDaysChanted", "唱題日数"},
        {Figure::CurrentStreak, "lblCurrentStreak", "今の連続日数"},
        {Figure::LongestStreak, "lblLongestStreak", "最長の連続日数"},
        {Figure::AverageThisYear, "lblAverageThisYear", "今年の平均"},
        {Figure::AverageLast30Days, "lblAverageLast30Days", "直近30日の平均"},
        {Figure::YearMinutes, "lblYearMinutes", "この年の時間"},
        {Figure::YearRepetitions, "lblYearRepetitions", "この年の遍数"},
        {Figure::YearDays, "lblYearDays", "この年の唱題日数"},
        {Figure::YearAverage, "lblYearAverage", "この年の平均"},
        {Figure::YearAveragePerDay, "lblYearAveragePerDay", "この年の1日あたり"},
        {Figure::Goal, "lblGoal", "目標"},
        {Figure::GoalReached, "lblGoalReached", "達成遍数"},
        {Figure::GoalRemaining, "lblGoalRemaining", "残り遍数"},
        {Figure::GoalPerDay, "lblGoalPerDay", "1日あたりの必要遍数"},
        {Figure::GoalProjected, "lblGoalProjected", "達成見込み日"},
    };
    QCOMPARE(std::size(figures), nuvelo::ui::kFigureCount);
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(w);
    QCOMPARE(reader->role(), QAccessible::Window);
    QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("記録の推移"));
    for (const auto& expected : figures) {
      const QString caption = QString::fromUtf8(expected.caption);
      QLabel* value = w->figureLabel(expected.figure);
      QCOMPARE(value->objectName(), QString::fromUtf8(expected.objectName));
      // A reader is given a label's name alone: the caption, then the value.
      QVERIFY(!value->text().isEmpty());
      QCOMPARE(value->accessibleName(), caption + QLatin1Char(' ') + value->text());
      // The caption shows beside it, kept from the reader, who has it in the value's name.
      QList<QLabel*> captions;
      for (QLabel* l : w->findChildren<QLabel*>())
        if (l->text() == caption && l != value) captions << l;
      QCOMPARE(captions.size(), 1);
      QAccessibleInterface* silent = QAccessible::queryAccessibleInterface(captions.front());
      QVERIFY(silent->state().invisible);
      QVERIFY(silent->text(QAccessible::Name).isEmpty());
      const QStringList faults =
          nuvelo::testing::silentChildFaults(captions.front()->parentWidget(), QAccessible::Client);
      QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }
  }

  // 2023's file turns unreadable once the window holds it: a recording in
  // 2024 reads 2024's file alone, so nothing fails and the new day counts.
  void aRecordingRereadsOnlyItsYear() {
    ProgressFixture f;
    f.start();
    ProgressWindow* w = openFromMenu(f);
    QCOMPARE(figure(w, Figure::TotalMinutes), QStringLiteral("265分"));
    const std::filesystem::path year2023 = nuvelo::ledgerFilePath(f.tmp.path(), "2023");
    std::filesystem::remove(year2023);
    std::filesystem::create_directory(year2023);
    f.windows.onEntry = [](const nuvelo::EntryForm&, nuvelo::Messages&) {
      return std::optional<nuvelo::DayEntry>(nuvelo::DayEntry{U" 15", std::u32string(16, nuvelo::kFullSpace)});
    };
    QTest::mouseClick(f.main->dayLabel(10), Qt::LeftButton);
    QCOMPARE(f.windows.entryShown, 1);
    auto* status = nuvelo::testing::child<QLabel>(w, "lblStatus");
    QVERIFY2(status->isHidden(), qPrintable(status->text()));
    QCOMPARE(figure(w, Figure::TotalMinutes), QStringLiteral("280分"));  // 2023's 10 minutes as first read
    QCOMPARE(figure(w, Figure::YearMinutes), QStringLiteral("270分"));
    QCOMPARE(w->chart()->toolTipOf(*Date::fromYmd(2024, 3, 10)), QStringLiteral("2024/03/10(日)\n15分 750遍"));

    // A window that reads every year does meet the broken file, names its
    // year and counts every other one.
    ProgressWindow fresh(f.diary);
    auto* freshStatus = nuvelo::testing::child<QLabel>(&fresh, "lblStatus");
    QVERIFY(!freshStatus->isHidden());
    QVERIFY2(freshStatus->text().startsWith(QStringLiteral("2023年の記録を読めません")),
             qPrintable(freshStatus->text()));
    QVERIFY2(freshStatus->text().contains(QStringLiteral("2023.pelrin")), qPrintable(freshStatus->text()));
    QCOMPARE(figure(&fresh, Figure::TotalMinutes), QStringLiteral("270分"));
    QCOMPARE(figure(&fresh, Figure::YearMinutes), QStringLiteral("270分"));
  }

  // A hand-edited rate far beyond the dialog's: the window opens, draws and
  // shows every 遍 at the largest count there is, as the month page does.
  void anAbsurdRateOpensAndDraws() {
    ProgressFixture f;
    nuvelo::writeSetting(f.tmp.path(), "RIZUMU", U"9e99");
    f.start();
    const QString most = QStringLiteral("9,223,372,036,854,775,807遍");
    QCOMPARE(nuvelo::testing::child<QLabel>(f.main.get(), "lblTukiKeiHen")->text(), QStringLiteral("月計 ") + most);
    ProgressWindow* w = openFromMenu(f);
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(!w->grab().isNull());  // paints the month bars, whose axis must end
    QCOMPARE(figure(w, Figure::TotalMinutes), QStringLiteral("265分"));
    QCOMPARE(figure(w, Figure::TotalRepetitions), most);
    QCOMPARE(figure(w, Figure::YearRepetitions), most);
    QVERIFY(w->renderToImage(QString::fromStdString((f.tmp.path() / "year.png").string())));
  }

  // Qt's printing is loaded with the print dialog, at the first 印刷, not before.
  void printLoadsPrintingWhenFirstChosen() {
    ProgressFixture f;
    f.start();
    ProgressWindow* w = openFromMenu(f);
    QVERIFY(!loaded("Qt6PrintSupport"));
#ifdef Q_OS_WIN
    // The print dialog there is the system's own, no widget a test can answer:
    // printing is loaded as the first 印刷 loads it, the plugin beside the program.
    Q_UNUSED(w);
    const std::optional<QString> why = nuvelo::ui::ProgressReport::loadPrinting();
    QVERIFY2(!why, qPrintable(why.value_or(QString())));
#else
    QString shown;
    nuvelo::testing::ModalAnswer answer(QStringLiteral("dlgPrint"), [&](QWidget* dialog) {
      shown = QString::fromLatin1(dialog->metaObject()->className());
      qobject_cast<QDialog*>(dialog)->reject();
    });
    QTest::mouseClick(button(w, "cmdPrint"), Qt::LeftButton);
    QVERIFY(answer.found());
    QVERIFY(!answer.watchdogFired);
    QVERIFY2(shown.contains(QLatin1String("PrintDialog")), qPrintable(shown));
    QVERIFY(f.messages.entries.empty());
#endif
#if defined(Q_OS_LINUX) || defined(Q_OS_WIN)
    QVERIFY(loaded("Qt6PrintSupport"));
#endif
  }

  void printsOnePageAndSavesAnImage() {
    ProgressFixture f;
    f.start();
    ProgressWindow* w = openFromMenu(f);
    const QString pdf = QString::fromStdString((f.tmp.path() / "year.pdf").string());
    QVERIFY(w->renderToPdf(pdf));
    const std::string bytes = nuvelo::readWholeFile(pdf.toStdString()).value_or("");
    QCOMPARE(bytes.substr(0, 5), std::string("%PDF-"));
    QCOMPARE(pdfPages(bytes), 1);
    // A4 landscape: 842 x 595 points.
    QVERIFY2(
        bytes.find("/MediaBox [0 0 841.") != std::string::npos || bytes.find("/MediaBox [0 0 842") != std::string::npos,
        "not an A4 landscape page");

    const QString png = QString::fromStdString((f.tmp.path() / "year.png").string());
    QVERIFY(w->renderToImage(png));
    const QImage image(png);
    QVERIFY(!image.isNull());
    QVERIFY(image.width() > image.height());
    // The shade of the 120-minute day is somewhere on it.
    bool shaded = false;
    for (int y = 0; y < image.height() && !shaded; y += 2)
      for (int x = 0; x < image.width() && !shaded; x += 2)
        shaded = QColor(image.pixel(x, y)) == nuvelo::ui::shadeColour(4);
    QVERIFY(shaded);
    QVERIFY(!w->renderToPdf(QString::fromStdString((f.tmp.path() / "no" / "such" / "x.pdf").string())));
  }
};

QTEST_MAIN(ProgressWindowTest)
#include "progress_window_test.moc"
