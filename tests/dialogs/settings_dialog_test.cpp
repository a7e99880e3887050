// The real frm設定, driven while it runs modally: a timer finds it among the
// top-level widgets, acts on it and closes it: by its buttons, Enter, Esc or
// its close box.

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "dialogs/settings_dialog.h"
#include "diary/diary.h"
#include "diary/month_page.h"
#include "ledger/settings_file.h"
#include "support/modal_answer.h"
#include "support/reader_tree.h"
#include "support/recorded_messages.h"
#include "support/settings_fixture.h"
#include "support/temp_folder.h"
#include "widgets/widgets.h"

namespace fs = std::filesystem;
using nuvelo::Diary;
using nuvelo::MessageKind;
using nuvelo::RecordedMessages;
using nuvelo::testing::TempFolder;

namespace {

// The windows the domain asks for; only the settings dialog is real here.
class DialogShell : public nuvelo::DiaryWindows {
 public:
  std::optional<nuvelo::DayEntry> askDayEntry(const nuvelo::EntryForm&, nuvelo::Messages&) override {
    return std::nullopt;
  }
  nuvelo::SettingsResult askSettings(Diary& d) override {
    ++settingsShown;
    return nuvelo::ui::askSettings(d, nullptr);
  }
  void showAbout(Diary&) override {}
  void closeMainWindow() override { ++closed; }
  int settingsShown = 0;
  int closed = 0;
};

using nuvelo::testing::child;

// Types text key by key, as a user would (QTest::keyClicks cannot carry kana).
void type(QWidget* w, const QString& text) {
  for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

std::string fileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs `act` on the settings dialog once it is open (the kit's watchdog closes
// it should a test leave it open).
struct Driver : nuvelo::testing::ModalAnswer {
  explicit Driver(std::function<void(QWidget*)> act) : ModalAnswer(QStringLiteral("frm設定"), std::move(act)) {}
};

void click(QWidget* dialog, int index) {
  auto* b = child<QPushButton>(dialog, index == 0 ? "cmd設定(0)" : "cmd設定(1)");
  QTest::mouseClick(b, Qt::LeftButton);
}

// How the dialog is left without 設定.
enum class Leaving { Cancel, Escape, CloseBox };
void leave(QWidget* d, Leaving how) {
  switch (how) {
    case Leaving::Cancel:
      click(d, 1);
      break;
    case Leaving::Escape:
      QTest::keyClick(child<QLineEdit>(d, "txtリズム"), Qt::Key_Escape);
      break;
    case Leaving::CloseBox: {
      QCloseEvent spontaneous;  // what the window manager's close sends
      QApplication::sendEvent(d, &spontaneous);
      break;
    }
  }
}
void leavings() {
  QTest::addColumn<int>("how");
  QTest::newRow("ｷｬﾝｾﾙ") << int(Leaving::Cancel);
  QTest::newRow("Esc") << int(Leaving::Escape);
  QTest::newRow("close box") << int(Leaving::CloseBox);
}

}  // namespace

class SettingsDialogTest : public QObject {
  Q_OBJECT

 private:
  // A diary on a fresh folder that is not the current one.
  struct Fixture {
    Fixture() : diary(messages, shell) { diary.state.folder = folder.path(); }
    TempFolder folder;
    RecordedMessages messages;
    DialogShell shell;
    Diary diary;
    fs::path ini() const { return folder.path() / "NUVELO.INI"; }
  };

 private slots:
  void layoutAndPrefill() {
    Fixture f;
    nuvelo::testing::writeSettingsFile(f.folder.path(), {.name = U"あいうえ　　　　　　　　", .rate = U"3000"});
    f.diary.state.yearMonth = nuvelo::YearMonth(1998, 3);

    struct Box {
      const char* name;
      QRect place;
      int maxLength;
      bool inputMethod;
      QString tip;
      QString text;
    };
    using nuvelo::ui::twipsRect;
    const Box boxes[] = {
        {"txt氏名", twipsRect(1800, 240, 1815, 270), 12, true, "全角入力", "あいうえ"},
        {"txt年", twipsRect(1800, 720, 550, 270), 4, false, "半角入力：入力例1998", "1998"},
        {"txt月", twipsRect(2760, 720, 365, 270), 2, false, "半角入力：入力例12", "3"},
        {"txtリズム", twipsRect(1800, 1200, 550, 270), 4, false, "半角入力：入力例3000", "3000"},
    };
    struct Label {
      const char* name;
      QString caption;
      QRect place;
    };
    const Label labels[] = {
        {"lbl氏名", "氏名", twipsRect(600, 310, 375, 255)},
        {"Label4", "記帳年月(西暦)", twipsRect(240, 780, 1335, 255)},
        {"Label1", "年", twipsRect(2415, 795, 255, 255)},
        {"Label2", "月", twipsRect(3135, 795, 255, 255)},
        {"Label3", "一時間あたり遍数", twipsRect(120, 1260, 1455, 255)},
        {"Label8", "遍／時間", twipsRect(2400, 1320, 255, 255)},
    };
    struct Block {
      const char* name;
      QColor colour;
      QRect place;
    };
    const Block blocks[] = {{"Label7", QColor(0, 0, 255), twipsRect(600, 1680, 255, 375)},
                            {"Label6", QColor(255, 255, 0), twipsRect(855, 1680, 255, 375)},
                            {"Label5", QColor(255, 0, 0), twipsRect(1110, 1680, 255, 375)}};

    QStringList faults;
    auto expect = [&](bool ok, const QString& what) {
      if (!ok) faults << what;
    };
    Driver driver([&](QWidget* d) {
      const Qt::WindowFlags fl = d->windowFlags();
      expect(d->windowTitle() == "設定", "caption");
      expect(fl.testFlag(Qt::CustomizeWindowHint) && fl.testFlag(Qt::WindowTitleHint), "title hints");
      expect(fl.testFlag(Qt::WindowCloseButtonHint), "close button");
      expect(!fl.testFlag(Qt::WindowMinimizeButtonHint) && !fl.testFlag(Qt::WindowMaximizeButtonHint),
             "min/max buttons");
      expect(d->size() == QSize(nuvelo::ui::twips(3975), nuvelo::ui::twips(2160)), "client size");
      expect(d->minimumSize() == d->maximumSize(), "fixed size");
      expect(d->isModal(), "modal");
      expect(d->font().family() == nuvelo::ui::diaryFontFamily() && d->font().pointSizeF() == 9.0, "font");
      expect(!d->accessibleName().isEmpty(), "dialog accessible name");

      for (const Box& b : boxes) {
        auto* e = child<QLineEdit>(d, b.name);
        if (!e) {
          faults << QString("missing %1").arg(b.name);
          continue;
        }
        expect(e->geometry() == b.place, QString("%1 place").arg(b.name));
        expect(e->maxLength() == b.maxLength, QString("%1 max length").arg(b.name));
        expect(e->testAttribute(Qt::WA_InputMethodEnabled) == b.inputMethod, QString("%1 ime").arg(b.name));
        expect(e->toolTip() == b.tip, QString("%1 tooltip").arg(b.name));
        expect(e->text() == b.text, QString("%1 prefill '%2'").arg(b.name, e->text()));
        expect(!e->accessibleName().isEmpty(), QString("%1 accessible").arg(b.name));
        expect(e->font().family() == nuvelo::ui::diaryFontFamily() && e->font().pointSizeF() == 9.0,
               QString("%1 font").arg(b.name));
      }
      for (const Label& l : labels) {
        auto* w = child<QLabel>(d, l.name);
        if (!w) {
          faults << QString("missing %1").arg(l.name);
          continue;
        }
        expect(w->text() == l.caption, QString("%1 caption").arg(l.name));
        expect(w->pos() == l.place.topLeft() && w->height() == l.place.height() && w->width() >= l.place.width() &&
                   w->width() >= w->sizeHint().width(),
               QString("%1 place").arg(l.name));
        expect(w->accessibleName() == l.caption, QString("%1 accessible").arg(l.name));
      }
      for (const Block& b : blocks) {
        auto* w = child<QLabel>(d, b.name);
        if (!w) {
          faults << QString("missing %1").arg(b.name);
          continue;
        }
        expect(w->geometry() == b.place && w->text().isEmpty(), QString("%1 block").arg(b.name));
        expect(w->palette().color(QPalette::Window) == b.colour && w->autoFillBackground(),
               QString("%1 colour").arg(b.name));
        expect(!w->accessibleName().isEmpty(), QString("%1 accessible").arg(b.name));
      }
      for (const QString& f : nuvelo::testing::silentChildFaults(d, QAccessible::Dialog)) faults << "reader: " + f;
      const std::pair<const char*, QString> buttons[] = {{"cmd設定(0)", "設定"}, {"cmd設定(1)", "ｷｬﾝｾﾙ"}};
      const QString buttonTips[] = {"設定を保存します", "設定ダイアログを閉じます"};
      const int buttonLeft[] = {1800, 2760};
      for (int i = 0; i < 2; ++i) {
        auto* b = child<QPushButton>(d, buttons[i].first);
        if (!b) {
          faults << QString("missing %1").arg(buttons[i].first);
          continue;
        }
        expect(b->text() == buttons[i].second, "button caption");
        expect(b->geometry() == twipsRect(buttonLeft[i], 1680, 720, 360), "button place");
        expect(b->toolTip() == buttonTips[i], "button tooltip");
        expect(b->isDefault() == (i == 0), "設定 the default button");
        expect(b->accessibleName() == buttons[i].second, "button accessible");
      }

      // Focus starts on the name and walks the boxes, then 設定, then ｷｬﾝｾﾙ.
      expect(d->focusWidget() == child<QWidget>(d, "txt氏名"), "initial focus");
      const char* order[] = {"txt氏名", "txt年", "txt月", "txtリズム", "cmd設定(0)", "cmd設定(1)"};
      for (int i = 0; i + 1 < 6; ++i) {
        QWidget* w = child<QWidget>(d, order[i])->nextInFocusChain();
        while (w && w->focusPolicy() == Qt::NoFocus) w = w->nextInFocusChain();
        expect(w == child<QWidget>(d, order[i + 1]), QString("tab after %1").arg(order[i]));
      }
      click(d, 1);
    });
    const nuvelo::SettingsResult result = nuvelo::ui::askSettings(f.diary, nullptr);
    QVERIFY(driver.found());
    QVERIFY(!driver.watchdogFired);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    QVERIFY(result == nuvelo::SettingsResult::Cancelled);
    QVERIFY(f.messages.entries.empty());
  }

  void leavingCancelsAndWritesNothing_data() { leavings(); }
  void leavingCancelsAndWritesNothing() {
    QFETCH(int, how);
    Fixture f;
    nuvelo::testing::writeSettingsFile(f.folder.path(), {.name = U"山田", .rate = U"3000", .month = U"199812"});
    const std::string before = fileBytes(f.ini());
    f.diary.state.yearMonth = nuvelo::YearMonth(1999, 2);
    bool closed = false;
    Driver driver([&](QWidget* d) {
      child<QLineEdit>(d, "txt月")->clear();
      type(child<QLineEdit>(d, "txt月"), "7");
      leave(d, static_cast<Leaving>(how));
      closed = !d->isVisible();
      if (!closed) click(d, 1);
    });
    const nuvelo::SettingsResult result = nuvelo::ui::askSettings(f.diary, nullptr);
    QVERIFY(driver.found());
    QVERIFY(closed);
    QVERIFY(result == nuvelo::SettingsResult::Cancelled);
    QCOMPARE(fileBytes(f.ini()), before);
    QVERIFY(f.diary.state.yearMonth == nuvelo::YearMonth(1999, 2));
    QVERIFY(f.messages.entries.empty());
  }

  void enterSaves_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
  }
  void enterSaves() {
    QFETCH(int, key);
    Fixture f;
    bool closed = false;
    Driver driver([&](QWidget* d) {
      type(child<QLineEdit>(d, "txt氏名"), "あいうえ");
      type(child<QLineEdit>(d, "txt年"), "1998");
      type(child<QLineEdit>(d, "txt月"), "12");
      type(child<QLineEdit>(d, "txtリズム"), "3000");
      QTest::keyClick(child<QLineEdit>(d, "txt年"), static_cast<Qt::Key>(key),
                      key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
      closed = !d->isVisible();
      if (!closed) click(d, 1);
    });
    const nuvelo::SettingsResult result = nuvelo::ui::askSettings(f.diary, nullptr);
    QVERIFY(driver.found());
    QVERIFY(closed);
    QVERIFY(result == nuvelo::SettingsResult::Saved);
    QVERIFY(nuvelo::readSetting(f.folder.path(), "NOWYM") == U"199812");
  }

  void enterOnARefusedSaveKeepsItOpen() {
    Fixture f;
    bool open = false;
    Driver driver([&](QWidget* d) {
      type(child<QLineEdit>(d, "txt氏名"), "あいうえ");
      QTest::keyClick(child<QLineEdit>(d, "txt氏名"), Qt::Key_Return);
      open = d->isVisible();
      click(d, 1);
    });
    const nuvelo::SettingsResult result = nuvelo::ui::askSettings(f.diary, nullptr);
    QVERIFY(driver.found());
    QVERIFY(open);
    QVERIFY(result == nuvelo::SettingsResult::Cancelled);
    QCOMPARE(f.messages.entries.size(), std::size_t(1));
    QVERIFY(f.messages.entries[0].text == U"記帳年月が未入力です");
    QVERIFY(!fs::exists(f.ini()));
  }

  void typingAndSaveWritesTheFileAndCloses() {
    Fixture f;
    bool closedBySave = false;
    Driver driver([&](QWidget* d) {
      type(child<QLineEdit>(d, "txt氏名"), "あいうえおかきくけこさしすせ");  // 14: the box keeps 12
      type(child<QLineEdit>(d, "txt年"), "199812");                          // the box keeps 1998
      type(child<QLineEdit>(d, "txt月"), "3");
      type(child<QLineEdit>(d, "txtリズム"), "4000");
      click(d, 0);
      closedBySave = !d->isVisible();
      if (!closedBySave) click(d, 1);
    });
    const nuvelo::SettingsResult result = nuvelo::ui::askSettings(f.diary, nullptr);
    QVERIFY(driver.found());
    QVERIFY(closedBySave);
    QVERIFY(f.messages.entries.empty());
    QVERIFY(result == nuvelo::SettingsResult::Saved);
    QVERIFY(f.diary.state.yearMonth == nuvelo::YearMonth(1998, 3));
    QCOMPARE(f.diary.state.rate, 4000.0);
    QVERIFY(nuvelo::readSetting(f.folder.path(), "NAME") == U"あいうえおかきくけこさし");
    QVERIFY(nuvelo::readSetting(f.folder.path(), "NOWYM") == U"199803");
    QVERIFY(nuvelo::readSetting(f.folder.path(), "RIZUMU") == U"4000");
    QVERIFY(nuvelo::readSetting(f.folder.path(), "BIRTH") == U"2001/01/01");
  }

  void refusedOrFailedSaveStaysOpenWithTheInput() {
    Fixture f;
    fs::create_directory(f.ini());  // the write will fail
    QStringList afterRefusal, afterFailure;
    bool openAfterRefusal = false, openAfterFailure = false;
    Driver driver([&](QWidget* d) {
      type(child<QLineEdit>(d, "txt氏名"), "名");
      type(child<QLineEdit>(d, "txt年"), "1998");
      type(child<QLineEdit>(d, "txt月"), "13");
      type(child<QLineEdit>(d, "txtリズム"), "3000");
      auto boxes = [&] {
        QStringList t;
        for (const char* n : {"txt氏名", "txt年", "txt月", "txtリズム"}) t << child<QLineEdit>(d, n)->text();
        return t;
      };
      click(d, 0);
      openAfterRefusal = d->isVisible();
      afterRefusal = boxes();
      auto* month = child<QLineEdit>(d, "txt月");
      month->clear();
      type(month, "12");
      click(d, 0);
      openAfterFailure = d->isVisible();
      afterFailure = boxes();
      click(d, 1);
    });
    const nuvelo::SettingsResult result = nuvelo::ui::askSettings(f.diary, nullptr);
    QVERIFY(driver.found());
    QVERIFY(!driver.watchdogFired);
    QVERIFY(openAfterRefusal);
    QCOMPARE(afterRefusal, QStringList({"名", "1998", "13", "3000"}));
    QVERIFY(openAfterFailure);
    QCOMPARE(afterFailure, QStringList({"名", "1998", "12", "3000"}));
    QCOMPARE(f.messages.entries.size(), std::size_t(2));
    QVERIFY(f.messages.entries[0].kind == MessageKind::Warning);
    QVERIFY(f.messages.entries[0].text == U"不正な月が入力されています。入力例:12(半角)");
    QVERIFY(f.messages.entries[1].kind == MessageKind::Critical);
    QVERIFY(f.messages.entries[1].text == U"設定ｴﾗｰ cmd設定");
    QVERIFY(fs::is_directory(f.ini()) && fs::is_empty(f.ini()));
    QVERIFY(result == nuvelo::SettingsResult::Cancelled);
  }

  void firstRunCancelledEndsWithoutAFile_data() { leavings(); }
  void firstRunCancelledEndsWithoutAFile() {
    QFETCH(int, how);
    TempFolder folder(true);
    RecordedMessages messages;
    DialogShell shell;
    Diary diary(messages, shell);
    QStringList prefill;
    Driver driver([&](QWidget* d) {
      for (const char* n : {"txt氏名", "txt年", "txt月", "txtリズム"}) prefill << child<QLineEdit>(d, n)->text();
      leave(d, static_cast<Leaving>(how));
      if (d->isVisible()) click(d, 1);
    });
    QVERIFY(!nuvelo::startDiary(diary));
    QVERIFY(driver.found());
    QCOMPARE(shell.settingsShown, 1);
    QCOMPARE(shell.closed, 1);
    QCOMPARE(prefill, QStringList({"", "", "", ""}));
    // The folder held nothing and holds nothing: no settings file, no REDOZAV.
    QCOMPARE(nuvelo::testing::entriesIn(folder.path()), std::size_t(0));
    QVERIFY(messages.entries.empty());
  }

  void firstRunSavedBuildsThePageAndWelcomes() {
    TempFolder folder(true);
    RecordedMessages messages;
    DialogShell shell;
    Diary diary(messages, shell);
    Driver driver([&](QWidget* d) {
      type(child<QLineEdit>(d, "txt氏名"), "あいうえ");
      type(child<QLineEdit>(d, "txt年"), "1998");
      type(child<QLineEdit>(d, "txt月"), "12");
      type(child<QLineEdit>(d, "txtリズム"), "3000");
      click(d, 0);
      if (d->isVisible()) click(d, 1);
    });
    QVERIFY(nuvelo::startDiary(diary));
    QVERIFY(driver.found());
    QCOMPARE(shell.closed, 0);
    QVERIFY(diary.page.caption == U"1998年12月度");
    QVERIFY(diary.page.day(31).visible);
    QVERIFY(diary.page.builtForRealMonth);
    QVERIFY(fs::is_directory(folder.path() / "REDOZAV"));
    QCOMPARE(messages.entries.size(), std::size_t(1));
    QVERIFY(messages.entries[0].kind == MessageKind::Information);
    QVERIFY(messages.entries[0].text == U"さぁ、大勝利していきましょう！！");
    std::string fill;
    for (int i = 0; i < 8; ++i) fill += "\x81\x40";  // full-width spaces in Shift_JIS
    // The four keys of the dialog, then the holiday mode of a new diary.
    const std::string expected = "[PERN]\r\nNAME=\x82\xA0\x82\xA2\x82\xA4\x82\xA6" + fill +
                                 "\r\nBIRTH=2001/01/01\r\nRIZUMU=3000\r\nNOWYM=199812\r\n" +
                                 "[NUVELO]\r\nHOLIDAYS=LAW\r\n";
    QCOMPARE(fileBytes(folder.path() / "NUVELO.INI"), expected);
    QVERIFY(diary.state.options.holidays == nuvelo::HolidayMode::Law);
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  SettingsDialogTest t;
  return QTest::qExec(&t, argc, argv);
}

#include "settings_dialog_test.moc"
