// frmAbout under the offscreen platform.
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "dialogs/about_dialog.h"
#include "ledger/settings_file.h"
#include "platform/sysinfo.h"
#include "support/fake_windows.h"
#include "support/modal_answer.h"
#include "support/reader_tree.h"
#include "support/recorded_messages.h"
#include "support/temp_folder.h"
#include "widgets/widgets.h"

using nuvelo::Diary;
using nuvelo::MessageKind;
using nuvelo::RecordedMessages;
using nuvelo::ui::AboutDialog;

class AboutDialogTest : public QObject {
  Q_OBJECT

 private:
  struct Fixture {
    nuvelo::testing::TempFolder temp;
    RecordedMessages messages;
    nuvelo::testing::FakeWindows shell;
    Diary diary{messages, shell};
    Fixture() { diary.state.folder = temp.path(); }
  };

  static QString labelText(const QWidget& w, const char* objectName) {
    const auto* l = w.findChild<QLabel*>(QString::fromLatin1(objectName));
    return l ? l->text() : QStringLiteral("<missing %1>").arg(QString::fromLatin1(objectName));
  }

  // A system with no tool on PATH at all.
  static void noTool(nuvelo::Messages& m) {
    nuvelo::SysInfoSystem none;
    none.find = [](const std::string&) { return std::optional<std::filesystem::path>(); };
    none.start = [](const std::filesystem::path&) { return true; };
    nuvelo::StartSysInfo(m, none);
  }

 private slots:
  void showsItsTexts() {
    Fixture f;
    QVERIFY(nuvelo::writeSetting(f.temp.path(), "NAME",
                                 U"あ\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000"));
    AboutDialog dlg(f.diary, nullptr, noTool);

    QCOMPARE(dlg.objectName(), QStringLiteral("frmAbout"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Nuveloのﾊﾞｰｼﾞｮﾝ情報"));
    QCOMPARE(labelText(dlg, "lblTitle"), QStringLiteral("Nuvelo ﾊﾞｰｼﾞｮﾝ 3.1.0"));
    QCOMPARE(labelText(dlg, "lblID"), QStringLiteral("あ"));
    QCOMPARE(labelText(dlg, "lblHP"), QStringLiteral(" URL：https://nuvelo.example.org/"));
    QCOMPARE(labelText(dlg, "lblMail"), QStringLiteral(" E-Mail：nuvelo@example.org"));
    QVERIFY(!labelText(dlg, "lblSetumei").isEmpty());
    QVERIFY(!labelText(dlg, "lblC").isEmpty());

    auto* ok = dlg.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    auto* sys = dlg.findChild<QPushButton*>(QStringLiteral("cmdSysInfo"));
    QVERIFY(ok && sys);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(sys->text(), QStringLiteral("ｼｽﾃﾑ情報(&S)..."));
    QVERIFY(ok->isDefault());

    // Every control a user sees can be found by an accessible name.
    for (const char* n : {"Label3", "Label4", "Label5", "lblTitle", "lblID", "lblSetumei", "lblHP", "lblMail", "lblC",
                          "cmdOK", "cmdSysInfo"}) {
      auto* w = dlg.findChild<QWidget*>(QString::fromLatin1(n));
      QVERIFY2(w, n);
      QVERIFY2(!w->accessibleName().isEmpty(), n);
    }
    // The colour blocks keep their names for the tests, but a reader never meets them.
    const QStringList faults = nuvelo::testing::silentChildFaults(&dlg, QAccessible::Dialog);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
  }

  void fixedClientAreaWithoutMinMax() {
    Fixture f;
    AboutDialog dlg(f.diary, nullptr, noTool);
    const QSize client(nuvelo::ui::twips(5730), nuvelo::ui::twips(3270));
    QCOMPARE(dlg.minimumSize(), client);
    QCOMPARE(dlg.maximumSize(), client);
    QVERIFY(!(dlg.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(dlg.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(dlg.findChild<QWidget*>(QStringLiteral("cmdSysInfo"))->geometry(),
             nuvelo::ui::twipsRect(4200, 2880, 1310, 345));
  }

  void nameIsReadAtEveryOpening() {
    Fixture f;
    {
      AboutDialog first(f.diary, nullptr, noTool);
      QCOMPARE(labelText(first, "lblID"), QString());
    }
    QVERIFY(nuvelo::writeSetting(f.temp.path(), "NAME", U"あいうえおかきくけこさし"));
    AboutDialog second(f.diary, nullptr, noTool);
    QCOMPARE(labelText(second, "lblID"), QStringLiteral("あいうえおかきくけこさし"));
  }

  void keyCloses_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(QDialog::Accepted);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(QDialog::Accepted);
    QTest::newRow("Esc") << int(Qt::Key_Escape) << int(QDialog::Rejected);
  }
  void keyCloses() {
    QFETCH(int, key);
    QFETCH(int, result);
    Fixture f;
    AboutDialog dlg(f.diary, nullptr, noTool);
    dlg.setResult(-1);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QWidget* target = dlg.focusWidget() ? dlg.focusWidget() : &dlg;
    QTest::keyClick(target, static_cast<Qt::Key>(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), result);
    QVERIFY(f.messages.entries.empty());
  }

  void sysInfoWithoutToolSaysSoAndStaysOpen() {
    Fixture f;
    AboutDialog dlg(f.diary, nullptr, noTool);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto* sys = dlg.findChild<QPushButton*>(QStringLiteral("cmdSysInfo"));
    QTest::mouseClick(sys, Qt::LeftButton);

    QCOMPARE(f.messages.entries.size(), std::size_t{1});
    const auto& e = f.messages.entries[0];
    QVERIFY(e.kind == MessageKind::None);
    QVERIFY(e.title == U"Nuvelo");
    QVERIFY(e.text == U"現時点ではｼｽﾃﾑ情報を使用できません");
    QVERIFY(dlg.isVisible());
  }

  void sysInfoStartsTheToolFound() {
    Fixture f;
    std::vector<std::filesystem::path> started;
    AboutDialog dlg(f.diary, nullptr, [&](nuvelo::Messages& m) {
      nuvelo::SysInfoSystem s;
      // The system's last choice, so that those before it are looked for too.
      s.find = [](const std::string& p) {
        return p == nuvelo::kSysInfoPrograms.back() ? std::optional<std::filesystem::path>("/usr/bin/tool")
                                                    : std::nullopt;
      };
      s.start = [&](const std::filesystem::path& p) {
        started.push_back(p);
        return true;
      };
      nuvelo::StartSysInfo(m, s);
    });
    dlg.show();
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("cmdSysInfo")), Qt::LeftButton);
    QCOMPARE(started.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(started[0].string()), QStringLiteral("/usr/bin/tool"));
    QVERIFY(f.messages.entries.empty());
    QVERIFY(dlg.isVisible());
  }

  void showAboutDialogIsModalAndEndsOnOk() {
    Fixture f;
    bool modal = false;
    nuvelo::testing::ModalAnswer answer(QStringLiteral("frmAbout"), [&](QWidget* dlg) {
      modal = dlg == QApplication::activeModalWidget();
      if (auto* ok = dlg->findChild<QPushButton*>(QStringLiteral("cmdOK"))) ok->click();
    });
    nuvelo::ui::showAboutDialog(f.diary, nullptr);
    QVERIFY(answer.found());
    QVERIFY(modal);
    QVERIFY(!answer.watchdogFired);
  }
};

QTEST_MAIN(AboutDialogTest)
#include "about_dialog_test.moc"
