// The main window on a screen too small for it (1024×600 at a scale of 2, set
// by the test itself before Qt starts): drawn smaller to fit, and at full size
// again on a screen that holds it.

#include <QAbstractButton>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <memory>

#include "app/main_window.h"
#include "app/page_fit.h"
#include "diary/diary.h"
#include "progress_window/month_bars.h"
#include "progress_window/progress_window.h"
#include "progress_window/year_chart.h"
#include "support/fake_windows.h"
#include "support/recorded_messages.h"
#include "widgets/widgets.h"

using nuvelo::Diary;
using nuvelo::RecordedMessages;
using nuvelo::testing::FakeWindows;
using nuvelo::ui::FrmMain;
using nuvelo::ui::PageFit;

namespace {

struct Fixture {
  RecordedMessages messages;
  FakeWindows shell;
  Diary diary{messages, shell};
  std::unique_ptr<FrmMain> window;

  Fixture() {
    window = std::make_unique<FrmMain>(diary);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  }

  // Every day line and both totals, with where they lie on the screen.
  std::vector<std::pair<QWidget*, QRect>> pageParts() const {
    std::vector<std::pair<QWidget*, QRect>> out;
    std::vector<QWidget*> parts;
    for (int d = 1; d <= 31; ++d) parts.push_back(window->dayLabel(d));
    parts.push_back(window->findChild<QLabel*>(QStringLiteral("lblTukiKeiTime")));
    parts.push_back(window->findChild<QLabel*>(QStringLiteral("lblTukiKeiHen")));
    for (QWidget* p : parts) out.emplace_back(p, QRect(p->mapToGlobal(QPoint(0, 0)), p->size()));
    return out;
  }
};

QScreen* screenNamed(const QString& name) {
  for (QScreen* s : QGuiApplication::screens())
    if (s->name() == name) return s;
  return nullptr;
}

}  // namespace

class SmallScreenTest : public QObject {
  Q_OBJECT

 public:
  static void initMain();

 private slots:
  void initTestCase();
  void pageFitsTheSmallScreen();
  void fullSizeOnAScreenThatHoldsIt();
  void progressFitsSmallScreens();
  void progressControlsReachableByScrolling();
  void progressChartsFollowTheWidth();
  void progressOpensWholeWhereItFits();
};

// Before QApplication, in the process itself: Wine passes no QT_* variables on
// from a test's environment. The screen file lies in the test's working folder,
// named without a drive, since the platform's arguments are split at colons.
void SmallScreenTest::initMain() {
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=small_screen.json");
  qputenv("QT_SCALE_FACTOR", "2");
}

void SmallScreenTest::initTestCase() {
  QScreen* small = screenNamed(QStringLiteral("small"));
  QVERIFY2(small, "the offscreen platform did not read the screen file");
  QCOMPARE(small->availableGeometry().size(), QSize(512, 300));
}

void SmallScreenTest::pageFitsTheSmallScreen() {
  Fixture f;
  FrmMain* w = f.window.get();
  const QRect available = w->screen()->availableGeometry();
  QVERIFY2(w->frameGeometry().width() > 0, "no frame");
  QVERIFY2(available.contains(w->frameGeometry()), "the window runs off the screen");
  for (const auto& [part, place] : f.pageParts()) {
    QVERIFY2(available.contains(place), qPrintable(part->objectName()));
    QVERIFY2(part->isVisibleTo(w), qPrintable(part->objectName()));
    QVERIFY2(QFontInfo(part->font()).pixelSize() >= PageFit::kLegiblePixels, qPrintable(part->objectName()));
  }
  // The proportions stay: day 16 starts the right column at day 1's height.
  QCOMPARE(w->dayLabel(16)->y(), w->dayLabel(1)->y());
  QVERIFY(w->dayLabel(16)->x() > w->dayLabel(1)->geometry().right());
  // Lines that touch at full size still touch, with no gap or overlap.
  for (int d = 1; d < 15; ++d) QCOMPARE(w->dayLabel(d + 1)->y(), w->dayLabel(d)->geometry().bottom() + 1);
}

void SmallScreenTest::fullSizeOnAScreenThatHoldsIt() {
  Fixture f;
  FrmMain* w = f.window.get();
  const QRect smallDay = w->dayLabel(1)->geometry();
  QScreen* large = screenNamed(QStringLiteral("large"));
  QVERIFY(large);
  w->windowHandle()->setScreen(large);
  QTRY_COMPARE(w->screen(), large);
  QCOMPARE(w->clientArea()->size(), QSize(nuvelo::ui::twips(9390), nuvelo::ui::twips(5040)));
  QCOMPARE(w->dayLabel(1)->geometry(), nuvelo::ui::twipsRect(120, 840, 4455, 255));
  QVERIFY(w->dayLabel(1)->width() > smallDay.width());
  // And back on the small screen, small again.
  w->windowHandle()->setScreen(screenNamed(QStringLiteral("small")));
  QTRY_COMPARE(w->dayLabel(1)->geometry(), smallDay);
}

