// ﾒﾆｭｰ → 暗い配色: every open window takes the dark colours at once, a window
// opened later opens in them, the choice is kept in [NUVELO] THEME and read at
// the next start; the light colours come back exactly, and paper stays light.

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTableView>
#include <QTest>
#include <memory>
#include <vector>

#include "app/startup.h"
#include "app/timer_window.h"
#include "progress_window/progress_window.h"
#include "progress_window/year_chart.h"
#include "search_window/search_window.h"
#include "support/fake_windows.h"
#include "support/recorded_messages.h"
#include "support/settings_fixture.h"
#include "support/temp_folder.h"
#include "widgets/theme.h"
#include "widgets/widgets.h"
#include "window_session.h"

using nuvelo::Colour;
using nuvelo::Theme;
using nuvelo::testing::Session;
using nuvelo::testing::ymd;
using nuvelo::ui::FrmMain;
using nuvelo::ui::qColour;

namespace {

QColor dark(Colour c) { return qColour(c, Theme::Dark); }
QColor light(Colour c) { return qColour(c, Theme::Light); }
QColor darkWindow() { return qColour(nuvelo::darkWindowColours().window); }

QColor windowColour(const QWidget* w) { return w->palette().color(QPalette::Window); }
QColor textColour(const QWidget* w) { return w->palette().color(QPalette::WindowText); }
QColor pixelIn(QWidget* w, QPoint at) { return w->grab().toImage().pixelColor(at); }

// The key of the style under the program's own, empty when it is not in use.
QString styleUnderDiaryStyle() {
  const auto* style = dynamic_cast<const nuvelo::ui::DiaryStyle*>(QApplication::style());
  return style ? style->baseStyle()->name() : QString();
}

// The menu item, then the turn of the event loop that hands the application's
// new palette to every widget.
void choose(QAction* item) {
  item->trigger();
  QCoreApplication::processEvents();
}

// The page's colours as a window shows them, to compare in one go.
struct PageColours {
  QColor page, rule, caption, captionText, totals, totalsText, sunday, weekday, today;
  bool operator==(const PageColours&) const = default;
};

PageColours shownColours(const FrmMain& w) {
  const auto named = [&w](const char* name) { return w.findChild<QWidget*>(QLatin1String(name)); };
  // 20 December 1998 is today and a Sunday; the 21st a Monday.
  QWidget* today = w.dayLabel(20);
  return {windowColour(w.clientArea()),
          windowColour(named("Line1(1)")),
          windowColour(named("lblYYYYMM")),
          textColour(named("lblYYYYMM")),
          windowColour(named("lblTukiKeiTime")),
          textColour(named("lblTukiKeiHen")),
          w.dayLabel(20)->textColour(),
          w.dayLabel(21)->textColour(),
          pixelIn(today, QPoint(today->width() - 3, today->height() / 2))};
}

PageColours expectedColours(Theme t) {
  const auto c = [t](Colour role) { return qColour(role, t); };
  return {c(Colour::Page),        c(Colour::RuleShadow), c(Colour::CaptionBox),
          c(Colour::CaptionText), c(Colour::TotalsBox),  c(Colour::TotalsText),
          c(Colour::SundayText),  c(Colour::DayText),    c(Colour::TodayBackground)};
}

// The square of a day after today: no record, a colour of its own.
QColor laterSquare(nuvelo::ui::ProgressWindow* p) {
  nuvelo::ui::YearChart* chart = p->chart();
  return pixelIn(chart, chart->squareRect(ymd(1998, 12, 25)).center());
}

}  // namespace

class DarkThemeTest : public QObject {
  Q_OBJECT

 private slots:
  void theItemSitsWithTheOtherChoices();
  void everyOpenWindowChangesAtOnceAndTheFileKeepsIt();
  void aRestartOpensInTheKeptTheme_data();
  void aRestartOpensInTheKeptTheme();
  void thePrintedPageStaysLight();
  void theMenuBarMenusAndStyleComeBack();
};

