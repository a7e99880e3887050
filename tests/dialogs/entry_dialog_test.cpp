// The entry dialog as a user meets it: typed into, pressed, closed by its close
// box; and a whole recording from a press on a day line of the main window.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/main_window.h"
#include "app/qt_windows.h"
#include "app/startup.h"
#include "dialogs/entry_dialog.h"
#include "diary/day_entry.h"
#include "diary/diary.h"
#include "diary/month_page.h"
#include "ledger/ledger_file.h"
#include "platform/atomic_file.h"
#include "support/modal_answer.h"
#include "support/reader_tree.h"
#include "support/recorded_messages.h"
#include "support/settings_fixture.h"
#include "support/temp_folder.h"
#include "text/field.h"
#include "text/text.h"
#include "widgets/widgets.h"

using namespace nuvelo;
using nuvelo::ui::fromQString;
using nuvelo::ui::toQString;

namespace {

const QString kDialogName = QStringLiteral("frm入力");

QDialog* openEntryDialog() { return qobject_cast<QDialog*>(nuvelo::testing::openWindow(kDialogName)); }

using nuvelo::testing::child;
using nuvelo::testing::typeInto;

// The dialog blocks in its own loop: `act` runs inside it once it is shown.
// Should the test leave it open, the kit's watchdog closes it.
std::unique_ptr<nuvelo::testing::ModalAnswer> whenDialogOpens(std::function<void(QDialog*)> act) {
  return std::make_unique<nuvelo::testing::ModalAnswer>(
      kDialogName, [act = std::move(act)](QWidget* w) { act(qobject_cast<QDialog*>(w)); });
}

void pressEnter(QDialog* d) { QTest::mouseClick(child<QPushButton>(d, "cmdEnter"), Qt::LeftButton); }

QString filledNote(const QString& note) { return toQString(fullWidthFilled(fromQString(note), 16)); }

}  // namespace

class RecordingWidgets : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void windowAndControls();
  void typedEntries_data();
  void typedEntries();
  void enterKeysRecord_data();
  void enterKeysRecord();
  void leavingWritesNothingAndSaysNothing_data();
  void leavingWritesNothingAndSaysNothing();
  void failedSaveShowsNoEncouragement();
  void loadedAfreshAtEveryOpening();
  void pressOnTheMainWindowRecords_data();
  void pressOnTheMainWindowRecords();
  void recordSurvivesARestart();

 private:
  // The form the press on day `day` of December 1998 opens with, for a line showing these.
  void selectDay(int day, const char32_t* minutes, const char32_t* note) {
    PageDay shown;
    shown.written = true;
    shown.minutes = minutes;
    shown.note = fullWidthFilled(note, 16);
    form_ = entryFormFor(YearMonth(1998, 12), day, shown, LabelRule::BecomesNote);
  }
  // Opens the dialog on the selected day; what it handed back.
  std::optional<DayEntry> ask() { return ui::askDayEntry(form_, *messages_, nullptr); }
  static QString minutesOf(const std::optional<DayEntry>& e) { return e ? toQString(e->minutes) : QString(); }
  static QString noteOf(const std::optional<DayEntry>& e) { return e ? toQString(e->note) : QString(); }

  EntryForm form_;
  // A folder with settings for 1998/12 at 3000 an hour, current while the test runs.
  void writeSettings() { nuvelo::testing::writeSettingsFile(folder_->path()); }

  std::unique_ptr<nuvelo::testing::TempFolder> folder_;
  std::unique_ptr<RecordedMessages> messages_;
  std::unique_ptr<ui::QtWindows> shell_;
  std::unique_ptr<Diary> diary_;
};

void RecordingWidgets::init() {
  folder_ = std::make_unique<nuvelo::testing::TempFolder>(true);
  messages_ = std::make_unique<RecordedMessages>();
  shell_ = std::make_unique<ui::QtWindows>();
  diary_ = std::make_unique<Diary>(*messages_, *shell_);
  diary_->state.yearMonth = YearMonth(1998, 12);
  diary_->state.rate = 3000;
}

