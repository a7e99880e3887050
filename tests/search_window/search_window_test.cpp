// 検索: typing, the results and their count, the one read per opening, and
// showing a found day on the page.

#include "search_window/search_window.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QTest>
#include <filesystem>

#include "search_window_fixture.h"

using nuvelo::testing::listedDates;
using nuvelo::testing::monthBytes;
using nuvelo::testing::SearchFixture;
using nuvelo::ui::SearchWindow;

namespace {

// Japanese text arrives as an input method commits it, a character at a time.
void typeIn(QWidget* box, const QString& text) {
  // One event for each UTF-16 unit, which is one character for the kana and kanji typed here; a
  // character that needs a surrogate pair would be split.
  for (const QChar c : text) {
    QInputMethodEvent commit;
    commit.setCommitString(QString(c));
    // sendEvent delivers directly without running the event loop, so no timer can fire between two
    // characters.
    QApplication::sendEvent(box, &commit);
  }
}

QString cell(const SearchWindow* w, int row, int column) {
  const QAbstractItemModel* m = w->results()->model();
  return m->data(m->index(row, column)).toString();
}

}  // namespace

// Each slot builds its own fixture, so folders, windows and recorded messages are not shared and
// the slots do not depend on their order. Checks with QTRY let events run until they hold; plain
// checks demand the result at once.
class SearchWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void resultsFollowTheTypingOnceItPauses();
  void theListShowsDateWeekdayMinutesRepetitionsAndNote();
  void theLedgerIsReadOncePerOpening();
  void enterShowsTheDaysMonthWithTheFocusOnItAndStaysOpen();
  void aDoubleClickShowsThatDay();
  void aRecordingWhileOpenIsFound();
  void everyWidgetHasAnAccessibleName();
  void escCloses();
  void aFileThatCannotBeReadIsSaidInTheWindow();
};

// Goes through the whole life of a search text: typed, waiting, found, narrowed, replaced, without
// a match and cleared.
void SearchWindowTest::resultsFollowTheTypingOnceItPauses() {
  SearchFixture f;
  f.start();
  SearchWindow* w = f.open();
  QVERIFY(w);
  QVERIFY(QTest::qWaitForWindowExposed(w));
  QCOMPARE(w->box()->hasFocus(), true);
  QCOMPARE(w->count()->text(), QString());

  typeIn(w->box(), QStringLiteral("唱題"));
  // Nothing yet: the search waits for the typing to pause.
  QVERIFY(w->searchPending());
  // Both checks come straight after the typing, before events run again, so the pause cannot have
  // ended yet.
  QVERIFY(w->found().empty());
  // Four of the six notes contain the text, listed newest first; ＮＨＫ and 閏日 are the two left out.
  QTRY_COMPARE(listedDates(w), (QStringList{"2024-03-09", "2024-03-01", "2023-12-31", "1998-12-05"}));
  QVERIFY(!w->searchPending());
  QCOMPARE(w->count()->text(), QStringLiteral("4件"));
  QVERIFY(w->count()->accessibleName().contains(QStringLiteral("4件")));

  // Each keystroke narrows it; the folding holds for what is typed as well.
  typeIn(w->box(), QStringLiteral("会"));
  QTRY_COMPARE(listedDates(w), QStringList{"1998-12-05"});
  // setText replaces what was typed, and the new search again comes only after the pause, hence
  // the waiting comparison.
  w->box()->setText(QStringLiteral("ｶﾅﾀﾞ"));
  QTRY_COMPARE(listedDates(w), QStringList{"2024-03-01"});
  w->box()->setText(QStringLiteral("nhk"));
  QTRY_COMPARE(listedDates(w), QStringList{"2023-12-30"});
  w->box()->setText(QStringLiteral("見当たらない"));
  // The label still reads 1件 from the search before, so waiting for 0件 proves that this one has
  // run.
  QTRY_COMPARE(w->count()->text(), QStringLiteral("0件"));
  QCOMPARE(w->results()->model()->rowCount(), 0);
  w->box()->clear();
  // An empty box is no search at all: the count goes blank instead of showing 0件.
  QTRY_COMPARE(w->count()->text(), QString());
}

