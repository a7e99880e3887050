// The main window on a screen too small for it (1024×600 at a scale of 2, set
// by the test's environment): drawn smaller to fit, and at full size again on a
// screen that holds it.

#include <QFontInfo>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <memory>

#include "app/main_window.h"
#include "app/page_fit.h"
#include "diary/diary.h"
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

 private slots:
  void initTestCase();
  void pageFitsTheSmallScreen();
  void fullSizeOnAScreenThatHoldsIt();
};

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

QTEST_MAIN(SmallScreenTest)
#include "small_screen_test.moc"
