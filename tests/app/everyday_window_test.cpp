// The main window for everyday use: the keyboard, today's line, this month
// and opening at this month. "Today" is fixed by each test.

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/startup.h"
#include "widgets/widgets.h"
#include "window_session.h"

using nuvelo::Diary;
using nuvelo::RecordedMessages;
using nuvelo::testing::FakeWindows;
using nuvelo::testing::focused;
using nuvelo::testing::kSettings;
using nuvelo::testing::line;
using nuvelo::testing::press;
using nuvelo::testing::Session;
using nuvelo::testing::TempFolder;
using nuvelo::testing::ymd;
using nuvelo::ui::DayLabel;
using nuvelo::ui::FrmMain;

namespace {

int markedLine(const FrmMain& w) {
  int marked = 0;
  for (int d = 1; d <= 31; ++d)
    if (w.dayLabel(d)->isToday()) marked = marked ? -1 : d;
  return marked;
}

QAccessibleInterface* accessible(QObject* o) { return QAccessible::queryAccessibleInterface(o); }

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QChar(0x3000); }

// A line's name is its text up to the blanks that pad it: what follows the
// name is blanks alone, and the name ends in none.
bool namedByItsText(const QString& name, const QString& text) {
  if (!text.startsWith(name) || (!name.isEmpty() && isBlank(name.back()))) return false;
  return std::all_of(text.begin() + name.size(), text.end(), isBlank);
}

}  // namespace

class EverydayWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void tabGoesThroughButtonsAndDays_data();
  void tabGoesThroughButtonsAndDays();
  void arrowsMoveOverVisibleDays_data();
  void arrowsMoveOverVisibleDays();
  void enterAndSpaceArePresses_data();
  void enterAndSpaceArePresses();
  void pageKeysStepMonths();
  void homeAndThisMonthShowTodaysMonth();
  void focusStaysOnTheStepButtons();
  void stepsStopAtTheDiarysEnds_data();
  void stepsStopAtTheDiarysEnds();
  void startAtThisMonthAcrossARestart();
  void todaysLineIsMarked();
  void markerMovesAfterMidnight();
  void focusFrameIsDottedInsideTheBorder();
  void dayLinesAreLabelsToAScreenReader();
  void dayLineNameLeavesOutItsPadding_data();
  void dayLineNameLeavesOutItsPadding();
  void dayLineBackgroundIsSettable();
  void dayLineTextSitsAsInItsBox_data();
  void dayLineTextSitsAsInItsBox();
  void menuOrderAndNames();
};

void EverydayWindowTest::tabGoesThroughButtonsAndDays_data() {
  QTest::addColumn<QString>("month");
  QTest::addColumn<int>("days");
  QTest::newRow("28 days") << "199902" << 28;
  QTest::newRow("29 days") << "199602" << 29;
  QTest::newRow("30 days") << "199904" << 30;
  QTest::newRow("31 days") << "199812" << 31;
}

void EverydayWindowTest::tabGoesThroughButtonsAndDays() {
  QFETCH(QString, month);
  QFETCH(int, days);
  Session s(nuvelo::ui::fromQString(month).c_str(), ymd(2024, 2, 29));
  QVERIFY(s.active());
  QCOMPARE(focused(), line(1));  // no line of today on this page
  QStringList forward;
  for (int i = 0; i < days + 2; ++i) {
    press(Qt::Key_Tab);
    forward << focused();
  }
  QStringList expected;
  for (int d = 2; d <= days; ++d) expected << line(d);
  expected << "cmdTime(0)"
           << "cmdTime(1)" << line(1);
  QCOMPARE(forward, expected);
  press(Qt::Key_Backtab, Qt::ShiftModifier);
  QCOMPARE(focused(), QStringLiteral("cmdTime(1)"));
  press(Qt::Key_Backtab, Qt::ShiftModifier);
  press(Qt::Key_Backtab, Qt::ShiftModifier);
  QCOMPARE(focused(), line(days));
}