void SearchWindowTest::theListShowsDateWeekdayMinutesRepetitionsAndNote() {
  SearchFixture f;
  f.start();
  SearchWindow* w = f.open();
  w->box()->setText(QStringLiteral("朝"));
  w->search();
  const QAbstractItemModel* m = w->results()->model();
  QCOMPARE(m->columnCount(), 4);
  QStringList headers;
  for (int c = 0; c < 4; ++c) headers << m->headerData(c, Qt::Horizontal).toString();
  QCOMPARE(headers, (QStringList{"日付", "分", "遍", "ひとこと"}));
  QCOMPARE(cell(w, 0, 0), QStringLiteral("2024/03/09(土)"));
  QCOMPARE(cell(w, 0, 1), QStringLiteral("45"));
  // The fixture's rate is 3000 an hour, so 45 minutes give 45 × 3000 / 60 = 2250.
  QCOMPARE(cell(w, 0, 2), QStringLiteral("2250"));
  QCOMPARE(cell(w, 0, 3), QStringLiteral("朝の唱題"));
  // A screen reader hears the units.
  QCOMPARE(m->data(m->index(0, 1), Qt::AccessibleTextRole).toString(), QStringLiteral("45分"));
  QCOMPARE(m->data(m->index(0, 2), Qt::AccessibleTextRole).toString(), QStringLiteral("2250遍"));
}

// Pins when the files are read: on opening, not at each search and not when an open window is
// asked for again.
void SearchWindowTest::theLedgerIsReadOncePerOpening() {
  SearchFixture f;
  f.start();
  SearchWindow* w = f.open();
  // Another program writes a note after the window has read the ledger.
  f.writeYear(2010, monthBytes(2010, 5, {{1, {U" 30", U"追加の唱題"}}}));
  w->box()->setText(QStringLiteral("追加"));
  w->search();
  // The new file is on disk by now, yet the window answers from what it read when it opened.
  QVERIFY(w->found().empty());
  QVERIFY(f.main->searchWindow() == w);
  f.open();
  // Opened again while open: the same window comes to the front.
  QVERIFY(f.main->searchWindow() == w);

  w->close();
  // Waits until the main window has let go of the closed one; opening sooner could hand back the
  // old window with its old reading.
  QTRY_VERIFY(!f.main->searchWindow());
  SearchWindow* again = f.open();
  QVERIFY(again);
  again->box()->setText(QStringLiteral("追加"));
  again->search();
  // A new window reads the folder afresh and so finds the note from 2010.
  QCOMPARE(listedDates(again), QStringList{"2010-05-01"});
}

void SearchWindowTest::enterShowsTheDaysMonthWithTheFocusOnItAndStaysOpen() {
  SearchFixture f;
  f.start();
  SearchWindow* w = f.open();
  QVERIFY(QTest::qWaitForWindowExposed(w));
  typeIn(w->box(), QStringLiteral("唱題会"));
  // Enter before the pause: the search runs at once and its first day is shown.
  QTest::keyClick(w->box(), Qt::Key_Return);
  // Checked without waiting: the key press itself must run the search and turn the page, from
  // March 2024 to December 1998.
  QCOMPARE(f.diary.state.yearMonth, nuvelo::YearMonth(1998, 12));
  QCOMPARE(f.main->findChild<QLabel*>(QStringLiteral("lblYYYYMM"))->text(), QStringLiteral("1998年12月度"));
  // The found day is 1998-12-05, so the focus belongs on label 5. It is waited for because focus
  // moves only once the main window is active.
  QTRY_COMPARE(f.main->focusWidget(), static_cast<QWidget*>(f.main->dayLabel(5)));
  QVERIFY(w->isVisible());
  QCOMPARE(f.windows.entryShown, 0);  // showing a day records nothing

  // Down from the box into the list, Enter on the second day.
  w->activateWindow();
  // Showing the day took the focus to the main window, so this part starts again from a filled
  // list and the box.
  w->box()->setText(QStringLiteral("唱題"));
  w->search();
  w->box()->setFocus();
  // The first Down only carries the focus from the box into the list; the second moves on to row
  // 1, which is 2024-03-01.
  QTest::keyClick(w->box(), Qt::Key_Down);
  QCOMPARE(w->results()->hasFocus(), true);
  QTest::keyClick(w->results(), Qt::Key_Down);
  QTest::keyClick(w->results(), Qt::Key_Return);
  QCOMPARE(f.diary.state.yearMonth, nuvelo::YearMonth(2024, 3));
  // Label 1 and not 9 shows that Enter took the chosen row, not the first one.
  QTRY_COMPARE(f.main->focusWidget(), static_cast<QWidget*>(f.main->dayLabel(1)));
  QVERIFY(w->isVisible());
}