void DarkThemeTest::theItemSitsWithTheOtherChoices() {
  Session s(U"199812");
  QAction* a = s.action("mnuDarkTheme");
  QVERIFY(a);
  QCOMPARE(a->text(), QStringLiteral("暗い配色(&D)"));
  QVERIFY(a->isCheckable());
  QVERIFY(!a->isChecked());
  const auto actions = s.window->findChild<QMenu*>(QStringLiteral("Mmenu"))->actions();
  QCOMPARE(actions.indexOf(a), actions.indexOf(s.action("mnuStartAtThisMonth")) + 1);
}

void DarkThemeTest::everyOpenWindowChangesAtOnceAndTheFileKeepsIt() {
  const QColor appWindow = QApplication::palette().color(QPalette::Window);
  Session s(U"199812", ymd(1998, 12, 20));
  QCOMPARE(shownColours(*s.window), expectedColours(Theme::Light));
  s.window->openProgress();
  s.window->openSearch();
  nuvelo::ui::ProgressWindow* progress = s.window->progressWindow();
  nuvelo::ui::SearchWindow* search = s.window->searchWindow();
  QVERIFY(progress && search);
  QCOMPARE(laterSquare(progress), light(Colour::ChartLaterDay));

  choose(s.action("mnuDarkTheme"));
  QVERIFY(s.action("mnuDarkTheme")->isChecked());
  QCOMPARE(s.settingsBytes(), nuvelo::testing::kSettings + "[NUVELO]\r\nTHEME=DARK\r\n");
  QCOMPARE(shownColours(*s.window), expectedColours(Theme::Dark));
  QCOMPARE(windowColour(progress), darkWindow());
  QCOMPARE(textColour(progress->figureLabel(nuvelo::ui::Figure::TotalMinutes)),
           qColour(nuvelo::darkWindowColours().windowText));
  QCOMPARE(laterSquare(progress), dark(Colour::ChartLaterDay));
  QCOMPARE(search->results()->palette().color(QPalette::Base), qColour(nuvelo::darkWindowColours().base));
  // Opened after the change, in the dark colours too.
  s.window->openTimer();
  QCOMPARE(windowColour(s.window->timerWindow()), darkWindow());

  choose(s.action("mnuDarkTheme"));
  QVERIFY(!s.action("mnuDarkTheme")->isChecked());
  QCOMPARE(s.settingsBytes(), nuvelo::testing::kSettings + "[NUVELO]\r\nTHEME=LIGHT\r\n");
  QCOMPARE(shownColours(*s.window), expectedColours(Theme::Light));
  QCOMPARE(laterSquare(progress), light(Colour::ChartLaterDay));
  QCOMPARE(windowColour(s.window->timerWindow()), appWindow);
  QCOMPARE(QApplication::palette().color(QPalette::Window), appWindow);
  QVERIFY(s.messages.entries.empty());
}

void DarkThemeTest::aRestartOpensInTheKeptTheme_data() {
  QTest::addColumn<QByteArray>("section");
  QTest::addColumn<bool>("dark");
  QTest::newRow("none") << QByteArray() << false;
  QTest::newRow("dark") << QByteArray("[NUVELO]\r\nTHEME=DARK\r\n") << true;
  QTest::newRow("light") << QByteArray("[NUVELO]\r\nTHEME=LIGHT\r\n") << false;
  QTest::newRow("unknown") << QByteArray("[NUVELO]\r\nTHEME=NIGHT\r\n") << false;
}

