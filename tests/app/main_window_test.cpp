// The main window: its controls, their places and texts, and the signals it forwards events as.

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/main_window.h"
#include "app/main_window_wiring.h"
#include "app/qt_windows.h"
#include "diary/diary.h"
#include "diary/month_page.h"
#include "support/fake_windows.h"
#include "support/reader_tree.h"
#include "support/recorded_messages.h"
#include "support/temp_folder.h"
#include "widgets/widgets.h"

using nuvelo::Diary;
using nuvelo::LineColour;
using nuvelo::RecordedMessages;
using nuvelo::testing::FakeWindows;
using nuvelo::testing::TempFolder;
using nuvelo::ui::FrmMain;
using nuvelo::ui::twipsRect;

namespace {

// A spy on each signal the window forwards an event as.
struct Forwarded {
  explicit Forwarded(FrmMain* w)
      : day(w, &FrmMain::dayPressed),
        step(w, &FrmMain::monthStepped),
        menu(w, &FrmMain::menuChosen),
        about(w, &FrmMain::aboutChosen),
        thisMonth(w, &FrmMain::thisMonthChosen),
        start(w, &FrmMain::startMonthChosen),
        holidays(w, &FrmMain::holidayModeChosen),
        timerRecord(w, &FrmMain::timerRecordChosen),
        timerClosing(w, &FrmMain::timerClosing) {}
  QSignalSpy day, step, menu, about, thisMonth, start, holidays, timerRecord, timerClosing;

  // Every emission seen, one signal after the other.
  std::vector<QString> seen() const {
    std::vector<QString> out;
    for (const QList<QVariant>& a : day) out.push_back(QStringLiteral("day %1").arg(a.at(0).toInt()));
    for (const QList<QVariant>& a : step)
      out.push_back(QStringLiteral("time %1").arg(a.at(0).value<nuvelo::Step>() == nuvelo::Step::Next ? 0 : 1));
    for (const QList<QVariant>& a : menu)
      out.push_back(QStringLiteral("menu %1").arg(static_cast<int>(a.at(0).value<nuvelo::MenuItem>())));
    for (qsizetype i = 0; i < about.count(); ++i) out.push_back(QStringLiteral("version"));
    for (qsizetype i = 0; i < thisMonth.count(); ++i) out.push_back(QStringLiteral("this month"));
    for (const QList<QVariant>& a : start)
      out.push_back(QStringLiteral("start %1")
                        .arg(a.at(0).value<nuvelo::StartMonth>() == nuvelo::StartMonth::Today ? "today" : "setting"));
    for (const QList<QVariant>& a : holidays)
      out.push_back(QStringLiteral("holidays %1")
                        .arg(a.at(0).value<nuvelo::HolidayMode>() == nuvelo::HolidayMode::Law ? "law" : "table"));
    for (qsizetype i = 0; i < timerRecord.count(); ++i) out.push_back(QStringLiteral("timer record"));
    for (qsizetype i = 0; i < timerClosing.count(); ++i) out.push_back(QStringLiteral("timer closing"));
    return out;
  }
};

// A diary that has not built a page yet: the window shows no caption, totals or day lines.
// Connected to nothing, so that what it forwards is only seen.
struct Fixture {
  RecordedMessages messages;
  FakeWindows shell;
  Diary diary{messages, shell};
  std::unique_ptr<FrmMain> window;
  std::unique_ptr<Forwarded> forwarded;

  Fixture() {
    window = std::make_unique<FrmMain>(diary);
    forwarded = std::make_unique<Forwarded>(window.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  }
  template <class T = QWidget>
  T* child(const QString& name) const {
    return window->findChild<T*>(name);
  }
};

// Pure red, pure blue or black when a pixel is clearly of that hue, else white.
QColor hueOf(const QColor& c) {
  const int r = c.red(), g = c.green(), b = c.blue();
  if (r - std::max(g, b) > 80) return QColor(255, 0, 0);
  if (b - std::max(r, g) > 80) return QColor(0, 0, 255);
  if (std::max({r, g, b}) < 80) return QColor(0, 0, 0);
  return QColor(255, 255, 255);
}

}  // namespace

class FrmMainTest : public QObject {
  Q_OBJECT

