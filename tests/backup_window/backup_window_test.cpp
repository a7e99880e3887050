// バックアップ under the offscreen platform: the list, 今すぐ保存, 復元 with
// its question, and the menu item that opens the window.
#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "app/main_window.h"
#include "backup/generation.h"
#include "backup_window/backup_window.h"
#include "ledger/ledger_file.h"
#include "ledger/settings_file.h"
#include "platform/atomic_file.h"
#include "platform/folder_lock.h"
#include "progress_window/progress_window.h"
#include "support/fake_windows.h"
#include "support/modal_answer.h"
#include "support/settings_fixture.h"
#include "support/temp_folder.h"
#include "text/field.h"
#include "widgets/widgets.h"

using nuvelo::Date;
using nuvelo::GenerationKind;
using nuvelo::LocalTime;
using nuvelo::testing::ModalAnswer;
using nuvelo::ui::BackupWindow;

namespace {

// December 1998 with day 5 recorded, as the diary saves a month.
std::string december(std::u32string_view minutes5) {
  // One record for each of December's 31 days; day 5 is at index 4.
  nuvelo::DayRecords records(31, nuvelo::DayRecord::blank());
  for (auto& r : records) r.Month = U"12";
  // Padded to three places: "45" is stored as " 45", which is also how the page gives it back.
  records[4].Minutes = nuvelo::rightAligned(minutes5, 3);
  return nuvelo::saveMonth("", U"12", 365, records).bytes;
}

LocalTime at(int d, int hour, int minute) { return {*Date::fromYmd(2026, 12, d), hour, minute, 0}; }

// A diary on its own temporary folder, with settings, one year file and a clock that stands still.
// The order of the members matters: the lock needs the folder's path and the diary is built from
// messages and windows, so those come first. Destruction runs backwards, so the lock goes before
// the folder and the diary before what it was built from.
struct Fixture {
  nuvelo::testing::TempFolder tmp;
  nuvelo::ui::QtMessages messages;
  nuvelo::testing::FakeWindows windows;
  nuvelo::Diary diary{messages, windows};
  nuvelo::FolderLock lock{tmp.path()};
  LocalTime now = at(20, 9, 30);

  Fixture() {
    nuvelo::testing::writeSettingsFile(tmp.path());
    std::filesystem::create_directories(nuvelo::ledgerFolder(tmp.path()));
    nuvelo::replaceFileAtomically(nuvelo::ledgerFilePath(tmp.path(), "1998"), december(U"120"));
    // The keeper is given the address of the fixture's lock, so both have to stay in the same
    // Fixture.
    diary.backups.switchOn(&lock);
    // Reads the member at each call, so a test can move the clock by setting `now`. It captures
    // `this`, so a copied Fixture would still follow the clock of the first.
    diary.backups.now = [this] { return now; };
  }
  // Kept out of the constructor so that a test can change the year file first and have the diary
  // start with the changed records.
  bool start() { return nuvelo::startDiary(diary, tmp.path()); }
  std::filesystem::path backups() const { return nuvelo::backupFolder(tmp.path()); }
  // Writes past the diary and its clock: the time is the caller's, so a generation can be older
  // than `now`.
  nuvelo::GenerationFile generation(GenerationKind kind, const LocalTime& t) const {
    return nuvelo::writeGeneration(backups(), nuvelo::takeSnapshot(tmp.path()), kind, t);
  }
  std::string year() const {
    return nuvelo::readWholeFile(nuvelo::ledgerFilePath(tmp.path(), "1998")).value_or("<unreadable>");
  }
};

// topLevelItem gives null for a row that is not there; the loop then does not run and the empty
// list fails the comparison instead of crashing.
QStringList row(QTreeWidget* list, int r) {
  QStringList out;
  const QTreeWidgetItem* item = list->topLevelItem(r);
  for (int c = 0; item && c < list->columnCount(); ++c) out << item->text(c);
  return out;
}

QString pathText(const std::filesystem::path& p) { return QString::fromStdString(nuvelo::utf8Of(p)); }

}  // namespace

// QtTest runs each private slot as a test. Each builds its own Fixture, so no files or clock carry
// over from one to the next.
class BackupWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void listsTheGenerationsNewestFirstWithWhatTheyHold() {
    Fixture f;
    QVERIFY(f.start());
    f.generation(GenerationKind::Automatic, at(19, 7, 5));
    // Changed between the two generations, so the minutes column must show 120 for the older and
    // 45 for the later: the figures come from each generation and not from the diary as it stands.
    nuvelo::replaceFileAtomically(nuvelo::ledgerFilePath(f.tmp.path(), "1998"), december(U"45"));
    f.generation(GenerationKind::Manual, at(20, 10, 0));
    nuvelo::testing::TempFolder second;
    // Has to be done before the window is built, because the list is already filled when the
    // constructor returns; the window is not even shown here.
    QVERIFY(nuvelo::writeBackupFolder(f.tmp.path(), nuvelo::fromUtf8(nuvelo::utf8Of(second.path()))));
    nuvelo::writeGeneration(second.path(), nuvelo::takeSnapshot(f.tmp.path()), GenerationKind::BeforeRestore,
                            at(20, 9, 0));