void EverydayWindowTest::arrowsMoveOverVisibleDays_data() {
  QTest::addColumn<QString>("month");
  QTest::addColumn<int>("from");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("to");
  QTest::newRow("31: ↓ 15") << "199812" << 15 << int(Qt::Key_Down) << 16;
  QTest::newRow("31: ↑ 16") << "199812" << 16 << int(Qt::Key_Up) << 15;
  QTest::newRow("31: ↓ 31 stays") << "199812" << 31 << int(Qt::Key_Down) << 31;
  QTest::newRow("31: ↑ 1 stays") << "199812" << 1 << int(Qt::Key_Up) << 1;
  QTest::newRow("31: → 15") << "199812" << 15 << int(Qt::Key_Right) << 30;
  QTest::newRow("31: ← 31") << "199812" << 31 << int(Qt::Key_Left) << 15;
  QTest::newRow("30: ↓ 30 stays") << "199904" << 30 << int(Qt::Key_Down) << 30;
  QTest::newRow("30: → 15") << "199904" << 15 << int(Qt::Key_Right) << 30;
  QTest::newRow("29: → 15") << "199602" << 15 << int(Qt::Key_Right) << 29;
  QTest::newRow("28: → 14") << "199902" << 14 << int(Qt::Key_Right) << 28;
  QTest::newRow("28: ↓ 28 stays") << "199902" << 28 << int(Qt::Key_Down) << 28;
  QTest::newRow("28: ← 20") << "199902" << 20 << int(Qt::Key_Left) << 5;
}

void EverydayWindowTest::arrowsMoveOverVisibleDays() {
  QFETCH(QString, month);
  QFETCH(int, from);
  QFETCH(int, key);
  QFETCH(int, to);
  Session s(nuvelo::ui::fromQString(month).c_str());
  QVERIFY(s.active());
  s.window->dayLabel(from)->setFocus();
  press(key);
  QCOMPARE(focused(), line(to));
  QVERIFY(s.shell.entryForms.empty());
}

void EverydayWindowTest::enterAndSpaceArePresses_data() {
  QTest::addColumn<int>("key");
  QTest::newRow("Enter") << int(Qt::Key_Return);
  QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
  QTest::newRow("Space") << int(Qt::Key_Space);
}