 private slots:
  void window();
  void controls_data();
  void controls();
  void pixelsAt96Dpi();
  void raisedRule();
  void fonts_data();
  void fonts();
  void menus_data();
  void menus();
  void dayPress_data();
  void dayPress();
  void hiddenLineTakesNoPress();
  void rendersColoursAndVisibility();
  void fullDayLineFits();
  void timeButtonsRebuildPage_data();
  void timeButtonsRebuildPage();
  void shellClosesWindow();
  void readerSkipsTheEmblemAndHearsTheArrows();
};

void FrmMainTest::window() {
  Fixture f;
  FrmMain* w = f.window.get();
  QCOMPARE(w->objectName(), QStringLiteral("frmMain"));
  QCOMPARE(w->windowTitle(), QStringLiteral("Nuvelo"));
  QCOMPARE(w->clientArea()->size(), QSize(nuvelo::ui::twips(9390), nuvelo::ui::twips(5040)));
  QCOMPARE(w->minimumSize(), w->maximumSize());
  QVERIFY(!w->windowIcon().isNull());
  const Qt::WindowFlags flags = w->windowFlags();
  QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
  QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
  QVERIFY(flags & Qt::WindowCloseButtonHint);
  QCOMPARE(w->clientArea()->palette().color(QPalette::Window), FrmMain::backgroundColour());
  QVERIFY(w->clientArea()->autoFillBackground());
  QCOMPARE(w->clientArea()->mapToGlobal(QPoint(0, 0)), QPoint(nuvelo::ui::twips(45), nuvelo::ui::twips(675)));
}

void FrmMainTest::controls_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QRect>("place");
  QTest::addColumn<QString>("tip");

  QTest::newRow("lblYYYYMM") << "lblYYYYMM"
                             << "" << twipsRect(480, 240, 2295, 375) << "表示年月";
  QTest::newRow("cmdTime(0)") << "cmdTime(0)"
                              << "▲" << twipsRect(2880, 120, 375, 255) << "次月度へ";
  QTest::newRow("cmdTime(1)") << "cmdTime(1)"
                              << "▽" << twipsRect(2880, 360, 375, 255) << "前月度へ";
  QTest::newRow("lblTukiKeiTime") << "lblTukiKeiTime"
                                  << "" << twipsRect(4320, 240, 1797, 255) << "月単位の合計唱題時間";
  QTest::newRow("lblTukiKeiHen") << "lblTukiKeiHen"
                                 << "" << twipsRect(6240, 240, 1721, 255) << "月単位の合計唱題量";
  QTest::newRow("Label3") << "Label3"
                          << "" << twipsRect(8172, 120, 255, 375) << "最新版 https://nuvelo.example.org/";
  QTest::newRow("Label4") << "Label4"
                          << "" << twipsRect(8415, 120, 255, 375) << "ご意見、ご感想はPelrinまで";
  QTest::newRow("Label5") << "Label5"
                          << "" << twipsRect(8642, 120, 255, 375) << "E-Mail nuvelo@example.org";
  QTest::newRow("day 1") << "lblDay(1)"
                         << "" << twipsRect(120, 840, 4455, 255) << "";
  QTest::newRow("day 2") << "lblDay(2)"
                         << "" << twipsRect(120, 1095, 4455, 255) << "";
  QTest::newRow("day 15") << "lblDay(15)"
                          << "" << twipsRect(120, 4410, 4455, 255) << "";
  QTest::newRow("day 16") << "lblDay(16)"
                          << "" << twipsRect(4800, 840, 4455, 255) << "";
  QTest::newRow("day 28") << "lblDay(28)"
                          << "" << twipsRect(4800, 3900, 4455, 255) << "";
  QTest::newRow("day 31") << "lblDay(31)"
                          << "" << twipsRect(4800, 4665, 4455, 255) << "";
}

