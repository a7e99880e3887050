// The window and `nuvelo-ledger stats --format json` on one folder: every
// figure the window labels is the figure the command prints.

#include <QTest>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/command_line.h"
#include "progress_window_fixture.h"
#include "widgets/widgets.h"

using nuvelo::Date;
using nuvelo::testing::figure;
using nuvelo::testing::ProgressFixture;
using nuvelo::ui::Figure;
using Json = nlohmann::json;

namespace {

// The digits of a text, in order: "12,750遍（2024/01/01～）" -> "12750" "20240101".
std::string digits(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c >= '0' && c <= '9') out += c;
  return out;
}
std::string digits(const QString& text) { return digits(text.toStdString()); }
// A JSON number or date as its digits; null as none.
std::string digits(const Json& v) {
  if (v.is_null()) return {};
  return digits(v.is_string() ? v.get<std::string>() : v.dump());
}

Json stats(const ProgressFixture& f, Date today, int year) {
  std::ostringstream out, err;
  const int exit = nuvelo::ledger_tool::run(
      {"stats", "--format", "json", "--year", std::to_string(year), "--today", today.iso(), f.tmp.path().string()}, out,
      err);
  if (exit != 0) qWarning("stats: %s", err.str().c_str());
  return Json::parse(out.str());
}

}  // namespace

class StatsLabelsTest : public QObject {
  Q_OBJECT

 private slots:
  void theWindowsLabelsAreTheCommandsFigures_data() {
    QTest::addColumn<QString>("today");
    QTest::addColumn<int>("year");
    QTest::addColumn<QByteArray>("goal");
    QTest::newRow("goal on its way") << "2024-03-10" << 2024
                                     << QByteArray("TARGET=20000\r\nFROM=2024/01/01\r\nUNTIL=2024/03/19\r\n");
    QTest::newRow("another year shown") << "2024-03-10" << 2023 << QByteArray("TARGET=20000\r\nFROM=2023/12/01\r\n");
    QTest::newRow("pace zero, end passed")
        << "2024-05-01" << 2024 << QByteArray("TARGET=99999\r\nFROM=2024/01/01\r\nUNTIL=2024/04/01\r\n");
    QTest::newRow("goal starting after today")
        << "2024-03-02" << 2024 << QByteArray("TARGET=4000\r\nFROM=2024/03/05\r\nUNTIL=2024/03/14\r\n");
    QTest::newRow("more than a day holds")
        << "2024-03-10" << 2024 << QByteArray("TARGET=999999999\r\nFROM=2024/01/01\r\nUNTIL=2024/03/19\r\n");
    QTest::newRow("goal reached") << "2024-03-10" << 2024 << QByteArray("TARGET=100\r\nFROM=2024/01/01\r\n");
    QTest::newRow("no goal") << "2024-03-02" << 2024 << QByteArray();
  }
  void theWindowsLabelsAreTheCommandsFigures() {
    QFETCH(QString, today);
    QFETCH(int, year);
    QFETCH(QByteArray, goal);
    ProgressFixture f;
    if (!goal.isEmpty()) {
      const std::string ini = f.settingsBytes() + "[GOAL]\r\n" + goal.toStdString();
      QVERIFY(nuvelo::replaceFileAtomically(nuvelo::settingsPath(f.tmp.path()), ini));
    }
    const Date day = *Date::parseIso(today.toStdString());
    f.diary.today = [day] { return day; };
    QVERIFY(nuvelo::startDiary(f.diary, f.tmp.path()));
    nuvelo::ui::ProgressWindow w(f.diary);
    w.setYear(year);

    const Json j = stats(f, day, year);
    const auto check = [&](Figure label, const std::string& expected) {
      QVERIFY2(digits(figure(&w, label)) == expected,
               qPrintable(QStringLiteral("%1: shows %2, stats has %3")
                              .arg(w.figureLabel(label)->accessibleName(), figure(&w, label),
                                   QString::fromStdString(expected))));
    };
    check(Figure::TotalMinutes, digits(j["total_minutes"]));
    check(Figure::TotalRepetitions, digits(j["total_repetitions"]));
    check(Figure::DaysChanted, digits(j["days_chanted"]));
    check(Figure::CurrentStreak, digits(j["current_streak"]));
    const Json& longest = j["longest_streak"];
    check(Figure::LongestStreak, digits(longest["days"]) + digits(longest["from"]) + digits(longest["to"]));
    QCOMPARE(j["years"].size(), std::size_t(1));
    const Json& y = j["years"][0];
    QCOMPARE(y["year"].get<int>(), year);
    check(Figure::YearMinutes, digits(y["minutes"]));
    check(Figure::YearRepetitions, digits(y["repetitions"]));
    check(Figure::YearDays, digits(y["days_chanted"]));

    const Json& g = j["goal"];
    if (g.is_null()) {
      QCOMPARE(figure(&w, Figure::Goal), QStringLiteral("目標未設定"));
      return;
    }
    check(Figure::Goal, digits(g["target"]) + digits(g["from"]) + digits(g["until"]));
    check(Figure::GoalReached, digits(g["reached"]));
    check(Figure::GoalRemaining, digits(g["remaining"]));
    // The minutes a day follow the 遍 a day, after a "1日" of the wording.
    QString perDay = figure(&w, Figure::GoalPerDay);
    perDay.replace(QStringLiteral("（1日"), QStringLiteral("（"));
    QVERIFY2(digits(perDay) == digits(g["per_day_needed"]) + digits(g["minutes_per_day_needed"]), qPrintable(perDay));
    // The wording of an unreachable goal holds no figure of the projection.
    QString projected = figure(&w, Figure::GoalProjected);
    const QString beyond = nuvelo::ui::toQString(nuvelo::kGoalBeyondADay);
    const bool unreachable =
        projected.contains(beyond) || projected.contains(nuvelo::ui::toQString(nuvelo::kGoalBehindThePace));
    projected.remove(beyond);
    QVERIFY2(digits(projected) == digits(g["projected"]), qPrintable(projected));
    QCOMPARE(unreachable, g["unreachable"].get<bool>());
  }
};

QTEST_MAIN(StatsLabelsTest)
#include "stats_labels_test.moc"