void EverydayWindowTest::enterAndSpaceArePresses() {
  QFETCH(int, key);
  Session s(U"199812");
  QVERIFY(s.active());
  s.typing(U"120", U"唱題");
  s.window->dayLabel(5)->setFocus();
  press(key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
  QCOMPARE(s.shell.entryShown, 1);
  QVERIFY(s.shell.entryForms[0].dateLabel == U"1998/12/05");
  QCOMPARE(s.window->dayLabel(5)->text(), QStringLiteral(" 5 土 120分  6000遍 唱題　　　　　　　　　　　　　　"));
  QCOMPARE(s.window->findChild<QLabel*>("lblTukiKeiTime")->text(), QStringLiteral("月計 2時間 0分"));
  QVERIFY(s.messages.texts() == std::vector<std::u32string>{U"素晴らしい一日でしたね。明日からも頑張ってください。"});
  QVERIFY(std::filesystem::file_size(s.folder.path() / "REDOZAV" / "1998.pelrin") == 31 * 37);
  QCOMPARE(focused(), line(5));

  // A mouse press on day 6 takes the same road, and the focus with it.
  s.shell.onEntry = nullptr;
  QTest::mousePress(s.window->dayLabel(6), Qt::LeftButton);
  QCOMPARE(s.shell.entryShown, 2);
  QCOMPARE(focused(), line(6));
}

void EverydayWindowTest::pageKeysStepMonths() {
  Session s(U"199812", ymd(1998, 11, 20));
  QVERIFY(s.active());
  s.window->dayLabel(9)->setFocus();
  press(Qt::Key_PageDown);
  QCOMPARE(s.caption(), QStringLiteral("1999年 1月度"));
  QCOMPARE(focused(), line(1));
  press(Qt::Key_PageUp);
  press(Qt::Key_PageUp);
  QCOMPARE(s.caption(), QStringLiteral("1998年11月度"));
  QCOMPARE(focused(), line(20));  // today's line on this month's page
  // From the buttons too; the stepped month is not written.
  s.button("cmdTime(1)")->setFocus();
  press(Qt::Key_PageDown);
  QCOMPARE(s.caption(), QStringLiteral("1998年12月度"));
  QCOMPARE(focused(), line(1));
  QCOMPARE(s.settingsBytes(), kSettings);
}

void EverydayWindowTest::homeAndThisMonthShowTodaysMonth() {
  Session s(U"199812", ymd(2024, 2, 29));
  QVERIFY(s.active());
  s.window->dayLabel(3)->setFocus();
  press(Qt::Key_Home);
  QCOMPARE(s.caption(), QStringLiteral("2024年 2月度"));
  QVERIFY(!s.window->dayLabel(30)->isVisible());
  QCOMPARE(focused(), line(29));
  press(Qt::Key_PageUp);
  QCOMPARE(s.caption(), QStringLiteral("2024年 1月度"));
  s.action("mnuThisMonth")->trigger();
  QCOMPARE(s.caption(), QStringLiteral("2024年 2月度"));
  QCOMPARE(focused(), line(29));
  QCOMPARE(s.settingsBytes(), kSettings);
  QVERIFY(s.messages.entries.empty());
}

void EverydayWindowTest::focusStaysOnTheStepButtons() {
  Session s(U"199812");
  QVERIFY(s.active());
  QCOMPARE(focused(), line(20));  // at start-up: today's line
  QTest::mouseClick(s.button("cmdTime(0)"), Qt::LeftButton);
  QCOMPARE(s.caption(), QStringLiteral("1999年 1月度"));
  QCOMPARE(focused(), QStringLiteral("cmdTime(0)"));
  press(Qt::Key_Tab);
  press(Qt::Key_Space);
  QCOMPARE(s.caption(), QStringLiteral("1998年12月度"));
  QCOMPARE(focused(), QStringLiteral("cmdTime(1)"));
}

void EverydayWindowTest::stepsStopAtTheDiarysEnds_data() {
  QTest::addColumn<QString>("nearEnd");  // one step from the end
  QTest::addColumn<QString>("end");
  QTest::addColumn<QString>("button");  // the one that stops
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("tip");
  QTest::newRow("2099年12月度") << "209911"
                                << "2099年12月度"
                                << "cmdTime(0)" << int(Qt::Key_PageDown) << "2099年12月より先の月は表示できません";
  QTest::newRow("1972年 1月度") << "197202"
                                << "1972年 1月度"
                                << "cmdTime(1)" << int(Qt::Key_PageUp) << "1972年1月より前の月は表示できません";
}

void EverydayWindowTest::stepsStopAtTheDiarysEnds() {
  QFETCH(QString, nearEnd);
  QFETCH(QString, end);
  QFETCH(QString, button);
  QFETCH(int, key);
  QFETCH(QString, tip);
  Session s(nuvelo::ui::fromQString(nearEnd).c_str(), ymd(2100, 1, 10));
  QVERIFY(s.active());
  QPushButton* stop = s.button(button.toLatin1().constData());
  const QString tipBefore = stop->toolTip();
  QVERIFY(stop->isEnabled());
  QTest::mouseClick(stop, Qt::LeftButton);
  QCOMPARE(s.caption(), end);
  // At the end: disabled, and its tooltip says why.
  QVERIFY(!stop->isEnabled());
  QCOMPARE(stop->toolTip(), tip);
  // A reader hears which way the arrow goes, then why it stops.
  QCOMPARE(stop->accessibleDescription(),
           QStringLiteral("%1（%2）")
               .arg(key == Qt::Key_PageDown ? QStringLiteral("次の月") : QStringLiteral("前の月"), tip));
  s.window->dayLabel(5)->setFocus();
  press(key);
  press(key);
  QCOMPARE(s.caption(), end);
  // 今月 with a clock beyond 2099 stops at the last month too.
  s.action("mnuThisMonth")->trigger();
  QCOMPARE(s.caption(), QStringLiteral("2099年12月度"));
  // Back from the end, the button works again with its usual tip.
  if (button == QLatin1String("cmdTime(1)")) {
    QVERIFY(stop->isEnabled());
    QCOMPARE(stop->toolTip(), tipBefore);
  }
  QVERIFY(s.messages.entries.empty());
  QVERIFY(!std::filesystem::exists(s.folder.path() / "REDOZAV" / "2100.pelrin"));
  QVERIFY(!std::filesystem::exists(s.folder.path() / "REDOZAV" / "1971.pelrin"));
}

void EverydayWindowTest::startAtThisMonthAcrossARestart() {
  TempFolder folder(true);
  std::filesystem::create_directory(folder.path() / "REDOZAV");
  nuvelo::replaceFileAtomically(nuvelo::settingsPath(folder.path()), kSettings);
  const auto start = [](Diary& diary) {
    diary.today = [] { return ymd(2024, 2, 29); };
    return nuvelo::ui::startUp(diary);
  };
  RecordedMessages messages;
  FakeWindows shell;
  for (const bool on : {true, false}) {
    Diary diary(messages, shell);
    auto window = start(diary);
    QVERIFY(window);
    auto* item = window->findChild<QAction*>("mnuStartAtThisMonth");
    QVERIFY(item->isCheckable());
    QCOMPARE(item->isChecked(), !on);  // as the previous round left it
    item->trigger();
    QCOMPARE(item->isChecked(), on);
    QCOMPARE(nuvelo::readWholeFile(nuvelo::settingsPath(folder.path())).value_or(""),
             kSettings + (on ? "[NUVELO]\r\nSTART=TODAY\r\n" : "[NUVELO]\r\nSTART=SETTING\r\n"));

    Diary next(messages, shell);
    auto restarted = start(next);
    QVERIFY(restarted);
    QCOMPARE(restarted->findChild<QLabel*>("lblYYYYMM")->text(),
             on ? QStringLiteral("2024年 2月度") : QStringLiteral("1998年12月度"));
    QCOMPARE(restarted->findChild<QAction*>("mnuStartAtThisMonth")->isChecked(), on);
  }
  QVERIFY(messages.entries.empty());
}

void EverydayWindowTest::todaysLineIsMarked() {
  Session s(U"199812", ymd(1998, 12, 20));
  QCOMPARE(markedLine(*s.window), 20);
  for (int d = 1; d <= 31; ++d) {
    DayLabel* l = s.window->dayLabel(d);
    // The description tells the colour too: 20 December 1998 is a Sunday.
    QCOMPARE(l->accessibleDescription().endsWith(QStringLiteral("今日")), d == 20);
    if (d == 20) QCOMPARE(l->accessibleDescription(), QStringLiteral("日曜、今日"));
    const QImage img = l->grab().toImage();
    // The background right of the text (an empty note), and the border.
    QCOMPARE(img.pixelColor(img.width() - 4, img.height() / 2),
             d == 20 ? QColor(255, 255, 224) : FrmMain::backgroundColour());
    QCOMPARE(img.pixelColor(0, 0), QColor(0, 0, 0));
  }
  // Same text and colour as any other line of its kind: 20 December 1998 is a Sunday.
  QCOMPARE(s.window->dayLabel(20)->textColour(), QColor(255, 0, 0));
  QVERIFY(s.window->dayLabel(20)->text().startsWith(QStringLiteral("20 日 ")));

  QTest::mouseClick(s.button("cmdTime(0)"), Qt::LeftButton);
  QCOMPARE(markedLine(*s.window), 0);
  for (int d = 1; d <= 31; ++d)
    QVERIFY(!s.window->dayLabel(d)->accessibleDescription().contains(QStringLiteral("今日")));
}

void EverydayWindowTest::markerMovesAfterMidnight() {
  Session s(U"199812", ymd(1998, 12, 31));
  QCOMPARE(markedLine(*s.window), 31);
  s.today = ymd(1999, 1, 1);
  s.window->refreshToday();
  QCOMPARE(markedLine(*s.window), 0);
  QCOMPARE(s.caption(), QStringLiteral("1998年12月度"));  // the page stays
  s.today = ymd(1998, 12, 1);
  s.window->refreshToday();
  QCOMPARE(markedLine(*s.window), 1);
  // The next reading is due within the day, just past the coming midnight.
  const int due = s.window->msecsToTodayRefresh();
  QVERIFY(due >= 1000);
  QVERIFY(due <= 24 * 3600 * 1000 + 1000 + 3600 * 1000);  // a day, a second, and a clock change
}

void EverydayWindowTest::focusFrameIsDottedInsideTheBorder() {
  Session s(U"199812");
  QVERIFY(s.active());
  DayLabel* l = s.window->dayLabel(7);
  s.window->dayLabel(8)->setFocus();
  const QImage without = l->grab().toImage();
  QVERIFY(!accessible(l)->state().focused);
  l->setFocus();
  QVERIFY(l->hasFocus());
  QVERIFY(accessible(l)->state().focused);
  QVERIFY(accessible(l)->state().focusable);
  const QImage with = l->grab().toImage();
  QCOMPARE(with.size(), without.size());
  int changed = 0;
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x) {
      if (with.pixel(x, y) == without.pixel(x, y)) continue;
      ++changed;
      // Only the ring just inside the one-pixel border changes; text and border do not.
      const bool ring = x == 1 || y == 1 || x == with.width() - 2 || y == with.height() - 2;
      QVERIFY2(ring, qPrintable(QStringLiteral("pixel %1,%2 changed").arg(x).arg(y)));
    }
  QVERIFY(changed > 0);
  QVERIFY(changed < 2 * (with.width() + with.height()));  // dotted, not solid
  QCOMPARE(l->textColour(), QColor(0, 0, 0));
}