void FrmMainTest::controls() {
  QFETCH(QString, name);
  QFETCH(QString, text);
  QFETCH(QRect, place);
  QFETCH(QString, tip);
  Fixture f;
  QWidget* w = f.child(name);
  QVERIFY2(w, qPrintable(name));
  QCOMPARE(w->parentWidget(), f.window->clientArea());
  QCOMPARE(w->geometry(), place);
  QVERIFY(w->isVisible());
  QCOMPARE(w->toolTip(), tip);
  if (auto* l = qobject_cast<QLabel*>(w))
    QCOMPARE(l->text(), text);
  else if (auto* d = qobject_cast<nuvelo::ui::DayLabel*>(w))
    QCOMPARE(d->text(), text);
  else if (auto* b = qobject_cast<QPushButton*>(w))
    QCOMPARE(b->text(), text);
  else
    QFAIL("neither label, day line nor button");
  // A screen reader reads the text, or the tooltip of a tag without text.
  QCOMPARE(w->accessibleName(), text.isEmpty() ? tip : text);
}

void FrmMainTest::pixelsAt96Dpi() {
  if (qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()) != 96) QSKIP("needs a 96 dpi screen");
  Fixture f;
  QCOMPARE(f.child("lblDay(1)")->geometry(), QRect(8, 56, 297, 17));
  QCOMPARE(f.child("lblDay(31)")->geometry(), QRect(320, 311, 297, 17));
  QCOMPARE(f.child("lblYYYYMM")->geometry(), QRect(32, 16, 153, 25));
  QCOMPARE(f.window->clientArea()->size(), QSize(626, 336));
}

void FrmMainTest::raisedRule() {
  Fixture f;
  QWidget* grey = f.child("Line1(1)");
  QWidget* white = f.child("Line1(0)");
  QVERIFY(grey && white);
  QCOMPARE(grey->geometry(), QRect(0, 0, nuvelo::ui::twips(9360), 1));
  QCOMPARE(white->geometry(), QRect(0, nuvelo::ui::twips(15), nuvelo::ui::twips(9360), 2));
  QCOMPARE(grey->palette().color(QPalette::Window), QColor(128, 128, 128));
  QCOMPARE(white->palette().color(QPalette::Window), QColor(255, 255, 255));
}

void FrmMainTest::fonts_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<double>("points");
  QTest::addColumn<bool>("bold");
  QTest::newRow("caption") << "lblYYYYMM" << 14.25 << true;
  QTest::newRow("time total") << "lblTukiKeiTime" << 9.75 << false;
  QTest::newRow("repetitions total") << "lblTukiKeiHen" << 9.75 << false;
  QTest::newRow("day 1") << "lblDay(1)" << 8.25 << false;
  QTest::newRow("day 31") << "lblDay(31)" << 8.25 << false;
}

void FrmMainTest::fonts() {
  QFETCH(QString, name);
  QFETCH(double, points);
  QFETCH(bool, bold);
  Fixture f;
  const QFont font = f.child(name)->font();
  QCOMPARE(font.family(), nuvelo::ui::diaryFontFamily());
  QCOMPARE(font.pointSizeF(), points);
  QCOMPARE(font.bold(), bold);
  // The buttons keep the window's own font.
  QCOMPARE(f.child("cmdTime(0)")->font().family(), f.window->font().family());
}

void FrmMainTest::menus_data() {
  QTest::addColumn<QString>("menu");
  QTest::addColumn<QString>("menuText");
  QTest::addColumn<QString>("item");
  QTest::addColumn<QString>("itemText");
  QTest::addColumn<QString>("forwarded");
  QTest::newRow("累計") << "Mmenu"
                        << "ﾒﾆｭｰ(&M)"
                        << "Menumenu(1)"
                        << "累計(&R)"
                        << "menu 1";
  QTest::newRow("今月") << "Mmenu"
                        << "ﾒﾆｭｰ(&M)"
                        << "mnuThisMonth"
                        << "今月(&T)"
                        << "this month";
  QTest::newRow("起動時は今月を表示") << "Mmenu"
                                      << "ﾒﾆｭｰ(&M)"
                                      << "mnuStartAtThisMonth"
                                      << "起動時は今月を表示(&O)"
                                      << "start today";
  QTest::newRow("設定") << "Mmenu"
                        << "ﾒﾆｭｰ(&M)"
                        << "Menumenu(2)"
                        << "設定(&S)"
                        << "menu 2";
  QTest::newRow("終了") << "Mmenu"
                        << "ﾒﾆｭｰ(&M)"
                        << "Menumenu(3)"
                        << "終了(&X)"
                        << "menu 3";
  QTest::newRow("ﾊﾞｰｼﾞｮﾝ情報") << "Hmenu"
                               << "ﾍﾙﾌﾟ(&H)"
                               << "Versionmenu(2)"
                               << "ﾊﾞｰｼﾞｮﾝ情報(&A)"
                               << "version";
}