void SearchWindowTest::aDoubleClickShowsThatDay() {
  SearchFixture f;
  f.start();
  SearchWindow* w = f.open();
  QVERIFY(QTest::qWaitForWindowExposed(w));
  w->box()->setText(QStringLiteral("唱題"));
  w->search();
  QTableView* t = w->results();
  // Row 2, counted from 0, is 2023-12-31. visualRect gives viewport coordinates, so the mouse
  // events go to the viewport and not to the table.
  const QRect row = t->visualRect(t->model()->index(2, 0));
  // A double-click as the system delivers it: press, release, the second press as a double-click, release.
  QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
  QTest::mouseDClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
  QTest::mouseRelease(t->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
  QCOMPARE(f.diary.state.yearMonth, nuvelo::YearMonth(2023, 12));
  QTRY_COMPARE(f.main->focusWidget(), static_cast<QWidget*>(f.main->dayLabel(31)));
  QVERIFY(w->isVisible());
}

// The window reads the folder only on opening, so a day recorded in the diary itself must reach it
// by another way.
void SearchWindowTest::aRecordingWhileOpenIsFound() {
  SearchFixture f;
  f.start();
  SearchWindow* w = f.open();
  w->box()->setText(QStringLiteral("夕べ"));
  w->search();
  QVERIFY(w->found().empty());
  // Stands in for the user filling the entry dialog. The five characters of the note and eleven
  // full-width spaces make the 16 of the note column, and the minutes are padded to three.
  f.windows.onEntry = [](const nuvelo::EntryForm&, nuvelo::Messages&) {
    return nuvelo::DayEntry{U" 30", U"夕べの唱題" + std::u32string(11, nuvelo::kFullSpace)};
  };
  // Emits the label's signal directly, so the recording is finished when the call returns.
  f.main->dayLabel(10)->pressed(10);
  // The text is neither typed again nor searched again: the open list must take in the new day by
  // itself, without waiting.
  QCOMPARE(listedDates(w), QStringList{"2024-03-10"});
  QCOMPARE(w->found().at(0).minutes, 30);
}

void SearchWindowTest::everyWidgetHasAnAccessibleName() {
  SearchFixture f;
  f.start();
  SearchWindow* w = f.open();
  QVERIFY(!w->accessibleName().isEmpty());
  int named = 0;
  for (QWidget* child : w->findChildren<QWidget*>()) {
    // Widgets without an object name and Qt's own inner parts, such as a scroll area's viewport,
    // are passed over.
    if (child->objectName().isEmpty() || child->objectName().startsWith(QLatin1String("qt_"))) continue;
    QVERIFY2(!child->accessibleName().isEmpty(), qPrintable(child->objectName()));
    ++named;
  }
  // Without this floor the test would pass with nothing checked if the object names were lost.
  QVERIFY(named >= 5);
  // Checked on its own, because the loop skips the header if it has no object name.
  QVERIFY(!w->results()->horizontalHeader()->accessibleName().isEmpty());
}

void SearchWindowTest::escCloses() {
  SearchFixture f;
  f.start();
  SearchWindow* w = f.open();
  QVERIFY(QTest::qWaitForWindowExposed(w));
  // The key goes to the box, where the focus is on opening, so the box must not keep Esc for
  // itself.
  QTest::keyClick(w->box(), Qt::Key_Escape);
  QTRY_VERIFY(!f.main->searchWindow());
}

void SearchWindowTest::aFileThatCannotBeReadIsSaidInTheWindow() {
  SearchFixture f;
  f.start();
  // A folder in place of the year file cannot be read as a file, whatever rights the test runs
  // with. It has to be there before open(), which does the reading.
  std::filesystem::create_directories(f.yearFile(2030));
  SearchWindow* w = f.open();
  auto* status = w->findChild<QLabel*>(QStringLiteral("lblStatus"));
  // The null check comes first, so a missing label fails the test instead of crashing it.
  QVERIFY(status && !status->isHidden());
  QVERIFY(status->text().contains(QStringLiteral("2030.pelrin")));
  QVERIFY(status->text().contains(QStringLiteral("2030")));
  w->box()->setText(QStringLiteral("唱題"));
  w->search();
  // Checked after both the opening and a search, so neither may put up a message box about the
  // unreadable year.
  QVERIFY(f.messages.entries.empty());  // no box at each keystroke
}

QTEST_MAIN(SearchWindowTest)
#include "search_window_test.moc"