// Through the accessibility bridge, each day line is an object of its own in
// the window's tree, a label (static text) named by its text, focusable, and
// its name, description, focus and visibility follow the window.
void EverydayWindowTest::dayLinesAreLabelsToAScreenReader() {
  Session s(U"199812", ymd(1998, 12, 20));
  QVERIFY(s.active());
  QAccessibleInterface* client = accessible(s.window->clientArea());
  QVERIFY(client);
  QSet<QAccessibleInterface*> lines;
  for (int d = 1; d <= 31; ++d) {
    DayLabel* l = s.window->dayLabel(d);
    QAccessibleInterface* a = accessible(l);
    QVERIFY(a && a->isValid());
    QCOMPARE(a->object(), l);
    QCOMPARE(a->role(), QAccessible::StaticText);
    QVERIFY(!l->text().isEmpty());
    QVERIFY2(namedByItsText(a->text(QAccessible::Name), l->text()), qPrintable(a->text(QAccessible::Name)));
    QCOMPARE(a->text(QAccessible::Description), l->accessibleDescription());
    QCOMPARE(l->accessibleDescription().endsWith(QStringLiteral("今日")), d == 20);
    QVERIFY(a->state().focusable);
    QVERIFY(!a->state().invisible);
    QCOMPARE(a->parent()->object(), s.window->clientArea());
    QVERIFY(client->indexOfChild(a) >= 0);
    QCOMPARE(a->rect(), QRect(l->mapToGlobal(QPoint(0, 0)), l->size()));
    lines.insert(a);
  }
  QCOMPARE(lines.size(), 31);

  s.window->dayLabel(4)->setFocus();
  QVERIFY(accessible(s.window->dayLabel(4))->state().focused);
  QVERIFY(!accessible(s.window->dayLabel(5))->state().focused);
  press(Qt::Key_Down);
  QVERIFY(accessible(s.window->dayLabel(5))->state().focused);
  QVERIFY(!accessible(s.window->dayLabel(4))->state().focused);
  QCOMPARE(client->focusChild(), accessible(s.window->dayLabel(5)));

  // February 1999: the names are the new lines, the 29th to 31st are not shown.
  QTest::mouseClick(s.button("cmdTime(0)"), Qt::LeftButton);
  QTest::mouseClick(s.button("cmdTime(0)"), Qt::LeftButton);
  QCOMPARE(s.caption(), QStringLiteral("1999年 2月度"));
  QAccessibleInterface* first = accessible(s.window->dayLabel(1));
  QVERIFY(first->text(QAccessible::Name).startsWith(QStringLiteral(" 1 月 ")));
  QVERIFY(namedByItsText(first->text(QAccessible::Name), s.window->dayLabel(1)->text()));
  QVERIFY(first->text(QAccessible::Description).isEmpty());
  QVERIFY(!accessible(s.window->dayLabel(28))->state().invisible);
  for (int d = 29; d <= 31; ++d) QVERIFY(accessible(s.window->dayLabel(d))->state().invisible);
}