void FrmMainTest::menus() {
  QFETCH(QString, menu);
  QFETCH(QString, menuText);
  QFETCH(QString, item);
  QFETCH(QString, itemText);
  QFETCH(QString, forwarded);
  Fixture f;
  auto* m = f.child<QMenu>(menu);
  QVERIFY(m);
  QCOMPARE(m->title(), menuText);
  QVERIFY(!m->accessibleName().isEmpty());
  QVERIFY(f.window->menuBar()->actions().contains(m->menuAction()));
  auto* a = f.child<QAction>(item);
  QVERIFY(a);
  QCOMPARE(a->text(), itemText);
  QVERIFY(m->actions().contains(a));
  a->trigger();
  QCOMPARE(f.forwarded->seen(), std::vector<QString>{forwarded});
}

void FrmMainTest::dayPress_data() {
  QTest::addColumn<int>("day");
  QTest::addColumn<Qt::MouseButton>("button");
  for (int d : {1, 15, 16, 31}) {
    QTest::addRow("day %d left", d) << d << Qt::LeftButton;
    QTest::addRow("day %d right", d) << d << Qt::RightButton;
  }
  QTest::newRow("day 7 middle") << 7 << Qt::MiddleButton;
}

void FrmMainTest::dayPress() {
  QFETCH(int, day);
  QFETCH(Qt::MouseButton, button);
  Fixture f;
  FrmMain& w = *f.window;
  QObject::connect(&w, &FrmMain::dayPressed, &w, [&](int n) {
    nuvelo::PageDay& recorded = f.diary.page.day(n);
    recorded.written = true;
    recorded.weekday = 1;
    recorded.minutes = U" 42";
    recorded.note = U"recorded";
  });
  // Through the window, as a real press arrives: the label under the pointer takes it.
  nuvelo::ui::DayLabel* line = w.dayLabel(day);
  const QPoint at = line->mapTo(&w, line->rect().center());
  QTest::mousePress(w.windowHandle(), button, {}, at);
  QTest::mouseRelease(w.windowHandle(), button, {}, at);
  QCOMPARE(f.forwarded->seen(), std::vector<QString>{QStringLiteral("day %1").arg(day)});
  // The window draws the page again after the signal's slots.
  QCOMPARE(line->text(), nuvelo::ui::toQString(nuvelo::dayLineText(day, f.diary.page.day(day))));
  QVERIFY(line->text().endsWith(QStringLiteral("recorded")));
}

void FrmMainTest::hiddenLineTakesNoPress() {
  Fixture f;
  FrmMain& w = *f.window;
  f.diary.page.day(30).visible = false;
  w.render();
  for (int d : {30, 29}) {
    nuvelo::ui::DayLabel* line = w.dayLabel(d);
    const QPoint at = w.clientArea()->mapTo(&w, line->geometry().center());
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, at);
  }
  QCOMPARE(f.forwarded->seen(), std::vector<QString>{QStringLiteral("day 29")});
}