void SmallScreenTest::progressFitsSmallScreens() {
  Fixture f;
  f.window->openProgress();
  const QSize smallest = f.window->progressWindow()->minimumSize();
  // 1024×600 at a scale of 1 and 1366×768 at 1.5, each with room for a frame and a panel.
  for (const QSize screen : {QSize(1024, 600), QSize(1366 * 2 / 3, 768 * 2 / 3)}) {
    QVERIFY(smallest.width() + 20 <= screen.width());
    QVERIFY(smallest.height() + 60 <= screen.height());
  }
}

void SmallScreenTest::progressControlsReachableByScrolling() {
  Fixture f;
  f.window->openProgress();
  nuvelo::ui::ProgressWindow* p = f.window->progressWindow();
  p->resize(p->minimumSize());
  QVERIFY(QTest::qWaitForWindowExposed(p));
  QCoreApplication::processEvents();  // the page's layout at the new size
  QScrollArea* scroll = p->scrollArea();
  QVERIFY(scroll);
  std::vector<QWidget*> controls;
  for (QWidget* w : p->findChildren<QWidget*>())
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || w == p->chart() ||
        w->objectName() == QLatin1String("barGoal"))
      controls.push_back(w);
  for (int i = 0; i < static_cast<int>(nuvelo::ui::kFigureCount); ++i)
    controls.push_back(p->figureLabel(static_cast<nuvelo::ui::Figure>(i)));
  QVERIFY(controls.size() > 20);
  const QRect viewport = scroll->viewport()->rect();
  QWidget* page = scroll->widget();
  // The scroll bars reach every part of the page.
  QCOMPARE(scroll->verticalScrollBar()->maximum(), std::max(0, page->height() - viewport.height()));
  QCOMPARE(scroll->horizontalScrollBar()->maximum(), std::max(0, page->width() - viewport.width()));
  bool someOutOfSight = false;
  for (QWidget* c : controls) {
    QVERIFY2(page->isAncestorOf(c) && c->isVisibleTo(page), qPrintable(c->objectName()));
    const QRect onPage(c->mapTo(page, QPoint(0, 0)), c->size());
    QVERIFY2(page->rect().contains(onPage), qPrintable(c->objectName()));
    someOutOfSight = someOutOfSight || !viewport.contains(QRect(c->mapTo(scroll->viewport(), QPoint(0, 0)), c->size()));
  }
  // Otherwise the window was large enough and nothing was scrolled to.
  QVERIFY(someOutOfSight);
}

void SmallScreenTest::progressChartsFollowTheWidth() {
  Fixture f;
  f.window->openProgress();
  nuvelo::ui::ProgressWindow* p = f.window->progressWindow();
  auto* bars = p->findChild<nuvelo::ui::MonthBars*>();
  QVERIFY(bars);
  p->resize(1400, 900);
  QTRY_VERIFY(p->chart()->width() > nuvelo::ui::YearChart::naturalSize().width());
  const int wide = p->chart()->width();
  const QRect wideSquare = p->chart()->squareRect(nuvelo::Date::fromYmd(p->year(), 6, 1).value());
  const int wideBars = bars->width();
  QVERIFY(wideBars > nuvelo::ui::MonthBars::naturalSize().width());
  p->resize(p->minimumSize());
  QTRY_VERIFY(p->chart()->width() < wide);
  QVERIFY(bars->width() < wideBars);
  const QRect narrowSquare = p->chart()->squareRect(nuvelo::Date::fromYmd(p->year(), 6, 1).value());
  QVERIFY(narrowSquare.width() < wideSquare.width());
  // The square a point lies in is the day found there.
  QCOMPARE(p->chart()->dateAt(narrowSquare.center()), nuvelo::Date::fromYmd(p->year(), 6, 1));
}

// Opened on a screen with room, 記録の推移 shows its whole page, with nothing to scroll.
void SmallScreenTest::progressOpensWholeWhereItFits() {
  Fixture f;
  QScreen* huge = screenNamed(QStringLiteral("huge"));
  QVERIFY(huge);
  nuvelo::ui::ProgressWindow p(f.diary, nullptr);
  p.setScreen(huge);
  p.move(huge->availableGeometry().topLeft() + QPoint(20, 20));
  p.show();
  QVERIFY(QTest::qWaitForWindowExposed(&p));
  QCOMPARE(p.screen(), huge);
  QCoreApplication::processEvents();  // the page's layout at the opening size
  QScrollArea* scroll = p.scrollArea();
  QVERIFY(huge->availableGeometry().width() > scroll->widget()->width() + 100);
  QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
  QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
  QVERIFY(scroll->viewport()->rect().contains(QRect(QPoint(0, 0), scroll->widget()->minimumSizeHint())));
}

QTEST_MAIN(SmallScreenTest)
#include "small_screen_test.moc"