void EverydayWindowTest::dayLineNameLeavesOutItsPadding_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("accessibleName");
  QTest::addColumn<QString>("name");
  QTest::newRow("half-width blanks") << " 1 月 30分   300遍  "
                                     << ""
                                     << " 1 月 30分   300遍";
  QTest::newRow("full-width blanks") << " 2 火 10分   100遍 朝\u3000\u3000"
                                     << ""
                                     << " 2 火 10分   100遍 朝";
  QTest::newRow("mixed at the end") << "3 水 \u3000 \u3000"
                                    << ""
                                    << "3 水";
  QTest::newRow("blanks inside stay") << "4\u3000木 x"
                                      << ""
                                      << "4\u3000木 x";
  QTest::newRow("blanks alone") << "\u3000 "
                                << ""
                                << "";
  QTest::newRow("the accessible name first") << "5 金 "
                                             << "five\u3000 "
                                             << "five";
}

// The name a screen reader reads, straight from the line's interface.
void EverydayWindowTest::dayLineNameLeavesOutItsPadding() {
  QFETCH(QString, text);
  QFETCH(QString, accessibleName);
  QFETCH(QString, name);
  QWidget page;
  auto* l = new DayLabel(1, &page);
  l->setText(text);
  l->setAccessibleName(accessibleName);
  l->setAccessibleDescription(QStringLiteral("祝日: 元日"));
  QAccessibleInterface* a = accessible(l);
  QVERIFY(a);
  QCOMPARE(a->role(), QAccessible::StaticText);
  QCOMPARE(a->text(QAccessible::Name), name);
  // A description set from outside reaches the screen reader as it is.
  QCOMPARE(a->text(QAccessible::Description), QStringLiteral("祝日: 元日"));
}