void FrmMainTest::rendersColoursAndVisibility() {
  Fixture f;
  nuvelo::MonthPage& page = f.diary.page;
  page.caption = U"1999年 2月度";
  page.totalTime = U"月計 12時間 5分";
  page.totalRepetitions = U"月計 36,250遍";
  nuvelo::PageDay& saturday = page.day(5);
  saturday.written = true;
  saturday.weekday = 7;
  saturday.minutes = U"   ";
  saturday.colour = LineColour::Blue;
  for (int d : {6, 7}) {
    page.day(d).written = true;
    page.day(d).weekday = d - 5;
    page.day(d).minutes = U" 30";
  }
  page.day(6).colour = LineColour::Red;
  page.day(6).holiday = true;
  page.day(6).holidayName = U"建国記念の日";
  page.day(7).colour = LineColour::Black;
  for (int d = 29; d <= 31; ++d) page.day(d).visible = false;
  f.window->render();
  // What the colours say, for a reader.
  QCOMPARE(f.window->dayLabel(5)->accessibleDescription(), QStringLiteral("土曜"));
  QCOMPARE(f.window->dayLabel(6)->accessibleDescription(), QStringLiteral("日曜、祝日: 建国記念の日"));
  QCOMPARE(f.window->dayLabel(7)->accessibleDescription(), QString());

  QCOMPARE(f.child<QLabel>("lblYYYYMM")->text(), QStringLiteral("1999年 2月度"));
  QCOMPARE(f.child<QLabel>("lblTukiKeiTime")->text(), QStringLiteral("月計 12時間 5分"));
  QCOMPARE(f.child<QLabel>("lblTukiKeiHen")->text(), QStringLiteral("月計 36,250遍"));
  QCOMPARE(f.child<QLabel>("lblTukiKeiHen")->accessibleName(), QStringLiteral("月計 36,250遍"));
  QCOMPARE(f.window->dayLabel(5)->text(), QStringLiteral(" 5 土    分     0遍 "));
  QCOMPARE(f.window->dayLabel(5)->accessibleName(), QStringLiteral(" 5 土    分     0遍 "));

  struct Expect {
    int day;
    QColor colour;
  };
  for (const Expect& e : {Expect{5, QColor(0, 0, 255)}, Expect{6, QColor(255, 0, 0)}, Expect{7, QColor(0, 0, 0)}}) {
    nuvelo::ui::DayLabel* l = f.window->dayLabel(e.day);
    QCOMPARE(l->textColour(), e.colour);
    // A box all around that stays black whatever the text colour: the corners and the middle of each side.
    const QImage img = l->grab().toImage();
    const int right = img.width() - 1, bottom = img.height() - 1;
    for (const QPoint& at :
         {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom), QPoint(right / 2, 0),
          QPoint(right / 2, bottom), QPoint(0, bottom / 2), QPoint(right, bottom / 2)})
      QCOMPARE(img.pixelColor(at), QColor(0, 0, 0));
    // And the text is drawn in the day's colour (glyphs are smoothed, so look for its hue).
    bool textInColour = false;
    for (int y = 2; y < img.height() - 2 && !textInColour; ++y)
      for (int x = 2; x < img.width() - 2 && !textInColour; ++x) textInColour = hueOf(img.pixelColor(x, y)) == e.colour;
    QVERIFY(textInColour);
    QVERIFY(!l->autoFillBackground());
  }
  for (int d = 1; d <= 31; ++d) QCOMPARE(f.window->dayLabel(d)->isVisible(), d <= 28);

  // A later month shows the lines again.
  for (int d = 29; d <= 31; ++d) page.day(d).visible = true;
  f.window->render();
  QVERIFY(f.window->dayLabel(31)->isVisible());
}

void FrmMainTest::fullDayLineFits() {
  Fixture f;
  // The widest line there is: three-digit minutes, five-digit repetitions, a 16-character note.
  nuvelo::PageDay widest;
  widest.written = true;
  widest.weekday = 1;
  widest.minutes = U"999";
  widest.repetitions = 49949;
  widest.note = U"あいうえおかきくけこさしすせそた";
  QCOMPARE(nuvelo::dayLineText(13, widest).size(), std::size_t{33});
  for (int d : {13, 31}) {
    f.diary.page.day(d) = widest;
    f.window->render();
    nuvelo::ui::DayLabel* l = f.window->dayLabel(d);
    const QFontMetrics metrics(l->font());
    const QRect room = l->textRect();
    QVERIFY2(metrics.horizontalAdvance(l->text()) <= room.width(),
             qPrintable(QStringLiteral("%1 > %2").arg(metrics.horizontalAdvance(l->text())).arg(room.width())));
    QVERIFY(metrics.height() <= room.height());
  }
}

