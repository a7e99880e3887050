// 記録の推移: opened from the menu, paging years, a click on a day, the goal
// form, following the diary, and the printed page.

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <iterator>

#include "progress_window/year_chart.h"
#include "progress_window_fixture.h"
#include "support/modal_answer.h"
#include "widgets/widgets.h"

using nuvelo::Date;
using nuvelo::MessageKind;
using nuvelo::testing::figure;
using nuvelo::testing::ProgressFixture;
using nuvelo::ui::Figure;
using nuvelo::ui::ProgressWindow;

namespace {

ProgressWindow* openFromMenu(ProgressFixture& f) {
  auto* action = f.main->findChild<QAction*>(QStringLiteral("mnuProgress"));
  if (!action) return nullptr;
  action->trigger();
  return f.main->progressWindow();
}

QPushButton* button(QWidget* w, const char* name) { return nuvelo::testing::child<QPushButton>(w, name); }

void clickDay(ProgressWindow* w, Date d) {
  QTest::mouseClick(w->chart(), Qt::LeftButton, Qt::NoModifier, w->chart()->squareRect(d).center());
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
    // Week columns from Sunday: 2024 begins on a Monday, 3 March is a Sunday.
    QCOMPARE(chart->squareRect(*Date::fromYmd(2024, 1, 1)).y() - chart->squareRect(*Date::fromYmd(2023 + 1, 1, 7)).y(),
             chart->squareRect(*Date::fromYmd(2024, 1, 2)).y() - chart->squareRect(*Date::fromYmd(2024, 1, 1)).y());
    QCOMPARE(chart->squareRect(*Date::fromYmd(2024, 3, 3)).y(), chart->squareRect(*Date::fromYmd(2024, 1, 7)).y());
    QCOMPARE(chart->squareRect(*Date::fromYmd(2024, 3, 3)).x(), chart->squareRect(*Date::fromYmd(2024, 3, 9)).x());
    QVERIFY(chart->squareRect(*Date::fromYmd(2024, 3, 10)).x() > chart->squareRect(*Date::fromYmd(2024, 3, 9)).x());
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
    QCOMPARE(figure(w, Figure::GoalPerDay), QStringLiteral("725遍"));
    auto* bar = nuvelo::testing::child<QProgressBar>(w, "barGoal");
    QCOMPARE(bar->maximum(), 20000);
    QCOMPARE(bar->value(), 12750);

    // At a pace of zero the view says so.
    f.diary.today = [] { return *Date::fromYmd(2024, 5, 1); };
    w->refresh();
    QCOMPARE(figure(w, Figure::GoalProjected), QStringLiteral("直近三十日の記録がないため見込めません"));
    QCOMPARE(figure(w, Figure::GoalPerDay), QStringLiteral("終了日を過ぎました"));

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

  // Keyed by Figure in the code, each value still carries its caption as its
  // accessible name, beside a caption label that names it.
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
        {Figure::YearMinutes, "lblYearMinutes", "この年の時間"},
        {Figure::YearRepetitions, "lblYearRepetitions", "この年の遍数"},
        {Figure::YearDays, "lblYearDays", "この年の唱題日数"},
        {Figure::AverageThisYear, "lblAverageThisYear", "今年の平均"},
        {Figure::AverageLast30Days, "lblAverageLast30Days", "直近30日の平均"},
        {Figure::Goal, "lblGoal", "目標"},
        {Figure::GoalReached, "lblGoalReached", "達成遍数"},
        {Figure::GoalRemaining, "lblGoalRemaining", "残り遍数"},
        {Figure::GoalPerDay, "lblGoalPerDay", "1日あたりの必要遍数"},
        {Figure::GoalProjected, "lblGoalProjected", "達成見込み日"},
    };
    QCOMPARE(std::size(figures), nuvelo::ui::kFigureCount);
    for (const auto& expected : figures) {
      const QString caption = QString::fromUtf8(expected.caption);
      QLabel* value = w->figureLabel(expected.figure);
      QCOMPARE(value->objectName(), QString::fromUtf8(expected.objectName));
      QCOMPARE(value->accessibleName(), caption);
      QStringList namedBy;
      for (const QLabel* l : w->findChildren<QLabel*>())
        if (l->buddy() == value) namedBy << l->text();
      QCOMPARE(namedBy, QStringList{caption});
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
