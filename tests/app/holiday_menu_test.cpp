// ﾒﾆｭｰ → 祝日を法律どおりに表示: its place, its check mark as the diary's mode,
// the page redrawn at once and the one key it writes.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "app/startup.h"
#include "diary/settings_form.h"
#include "ledger/settings_file.h"
#include "support/fake_windows.h"
#include "support/recorded_messages.h"
#include "support/settings_fixture.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using nuvelo::Diary;
using nuvelo::RecordedMessages;
using nuvelo::testing::FakeWindows;
using nuvelo::testing::TempFolder;
using nuvelo::ui::FrmMain;

namespace {

const std::string kPern = nuvelo::testing::settingsFileBytes({.month = U"202701"});

std::string fileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// A diary started in a folder of its own, its window on screen.
struct Started {
  TempFolder folder{true};
  RecordedMessages messages;
  FakeWindows shell;
  Diary diary{messages, shell};
  std::unique_ptr<FrmMain> window;

  explicit Started(const std::string& ini) {
    if (!ini.empty()) writeFile(ini_(), ini);
  }
  fs::path ini_() const { return folder.path() / "NUVELO.INI"; }
  void start() {
    window = nuvelo::ui::startUp(diary);
    QVERIFY(window);
  }
  QAction* item() const { return window->findChild<QAction*>(QStringLiteral("mnuHolidaysByLaw")); }
  QString line(int d) const { return window->dayLabel(d)->text(); }
  QColor colour(int d) const { return window->dayLabel(d)->textColour(); }
};

const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

}  // namespace

class HolidayMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void itemSitsAfterTotals();
  void switchingRedrawsAtOnceAndWritesOnlyItsKey();
  void checkMarkFollowsTheFileAtStart_data();
  void checkMarkFollowsTheFileAtStart();
  void failedWriteLeavesItAsItWas();
  void firstRunStartsChecked();
};

void HolidayMenuTest::itemSitsAfterTotals() {
  Started s(kPern);
  s.start();
  QAction* a = s.item();
  QVERIFY(a);
  QCOMPARE(a->text(), QStringLiteral("祝日を法律どおりに表示(&H)"));
  QVERIFY(a->isCheckable());
  const auto actions = s.window->findChild<QMenu*>(QStringLiteral("Mmenu"))->actions();
  const auto at = [&](const char* name) {
    for (qsizetype i = 0; i < actions.size(); ++i)
      if (actions[i]->objectName() == QLatin1String(name)) return i;
    return qsizetype{-1};
  };
  QVERIFY(at("Menumenu(1)") >= 0);
  QVERIFY(at("Menumenu(1)") < at("mnuHolidaysByLaw"));
  QVERIFY(at("mnuHolidaysByLaw") < at("Menumenu(2)"));
  QVERIFY(at("Menumenu(2)") < at("Menumenu(3)"));
}

void HolidayMenuTest::switchingRedrawsAtOnceAndWritesOnlyItsKey() {
  Started s(kPern);
  s.start();
  QVERIFY(!s.item()->isChecked());
  QVERIFY(s.line(15).contains(QStringLiteral("成人の日")));
  QVERIFY(!s.line(11).contains(QStringLiteral("成人の日")));

  s.item()->trigger();
  QVERIFY(s.item()->isChecked());
  QVERIFY2(s.line(11).contains(QStringLiteral("成人の日")), qPrintable(s.line(11)));
  QCOMPARE(s.colour(11), kRed);
  QVERIFY(!s.line(15).contains(QStringLiteral("成人の日")));
  QCOMPARE(s.colour(15), kBlack);
  QCOMPARE(fileBytes(s.ini_()), kPern + "[NUVELO]\r\nHOLIDAYS=LAW\r\n");

  s.item()->trigger();
  QVERIFY(!s.item()->isChecked());
  QVERIFY(s.line(15).contains(QStringLiteral("成人の日")));
  QCOMPARE(s.colour(15), kRed);
  QCOMPARE(s.colour(11), kBlack);
  QCOMPARE(fileBytes(s.ini_()), kPern + "[NUVELO]\r\nHOLIDAYS=TABLE\r\n");
  QVERIFY(s.messages.entries.empty());
}

void HolidayMenuTest::checkMarkFollowsTheFileAtStart_data() {
  QTest::addColumn<QByteArray>("nuvelo");
  QTest::addColumn<bool>("checked");
  QTest::newRow("no section") << QByteArray() << false;
  QTest::newRow("no key") << QByteArray("[NUVELO]\r\nSTART=SETTING\r\n") << false;
  QTest::newRow("LAW") << QByteArray("[NUVELO]\r\nHOLIDAYS=LAW\r\n") << true;
  QTest::newRow("TABLE") << QByteArray("[NUVELO]\r\nHOLIDAYS=TABLE\r\n") << false;
  QTest::newRow("other value") << QByteArray("[NUVELO]\r\nHOLIDAYS=YES\r\n") << false;
}

void HolidayMenuTest::checkMarkFollowsTheFileAtStart() {
  QFETCH(QByteArray, nuvelo);
  QFETCH(bool, checked);
  Started s(kPern + nuvelo.toStdString());
  s.start();
  QCOMPARE(s.item()->isChecked(), checked);
  QCOMPARE(s.line(15).contains(QStringLiteral("成人の日")), !checked);
  QCOMPARE(fileBytes(s.ini_()), kPern + nuvelo.toStdString());
}

void HolidayMenuTest::failedWriteLeavesItAsItWas() {
  Started s(kPern);
  s.start();
  fs::remove(s.ini_());  // gone behind the diary's back: nothing may start a new one
  s.item()->trigger();
  QVERIFY(!s.item()->isChecked());
  QVERIFY(s.line(15).contains(QStringLiteral("成人の日")));
  QCOMPARE(s.messages.entries.size(), std::size_t{1});
  QVERIFY(s.messages.entries[0].kind == nuvelo::MessageKind::Critical);
  QVERIFY(s.messages.entries[0].text == U"祝日表示ｴﾗｰ mnuHolidaysByLaw");
  QVERIFY(!fs::exists(s.ini_()));
}

void HolidayMenuTest::firstRunStartsChecked() {
  Started s("");
  s.shell.onSettings = [](Diary& d) {
    nuvelo::SettingsForm form(d);
    form.load();
    return form.save({U"あ", U"2027", U"1", U"3000"}) == nuvelo::SettingsStep::Close
               ? nuvelo::SettingsResult::Saved
               : nuvelo::SettingsResult::Cancelled;
  };
  s.start();
  QVERIFY(s.item()->isChecked());
  QVERIFY(s.line(11).contains(QStringLiteral("成人の日")));
  const std::string bytes = fileBytes(s.ini_());
  QVERIFY(bytes.ends_with("\r\nNOWYM=202701\r\n[NUVELO]\r\nHOLIDAYS=LAW\r\n"));
}

QTEST_MAIN(HolidayMenuTest)
#include "holiday_menu_test.moc"