void FrmMainTest::timeButtonsRebuildPage_data() {
  QTest::addColumn<QString>("start");
  QTest::addColumn<int>("button");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<int>("days");
  QTest::newRow("199812 ▲") << "199812" << 0 << "1999年 1月度" << 31;
  QTest::newRow("199901 ▽") << "199901" << 1 << "1998年12月度" << 31;
  QTest::newRow("199901 ▲") << "199901" << 0 << "1999年 2月度" << 28;
  QTest::newRow("199603 ▽") << "199603" << 1 << "1996年 2月度" << 29;
  QTest::newRow("199905 ▲") << "199905" << 0 << "1999年 6月度" << 30;
  QTest::newRow("199810 ▽") << "199810" << 1 << "1998年 9月度" << 30;
}

void FrmMainTest::timeButtonsRebuildPage() {
  QFETCH(QString, start);
  QFETCH(int, button);
  QFETCH(QString, caption);
  QFETCH(int, days);
  TempFolder folder;
  std::filesystem::create_directory(folder.path() / "REDOZAV");
  RecordedMessages messages;
  FakeWindows shell;
  Diary diary(messages, shell);
  diary.state.folder = folder.path();
  diary.state.yearMonth = nuvelo::YearMonth::fromSetting(nuvelo::ui::fromQString(start));
  diary.state.rate = 3000;
  nuvelo::rebuildMonthPage(diary);
  FrmMain w(diary);
  nuvelo::ui::connectToDiary(w, diary);  // the diary's own use cases
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));

  QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdTime(%1)").arg(button)), Qt::LeftButton);
  QCOMPARE(w.findChild<QLabel*>("lblYYYYMM")->text(), caption);
  int shown = 0;
  for (int d = 1; d <= 31; ++d) shown += w.dayLabel(d)->isVisible() ? 1 : 0;
  QCOMPARE(shown, days);
  QCOMPARE(w.dayLabel(days)->text(), nuvelo::ui::toQString(dayLineText(days, diary.page.day(days))));
  QVERIFY(w.dayLabel(1)->text().startsWith(QStringLiteral(" 1 ")));
  QCOMPARE(w.findChild<QLabel*>("lblTukiKeiTime")->text(), QStringLiteral("月計 0時間 0分"));
  QCOMPARE(w.findChild<QLabel*>("lblTukiKeiHen")->text(), QStringLiteral("月計 0遍"));
  QCOMPARE(messages.entries.size(), std::size_t{0});
}

void FrmMainTest::shellClosesWindow() {
  nuvelo::ui::QtWindows qtShell;
  qtShell.closeMainWindow();  // nothing to close yet
  Fixture f;
  qtShell.setMainWindow(f.window.get());
  qtShell.closeMainWindow();
  QVERIFY(!f.window->isVisible());
}

// The colour blocks are silent to a reader and out of the client area's
// children; ▲ and ▽ keep their names and say where they go.
void FrmMainTest::readerSkipsTheEmblemAndHearsTheArrows() {
  Fixture f;
  for (const char* block : {"Label3", "Label4", "Label5"}) {
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(f.child(block));
    QVERIFY2(reader->state().invisible, block);
    QVERIFY2(reader->text(QAccessible::Name).isEmpty(), block);
  }
  const QStringList faults = nuvelo::testing::silentChildFaults(f.window->clientArea(), QAccessible::Client);
  QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
  const struct {
    const char* name;
    const char* text;
    const char* said;
  } arrows[] = {{"cmdTime(0)", "▲", "次の月"}, {"cmdTime(1)", "▽", "前の月"}};
  for (const auto& a : arrows) {
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(f.child(a.name));
    QCOMPARE(reader->text(QAccessible::Name), QString::fromUtf8(a.text));
    QCOMPARE(reader->text(QAccessible::Description), QString::fromUtf8(a.said));
  }
}

QTEST_MAIN(FrmMainTest)
#include "main_window_test.moc"