void RecordingWidgets::cleanup() {
  diary_.reset();
  shell_.reset();
  messages_.reset();
  folder_.reset();
}

void RecordingWidgets::windowAndControls() {
  selectDay(5, U"  5", U"ぺるりんの誕生日");
  bool seen = false;
  auto check = [&](QDialog* d) {
    seen = true;
    QCOMPARE(d->windowTitle(), QStringLiteral("勝利の入力"));
    QVERIFY(d->isModal());
    QCOMPARE(d->size(), QSize(ui::twips(4110), ui::twips(1635)));
    QCOMPARE(d->minimumSize(), d->maximumSize());
    const Qt::WindowFlags f = d->windowFlags();
    QVERIFY(f & Qt::WindowCloseButtonHint);
    QVERIFY(!(f & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(f & Qt::WindowMaximizeButtonHint));

    auto* date = child<QLabel>(d, "lbl年月日");
    QVERIFY(date);
    QCOMPARE(date->text(), QStringLiteral("1998/12/05"));
    QCOMPARE(date->palette().color(QPalette::Window), QColor(224, 224, 224));
    QVERIFY(date->alignment() & Qt::AlignHCenter);
    QVERIFY(date->font().bold());
    QCOMPARE(date->font().pointSizeF(), 9.75);
    QCOMPARE(date->frameShape(), QFrame::Box);
    QCOMPARE(child<QLabel>(d, "Label2")->text(), QStringLiteral("題目の分数"));
    QCOMPARE(child<QLabel>(d, "Label1")->text(), QStringLiteral("ひとこと"));

    auto* minutes = child<QLineEdit>(d, "txtHun");
    QVERIFY(minutes);
    QCOMPARE(minutes->text(), QStringLiteral("5"));
    QCOMPARE(minutes->maxLength(), 3);
    QVERIFY(minutes->alignment() & Qt::AlignHCenter);
    QVERIFY(!minutes->testAttribute(Qt::WA_InputMethodEnabled));
    QVERIFY(minutes->inputMethodHints() & Qt::ImhDigitsOnly);
    QCOMPARE(minutes->toolTip(), QStringLiteral("半角数字のみ入力可"));

    auto* note = child<QLineEdit>(d, "txtNote");
    QVERIFY(note);
    QCOMPARE(note->text(), QStringLiteral("ぺるりんの誕生日"));
    QCOMPARE(note->maxLength(), 16);
    QVERIFY(note->testAttribute(Qt::WA_InputMethodEnabled));
    QCOMPARE(note->toolTip(), QStringLiteral("全角文字のみ入力可"));

    auto* enter = child<QPushButton>(d, "cmdEnter");
    QVERIFY(enter);
    QCOMPARE(enter->text(), QStringLiteral("入力"));
    QCOMPARE(enter->toolTip(), QStringLiteral("勝利の記録を行います"));
    QVERIFY(enter->isDefault());

    const struct {
      const char* name;
      QColor colour;
    } blocks[] = {{"Label3", QColor(0, 0, 255)}, {"Label4", QColor(255, 255, 0)}, {"Label5", QColor(255, 0, 0)}};
    for (const auto& b : blocks) {
      auto* l = child<QLabel>(d, b.name);
      QVERIFY(l);
      QCOMPARE(l->palette().color(QPalette::Window), b.colour);
      QVERIFY(l->text().isEmpty());
    }
    const QStringList readerFaults = nuvelo::testing::silentChildFaults(d, QAccessible::Dialog);
    QVERIFY2(readerFaults.isEmpty(), qPrintable(readerFaults.join(QStringLiteral("; "))));
    QVERIFY(!d->accessibleName().isEmpty());
    for (QWidget* w : d->findChildren<QWidget*>())
      QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
    d->close();
  };
  const auto answer = whenDialogOpens(check);
  QVERIFY(!ask());  // closed by its close box
  QVERIFY(seen);
  QVERIFY(!openEntryDialog());
  QVERIFY(messages_->entries.empty());
}

void RecordingWidgets::typedEntries_data() {
  QTest::addColumn<QString>("minutes");
  QTest::addColumn<QString>("note");
  QTest::addColumn<QString>("warning");  // empty: accepted
  QTest::addColumn<QString>("storedMinutes");
  QTest::addColumn<QString>("storedNote");

  const QString none;
  QTest::newRow("minutes and note") << "120"
                                    << "唱題できた" << none << "120" << filledNote("唱題できた");
  QTest::newRow("both empty") << ""
                              << "" << none << "   " << filledNote("");
  QTest::newRow("leading zeros") << "005"
                                 << "" << none << "005" << filledNote("");
  QTest::newRow("upper case and half-width kana") << "9"
                                                  << "ABCｱｲｳ" << none << "  9" << filledNote("ABCｱｲｳ");
  QTest::newRow("leading full-width space") << ""
                                            << "　あ" << none << "   " << filledNote("　あ");
  QTest::newRow("letters in minutes") << "12a"
                                      << ""
                                      << "「分」に不正な値が含まれています" << none << none;
  QTest::newRow("negative") << "-5"
                            << ""
                            << "「分」に入力できる値は0～999です" << none << none;
  QTest::newRow("exponent") << "1e3"
                            << ""
                            << "「分」に入力できる値は0～999です" << none << none;
  QTest::newRow("full-width digits") << "１２"
                                     << ""
                                     << "「分」に不正な値が含まれています" << none << none;
  QTest::newRow("lower case in note") << "30"
                                      << "abc"
                                      << "「ひとこと」に全角文字以外のものが含まれています" << none << none;
  QTest::newRow("half-width space in note") << ""
                                            << "あ い"
                                            << "「ひとこと」に全角文字以外のものが含まれています" << none << none;
  QTest::newRow("both wrong") << "1.5"
                              << "abc"
                              << "「分」に不正な値が含まれています" << none << none;
}

void RecordingWidgets::typedEntries() {
  QFETCH(QString, minutes);
  QFETCH(QString, note);
  QFETCH(QString, warning);
  QFETCH(QString, storedMinutes);
  QFETCH(QString, storedNote);

  selectDay(12, U" 30", U"前の");
  bool pressed = false;
  const auto answer = whenDialogOpens([&](QDialog* d) {
    auto* minutesBox = child<QLineEdit>(d, "txtHun");
    auto* noteBox = child<QLineEdit>(d, "txtNote");
    typeInto(minutesBox, minutes);
    typeInto(noteBox, note);
    QCOMPARE(minutesBox->text(), minutes);
    QCOMPARE(noteBox->text(), note);
    pressEnter(d);
    pressed = true;
    if (warning.isEmpty()) {
      QVERIFY(!d->isVisible());
      return;
    }
    // Refused: the dialog stays with the text as typed, until its close box.
    QVERIFY(d->isVisible());
    QCOMPARE(minutesBox->text(), minutes);
    QCOMPARE(noteBox->text(), note);
    d->close();
  });
  const std::optional<DayEntry> entry = ask();
  QVERIFY(pressed);
  QVERIFY(!openEntryDialog());

  if (warning.isEmpty()) {
    QVERIFY(messages_->entries.empty());
    QCOMPARE(minutesOf(entry), storedMinutes);
    QCOMPARE(noteOf(entry), storedNote);
  } else {
    QCOMPARE(messages_->entries.size(), std::size_t{1});
    QCOMPARE(messages_->entries[0].kind, MessageKind::Warning);
    QCOMPARE(toQString(messages_->entries[0].text), warning);
    // Refused, then closed by its close box: nothing comes back, so the day keeps what it showed.
    QVERIFY(!entry);
  }
}

void RecordingWidgets::enterKeysRecord_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::addColumn<QString>("focus");
  QTest::newRow("Enter in the minutes") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << "txtHun";
  QTest::newRow("keypad Enter in the minutes")
      << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << "txtHun";
  QTest::newRow("Enter in the note") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << "txtNote";
}