    BackupWindow w(f.diary);
    QCOMPARE(w.objectName(), QStringLiteral("frmBackup"));
    QCOMPARE(w.windowTitle(), QStringLiteral("バックアップ"));
    auto* list = nuvelo::testing::child<QTreeWidget>(&w, "lstGenerations");
    QVERIFY(list);
    QCOMPARE(list->topLevelItemCount(), 3);
    // The row of 09:00 lies in the second folder yet stands between two from the first: both
    // folders are merged into one list by time.
    QCOMPARE(row(list, 0), (QStringList{"2026/12/20 10:00", "手動", "1", "45", pathText(f.backups())}));
    QCOMPARE(row(list, 1), (QStringList{"2026/12/20 09:00", "復元前", "1", "45", pathText(second.path())}));
    QCOMPARE(row(list, 2), (QStringList{"2026/12/19 07:05", "自動", "1", "120", pathText(f.backups())}));
    QCOMPARE(nuvelo::testing::child<QLabel>(&w, "lblSecondFolder")->text(),
             QStringLiteral("2番目の保存先: ") + pathText(second.path()));
    for (const char* n : {"lstGenerations", "cmdBackupNow", "cmdRestore", "cmdClose", "cmdSecondFolder"}) {
      auto* c = w.findChild<QWidget*>(QString::fromLatin1(n));
      QVERIFY2(c && !c->accessibleName().isEmpty(), n);
    }
  }

  void backUpNowAddsOneByHandOnTop() {
    Fixture f;
    QVERIFY(f.start());
    BackupWindow w(f.diary);
    w.show();
    auto* list = nuvelo::testing::child<QTreeWidget>(&w, "lstGenerations");
    QCOMPARE(list->topLevelItemCount(), 0);
    // With nothing in the list there is nothing to restore, so the button starts out disabled.
    QVERIFY(!nuvelo::testing::child<QPushButton>(&w, "cmdRestore")->isEnabled());
    QTest::mouseClick(nuvelo::testing::child<QPushButton>(&w, "cmdBackupNow"), Qt::LeftButton);
    QCOMPARE(list->topLevelItemCount(), 1);
    // The time is the fixture's 09:30, in the row as in the file name below. The folder column is
    // left out by taking only the first four.
    QCOMPARE(row(list, 0).mid(0, 4), (QStringList{"2026/12/20 09:30", "手動", "1", "120"}));
    QVERIFY(std::filesystem::exists(f.backups() / nuvelo::pathOfUtf8("Nuvelo-2026-12-20-0930-手動.zip")));
    QVERIFY(nuvelo::testing::child<QPushButton>(&w, "cmdRestore")->isEnabled());
  }

  void restoreAsksAndThenPutsTheGenerationBack() {
    Fixture f;
    // Read before the year is replaced: this is what the restore has to bring back, byte for byte.
    const std::string kept = f.year();
    f.generation(GenerationKind::Automatic, at(19, 7, 5));
    nuvelo::replaceFileAtomically(nuvelo::ledgerFilePath(f.tmp.path(), "1998"), december(U"45"));
    // Started after the replacement, so the page begins with 45 while the generation holds 120.
    QVERIFY(f.start());
    QCOMPARE(f.diary.page.day(5).minutes, std::u32string(U" 45"));

    BackupWindow w(f.diary);
    w.show();
    QSignalSpy restored(&w, &BackupWindow::restored);
    auto* list = nuvelo::testing::child<QTreeWidget>(&w, "lstGenerations");
    list->setCurrentItem(list->topLevelItem(0));
    QStringList boxes;
    {
      // Set up before the click, because the click does not return until the boxes it opens are
      // answered. A box without a button named answer0 is only noted down.
      auto answer = ModalAnswer::everyMessageBox([&boxes](QMessageBox* box) {
        boxes << box->text();
        if (auto* yes = box->findChild<QPushButton*>(QStringLiteral("answer0"))) {
          QCOMPARE(yes->text(), QStringLiteral("復元する"));
          yes->click();
        }
      });
      QTest::mouseClick(nuvelo::testing::child<QPushButton>(&w, "cmdRestore"), Qt::LeftButton);
    }
    // The question comes first and the result second, with no other box between or after them.
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[0], QStringLiteral("2026/12/19 07:05 のバックアップに戻しますか？\r\n"
                                      "今の記録は「復元前」のバックアップとして残ります。"));
    QCOMPARE(boxes[1], QStringLiteral("復元しました。\r\n元に戻すには「復元前」のバックアップを復元してください。"));
    QCOMPARE(f.year(), kept);
    // The page held " 45" before the click, so the diary must have read its records again, not
    // only had its file replaced.
    QCOMPARE(f.diary.page.day(5).minutes, std::u32string(U"120"));
    QCOMPARE(restored.count(), 1);
    // The restored generation stays and the one of what was joins it on top, with the 45 minutes
    // that the restore replaced.
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(row(list, 0).mid(0, 4), (QStringList{"2026/12/20 09:30", "復元前", "1", "45"}));
  }

  void restoreCancelledAtItsQuestionChangesNothing() {
    Fixture f;
    f.generation(GenerationKind::Automatic, at(19, 7, 5));
    nuvelo::replaceFileAtomically(nuvelo::ledgerFilePath(f.tmp.path(), "1998"), december(U"45"));
    const std::string changed = f.year();
    QVERIFY(f.start());
    BackupWindow w(f.diary);
    w.show();
    int asked = 0;
    {
      auto answer = ModalAnswer::everyMessageBox([&asked](QMessageBox* box) {
        ++asked;
        // answer1 is the question's other button, the one that leaves everything as it is.
        box->findChild<QPushButton*>(QStringLiteral("answer1"))->click();
      });
      // No row is chosen first: with one generation in the list, the button already has one to act
      // on.
      QTest::mouseClick(nuvelo::testing::child<QPushButton>(&w, "cmdRestore"), Qt::LeftButton);
    }
    // A second box would mean that the restore went on after the refusal and reported a result.
    QCOMPARE(asked, 1);
    QCOMPARE(f.year(), changed);
    // Still one row: the generation of what was is not written either until the question is
    // answered with yes.
    QCOMPARE(nuvelo::testing::child<QTreeWidget>(&w, "lstGenerations")->topLevelItemCount(), 1);
  }

  void theMenuItemOpensTheWindow() {
    Fixture f;
    QVERIFY(f.start());
    nuvelo::ui::FrmMain main(f.diary);
    main.show();
    auto* item = main.findChild<QAction*>(QStringLiteral("mnuBackup"));
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("バックアップ(&B)…"));
    // Starts at a value no count can have, so the 0 at the end proves that the handler below ran
    // and saw an empty list.
    int rows = -1;
    // Must be in place before the trigger, which returns only when the dialog closes; accept() is
    // what closes it.
    ModalAnswer answer(QStringLiteral("frmBackup"), [&rows](QWidget* w) {
      rows = nuvelo::testing::child<QTreeWidget>(w, "lstGenerations")->topLevelItemCount();
      qobject_cast<QDialog*>(w)->accept();
    });
    item->trigger();
    QVERIFY(answer.found());
    QVERIFY(!answer.watchdogFired);
    QCOMPARE(rows, 0);
  }

  void aRestoreFromTheMenuShowsTheRestoredRecordsEverywhere() {
    Fixture f;
    const std::string kept = f.year();
    f.generation(GenerationKind::Automatic, at(19, 7, 5));
    nuvelo::replaceFileAtomically(nuvelo::ledgerFilePath(f.tmp.path(), "1998"), december(U"45"));
    QVERIFY(f.start());
    nuvelo::ui::FrmMain main(f.diary);
    main.show();
    main.openProgress();
    // A QPointer turns null when its object is destroyed, so it can still be asked after the
    // window is gone.
    const QPointer<nuvelo::ui::ProgressWindow> before = main.progressWindow();
    QVERIFY(before);
    // Two handlers work inside one trigger: the one below presses 復元 in the window, and this one
    // answers the boxes that the press opens.
    auto boxes = ModalAnswer::everyMessageBox([](QMessageBox* box) {
      if (auto* yes = box->findChild<QPushButton*>(QStringLiteral("answer0"))) yes->click();
    });
    ModalAnswer window(QStringLiteral("frmBackup"), [](QWidget* w) {
      // Returns only when the restore and its boxes are done, so the window is not closed under
      // them by the next line.
      QTest::mouseClick(nuvelo::testing::child<QPushButton>(w, "cmdRestore"), Qt::LeftButton);
      qobject_cast<QDialog*>(w)->accept();
    });
    main.findChild<QAction*>(QStringLiteral("mnuBackup"))->trigger();
    QVERIFY(window.found());
    QCOMPARE(f.year(), kept);
    QCOMPARE(f.diary.page.day(5).minutes, std::u32string(U"120"));
    // 記録の推移 reads every year again: a new window in place of the old one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // An object given to deleteLater lives until its deferred delete is handled, and no event loop
    // runs here to do that; without the call above the old window could still be there.
    QVERIFY(before.isNull());
    QVERIFY(main.progressWindow() && main.progressWindow()->isVisible());
  }
};

// Supplies main with an application object, which widgets need. The class with Q_OBJECT sits in a
// .cpp file, so its generated moc code has to be included after it.
QTEST_MAIN(BackupWindowTest)
#include "backup_window_test.moc"