// A background set from outside fills the line inside its border and goes
// again when cleared; today's background covers it.
void EverydayWindowTest::dayLineBackgroundIsSettable() {
  QWidget page;
  page.resize(200, 40);
  auto* l = new DayLabel(1, &page);
  l->setGeometry(0, 0, 200, 20);
  l->setText(QStringLiteral("1"));
  const QImage plain = l->grab().toImage();
  const QColor dark(32, 32, 48);
  l->setBackgroundColour(dark);
  QCOMPARE(l->backgroundColour(), dark);
  const QImage filled = l->grab().toImage();
  QCOMPARE(filled.pixelColor(100, 10), dark);
  QCOMPARE(filled.pixelColor(1, 1), dark);
  // The border is the palette's text colour either way.
  QCOMPARE(filled.pixelColor(0, 0), plain.pixelColor(0, 0));
  QCOMPARE(filled.pixelColor(199, 19), plain.pixelColor(199, 19));
  l->setToday(true);
  QCOMPARE(l->grab().toImage().pixelColor(100, 10), DayLabel::todayBackground());
  l->setToday(false);
  l->setBackgroundColour(QColor());
  QCOMPARE(l->grab().toImage(), plain);
}

void EverydayWindowTest::dayLineTextSitsAsInItsBox_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<double>("points");
  QTest::addColumn<int>("height");
  const QString line = QStringLiteral(" 5 土 120分  6000遍 朝の唱題");
  QTest::newRow("a day") << line << 8.25 << 17;
  QTest::newRow("drawn smaller") << line << 6.6 << 13;
  QTest::newRow("taller than its box") << line << 14.25 << 17;
  QTest::newRow("past its right end") << line + line + line << 8.25 << 17;
  QTest::newRow("ampersands") << QStringLiteral("12 日 60分 A&B && &") << 8.25 << 17;
  QTest::newRow("a tab") << QStringLiteral("12\t日") << 8.25 << 17;
  QTest::newRow("letters from another font or none") << QStringLiteral("12 日 한국어 ไทย 😀") << 8.25 << 17;
  QTest::newRow("a line break") << QStringLiteral("12\n日") << 8.25 << 17;
}