void RecordingWidgets::enterKeysRecord() {
  QFETCH(int, key);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  QFETCH(QString, focus);
  selectDay(1, U" 30", U"");
  bool closed = false;
  const auto answer = whenDialogOpens([&](QDialog* d) {
    typeInto(child<QLineEdit>(d, "txtHun"), QStringLiteral("45"));
    typeInto(child<QLineEdit>(d, "txtNote"), QStringLiteral("朝"));
    auto* box = child<QLineEdit>(d, focus.toUtf8().constData());
    box->setFocus();
    QTest::keyClick(box, static_cast<Qt::Key>(key), modifiers);
    closed = !d->isVisible();
    if (!closed) d->close();
  });
  const std::optional<DayEntry> entry = ask();
  QVERIFY(closed);
  QCOMPARE(minutesOf(entry), QStringLiteral(" 45"));
  QCOMPARE(noteOf(entry), filledNote("朝"));
  QVERIFY(messages_->entries.empty());
}

void RecordingWidgets::leavingWritesNothingAndSaysNothing_data() {
  QTest::addColumn<bool>("escape");  // else the close box
  QTest::newRow("Esc") << true;
  QTest::newRow("close box") << false;
}

// From the day line of the main window to the file: Esc and the close box
// leave the page, the file (bytes and time) and the screen as they were.
void RecordingWidgets::leavingWritesNothingAndSaysNothing() {
  QFETCH(bool, escape);
  writeSettings();
  std::unique_ptr<ui::FrmMain> main = ui::startUp(*diary_, shell_.get());
  QVERIFY(main);
  const std::filesystem::path file = folder_->path() / "REDOZAV" / "1998.pelrin";
  {
    const auto typed = whenDialogOpens([&](QDialog* d) {
      typeInto(child<QLineEdit>(d, "txtHun"), QStringLiteral("30"));
      pressEnter(d);
    });
    QTest::mouseClick(main->dayLabel(5), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  }
  messages_->entries.clear();
  const std::string bytes = readWholeFile(file).value_or("<none>");
  QCOMPARE(bytes.size(), std::size_t{31 * kRecordBytes});
  std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() - std::chrono::hours(48));
  // Read back: file systems keep times more coarsely than the clock gives them.
  const auto old = std::filesystem::last_write_time(file);
  const QString line5 = main->dayLabel(5)->text();
  const QString line11 = main->dayLabel(11)->text();  // ぺるりんの誕生日, a label a save would write

  bool left = false;
  const auto answer = whenDialogOpens([&](QDialog* d) {
    typeInto(child<QLineEdit>(d, "txtHun"), QStringLiteral("99"));
    if (escape)
      QTest::keyClick(child<QLineEdit>(d, "txtHun"), Qt::Key_Escape);
    else
      d->close();
    left = !d->isVisible();
  });
  QTest::mouseClick(main->dayLabel(5), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  QVERIFY(left);
  QVERIFY(messages_->entries.empty());  // no box asked for

  QCOMPARE(main->dayLabel(5)->text(), line5);
  QCOMPARE(main->dayLabel(11)->text(), line11);
  QCOMPARE(readWholeFile(file).value_or("<none>"), bytes);
  QCOMPARE(std::filesystem::last_write_time(file), old);
}

void RecordingWidgets::failedSaveShowsNoEncouragement() {
  writeSettings();
  QVERIFY(startDiary(*diary_));
  // A folder where the year file should be: the save fails.
  const std::filesystem::path file = folder_->path() / "REDOZAV" / "1998.pelrin";
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  messages_->entries.clear();
  const auto answer = whenDialogOpens([&](QDialog* d) {
    typeInto(child<QLineEdit>(d, "txtHun"), QStringLiteral("120"));
    QTest::keyClick(child<QLineEdit>(d, "txtHun"), Qt::Key_Return);
  });
  pressDay(*diary_, 5);
  QVERIFY(answer->found());
  QCOMPARE(messages_->entries.size(), std::size_t{1});
  QCOMPARE(messages_->entries[0].kind, MessageKind::Critical);
  QCOMPARE(toQString(messages_->entries[0].text), QStringLiteral("DB読込みｴﾗｰ ReadSaveDB"));
}

void RecordingWidgets::loadedAfreshAtEveryOpening() {
  selectDay(3, U" 30", U"あ");
  {
    const auto answer = whenDialogOpens([&](QDialog* d) {
      typeInto(child<QLineEdit>(d, "txtHun"), QStringLiteral("77"));
      typeInto(child<QLineEdit>(d, "txtNote"), QStringLiteral("いい"));
      d->close();
    });
    QVERIFY(!ask());
  }
  selectDay(24, U"100", U"う");
  QString shownDate, shownMinutes, shownNote;
  const auto answer = whenDialogOpens([&](QDialog* d) {
    shownDate = child<QLabel>(d, "lbl年月日")->text();
    shownMinutes = child<QLineEdit>(d, "txtHun")->text();
    shownNote = child<QLineEdit>(d, "txtNote")->text();
    d->close();
  });
  QVERIFY(!ask());
  QCOMPARE(shownDate, QStringLiteral("1998/12/24"));
  QCOMPARE(shownMinutes, QStringLiteral("100"));
  QCOMPARE(shownNote, QStringLiteral("う"));
}

void RecordingWidgets::pressOnTheMainWindowRecords_data() {
  QTest::addColumn<Qt::MouseButton>("button");
  QTest::newRow("right") << Qt::RightButton;
  QTest::newRow("left") << Qt::LeftButton;
  QTest::newRow("middle") << Qt::MiddleButton;
}

void RecordingWidgets::pressOnTheMainWindowRecords() {
  QFETCH(Qt::MouseButton, button);
  writeSettings();
  std::unique_ptr<ui::FrmMain> main = ui::startUp(*diary_, shell_.get());
  QVERIFY(main);
  QVERIFY(QTest::qWaitForWindowExposed(main.get()));
  messages_->entries.clear();

  bool typed = false;
  const auto answer = whenDialogOpens([&](QDialog* d) {
    QCOMPARE(child<QLabel>(d, "lbl年月日")->text(), QStringLiteral("1998/12/05"));
    QCOMPARE(d->parentWidget(), main.get());
    typeInto(child<QLineEdit>(d, "txtHun"), QStringLiteral("120"));
    typeInto(child<QLineEdit>(d, "txtNote"), QStringLiteral("唱題"));
    pressEnter(d);
    typed = true;
  });
  QTest::mouseClick(main->dayLabel(5), button, Qt::NoModifier, QPoint(5, 5));
  QVERIFY(typed);
  QCOMPARE(main->dayLabel(5)->text(), QStringLiteral(" 5 土 120分  6000遍 ") + filledNote("唱題"));
  auto* total = main->findChild<QLabel*>(QStringLiteral("lblTukiKeiHen"));
  QVERIFY(total);
  QCOMPARE(total->text(), QStringLiteral("月計 6,000遍"));
  QCOMPARE(messages_->entries.size(), std::size_t{1});
  QCOMPARE(messages_->entries[0].kind, MessageKind::Information);
  QCOMPARE(toQString(messages_->entries[0].text),
           QStringLiteral("素晴らしい一日でしたね。明日からも頑張ってください。"));
}

void RecordingWidgets::recordSurvivesARestart() {
  writeSettings();
  QVERIFY(startDiary(*diary_));
  const auto answer = whenDialogOpens([&](QDialog* d) {
    typeInto(child<QLineEdit>(d, "txtHun"), QStringLiteral("45"));
    typeInto(child<QLineEdit>(d, "txtNote"), QStringLiteral("朝の唱題"));
    pressEnter(d);
  });
  pressDay(*diary_, 17);
  const std::u32string recorded = dayLineText(17, diary_->page.day(17));
  QCOMPARE(toQString(recorded), QStringLiteral("17 木  45分  2250遍 ") + filledNote("朝の唱題"));

  // A new diary on the same folder, as the program started again.
  RecordedMessages messages;
  ui::QtWindows shell;
  Diary again(messages, shell);
  QVERIFY(startDiary(again));
  QVERIFY(messages.entries.empty());
  QCOMPARE(toQString(dayLineText(17, again.page.day(17))), toQString(recorded));
  QCOMPARE(toQString(again.page.totalTime.value_or(U"")), QStringLiteral("月計 0時間 45分"));
}

QTEST_MAIN(RecordingWidgets)
#include "entry_dialog_test.moc"
