// The window and `nuvelo-ledger search --format json` on one folder: the same
// days, in the same order, with the same figures.

#include <QTest>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/command_line.h"
#include "search_window_fixture.h"
#include "widgets/widgets.h"

using nuvelo::testing::SearchFixture;
using Json = nlohmann::json;

// Runs one text through the window and through the command in the same process, then compares the
// two answers field by field. The window's list is taken as the measure for the JSON.
class SearchCliTest : public QObject {
  Q_OBJECT

 private slots:
  void theWindowListsTheCommandsDays_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("many") << QStringLiteral("唱題");
    QTest::newRow("folded kana") << QStringLiteral("カナダ");
    QTest::newRow("folded letters") << QStringLiteral("Nhk");
    QTest::newRow("one") << QStringLiteral("閏");
    // A text with no match must still give exit status 0 and a count of 0, so this row covers the
    // empty answer on both sides.
    QTest::newRow("none") << QStringLiteral("見当たらない");
  }
  void theWindowListsTheCommandsDays() {
    QFETCH(QString, text);
    SearchFixture f;
    f.start();
    nuvelo::ui::SearchWindow* w = f.open();
    QVERIFY(w);
    w->box()->setText(text);
    // Searches at once, so the test need not wait for the typing pause.
    w->search();

    std::ostringstream out, err;
    QCOMPARE(
        nuvelo::ledger_tool::run({"search", text.toStdString(), "--format", "json", f.folder().string()}, out, err), 0);
    const Json j = Json::parse(out.str());
    // Compared before the loop: a failed QCOMPARE leaves the slot, so the index below stays within
    // both lists.
    QCOMPARE(j["count"].get<std::size_t>(), w->found().size());
    for (std::size_t i = 0; i < w->found().size(); ++i) {
      const nuvelo::FoundDay& d = w->found()[i];
      const Json& day = j["days"][i];
      QCOMPARE(QString::fromStdString(day["date"].get<std::string>()), QString::fromStdString(d.date.iso()));
      QCOMPARE(day["minutes"].get<std::int64_t>(), d.minutes);
      // No rate is passed to the command, only the folder: 120 minutes must come out as 6000 on
      // both sides.
      QCOMPARE(day["repetitions"].get<std::int64_t>(), d.repetitions);
      QCOMPARE(QString::fromStdString(day["note"].get<std::string>()), nuvelo::ui::toQString(d.note));
    }
  }
};

QTEST_MAIN(SearchCliTest)
#include "search_cli_test.moc"