// The line's text has the pixels of the same text drawn left-aligned and
// centred in its text rectangle, clipped to it.
void EverydayWindowTest::dayLineTextSitsAsInItsBox() {
  QFETCH(QString, text);
  QFETCH(double, points);
  QFETCH(int, height);
  QWidget page;
  auto* l = new DayLabel(1, &page);
  l->setGeometry(0, 0, 297, height);
  l->setFont(nuvelo::ui::diaryFont(points));
  l->setTextColour(QColor(0, 0, 255));
  QPixmap expected = l->grab();
  {
    QPainter p(&expected);
    p.setFont(l->font());
    p.setPen(l->textColour());
    p.drawText(l->textRect(), Qt::AlignLeft | Qt::AlignVCenter, text);
  }
  l->setText(text);
  QCOMPARE(l->grab().toImage(), expected.toImage());
}

void EverydayWindowTest::menuOrderAndNames() {
  Session s(U"199812");
  auto* menu = s.window->findChild<QMenu*>("Mmenu");
  QStringList texts, names;
  for (QAction* a : menu->actions()) {
    texts << a->text();
    names << a->objectName();
  }
  QCOMPARE(texts, (QStringList{"累計(&R)", "推移(&G)", "今月(&T)", "検索(&F)", "唱題ﾀｲﾏｰ(&C)", "バックアップ(&B)…",
                               "祝日を法律どおりに表示(&H)", "起動時は今月を表示(&O)", "暗い配色(&D)",
                               "通知領域に表示(&N)", "通知の時刻…", "ログイン時に開く(&L)", "設定(&S)", "終了(&X)"}));
  QCOMPARE(names, (QStringList{"Menumenu(1)", "mnuProgress", "mnuThisMonth", "mnuSearch", "mnuTimer", "mnuBackup",
                               "mnuHolidaysByLaw", "mnuStartAtThisMonth", "mnuDarkTheme", "mnuTrayIcon",
                               "mnuRemindTime", "mnuLoginStart", "Menumenu(2)", "Menumenu(3)"}));
  QAccessibleInterface* m = accessible(menu);
  QVERIFY(m);
  QCOMPARE(m->childCount(), 14);
  for (int i = 0; i < m->childCount(); ++i) QVERIFY(!m->child(i)->text(QAccessible::Name).isEmpty());
  QVERIFY(m->child(4)->text(QAccessible::Name).startsWith(QStringLiteral("唱題ﾀｲﾏｰ")));
  for (int i : {6, 7, 8, 9, 11}) QVERIFY(m->child(i)->state().checkable);
}

QTEST_MAIN(EverydayWindowTest)
#include "everyday_window_test.moc"