void DarkThemeTest::aRestartOpensInTheKeptTheme() {
  QFETCH(QByteArray, section);
  QFETCH(bool, dark);
  nuvelo::testing::TempFolder folder(true);
  const std::string ini = nuvelo::testing::settingsFileBytes({}) + section.toStdString();
  QVERIFY(nuvelo::replaceFileAtomically(nuvelo::settingsPath(folder.path()), ini));
  nuvelo::RecordedMessages messages;
  nuvelo::testing::FakeWindows shell;
  nuvelo::Diary diary{messages, shell};
  const QColor appWindow = QApplication::palette().color(QPalette::Window);
  {
    std::unique_ptr<FrmMain> window = nuvelo::ui::startUp(diary);
    QVERIFY(window);
    QCOMPARE(window->findChild<QAction*>(QStringLiteral("mnuDarkTheme"))->isChecked(), dark);
    QCOMPARE(windowColour(window->clientArea()), qColour(Colour::Page, dark ? Theme::Dark : Theme::Light));
    QCOMPARE(QApplication::palette().color(QPalette::Window), dark ? darkWindow() : appWindow);
    // Reading the file changes nothing in it.
    QCOMPARE(nuvelo::readWholeFile(nuvelo::settingsPath(folder.path())).value_or(""), ini);
  }
  // The window gone, the program's palette is the one it found.
  QCOMPARE(QApplication::palette().color(QPalette::Window), appWindow);
}

void DarkThemeTest::thePrintedPageStaysLight() {
  Session s(U"199812", ymd(1998, 12, 20));
  choose(s.action("mnuDarkTheme"));
  s.window->openProgress();
  nuvelo::ui::ProgressWindow* progress = s.window->progressWindow();
  QCOMPARE(laterSquare(progress), dark(Colour::ChartLaterDay));
  QImage page(1123, 794, QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    QPainter p(&page);
    progress->report().paint(p, page.rect());
  }
  int lightEdges = 0, darkSquares = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QColor c = page.pixelColor(x, y);
      lightEdges += c == light(Colour::ChartLaterEdge);
      darkSquares += c == dark(Colour::ChartLaterDay) || c == dark(Colour::ChartLaterEdge);
    }
  QVERIFY(lightEdges > 0);
  QCOMPARE(darkSquares, 0);
}

// Windows gives the menu bar and the menus palettes of their own, which an
// application palette hides: back in the light they are drawn as before, in
// the style the program started in (also run on the windows platform).
void DarkThemeTest::theMenuBarMenusAndStyleComeBack() {
  nuvelo::ui::useDiaryStyle();
  const QString startStyle = styleUnderDiaryStyle();
  QVERIFY(!startStyle.isEmpty());
  Session s(U"199812", ymd(1998, 12, 20));
  QMenuBar* bar = s.window->menuBar();
  auto* menu = s.window->findChild<QMenu*>(QStringLiteral("Mmenu"));
  auto* button = s.window->findChild<QWidget*>(QStringLiteral("cmdTime(0)"));
  QVERIFY(menu && button);
  const auto drawn = [&] {
    return std::vector<QImage>{bar->grab().toImage(), menu->grab().toImage(), button->grab().toImage()};
  };
  const std::vector<QImage> before = drawn();
  const nuvelo::WindowColours& w = nuvelo::darkWindowColours();

  choose(s.action("mnuDarkTheme"));
  QCOMPARE(styleUnderDiaryStyle(), QStringLiteral("fusion"));
  for (const QWidget* widget : {static_cast<QWidget*>(bar), static_cast<QWidget*>(menu)}) {
    QCOMPARE(windowColour(widget), darkWindow());
    QCOMPARE(textColour(widget), qColour(w.windowText));
    QCOMPARE(widget->palette().color(QPalette::Highlight), qColour(w.highlight));
  }
  QCOMPARE(pixelIn(bar, QPoint(bar->width() - 2, bar->height() / 2)), darkWindow());

  choose(s.action("mnuDarkTheme"));
  QCOMPARE(styleUnderDiaryStyle(), startStyle);
  const std::vector<QImage> after = drawn();
  for (std::size_t i = 0; i < before.size(); ++i) QCOMPARE(after[i], before[i]);
}

QTEST_MAIN(DarkThemeTest)
#include "dark_theme_test.moc"
