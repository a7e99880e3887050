// The page the main window shows during and after an event: a box or the entry
// dialog opened in the middle of one has the changed page behind it, and each
// event draws the page once.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "app/main_window.h"
#include "app/main_window_wiring.h"
#include "app/timer_window.h"
#include "diary/diary.h"
#include "diary/month_page.h"
#include "support/fake_windows.h"
#include "support/modal_answer.h"
#include "support/temp_folder.h"
#include "widgets/widgets.h"
#include "window_session.h"

using namespace nuvelo;
using namespace std::chrono_literals;
using nuvelo::testing::QtSession;
using nuvelo::testing::ymd;

namespace {

// The entry dialog, answered with 入力 on what it was opened with (and `minutes` when given).
std::unique_ptr<testing::ModalAnswer> enteringOnOpen(std::function<void()> whileOpen, const QString& minutes = {}) {
  return std::make_unique<testing::ModalAnswer>(QStringLiteral("frm入力"), [=](QWidget* d) {
    if (whileOpen) whileOpen();
    if (!minutes.isEmpty()) testing::typeInto(testing::child<QLineEdit>(d, "txtHun"), minutes);
    QTest::mouseClick(testing::child<QPushButton>(d, "cmdEnter"), Qt::LeftButton);
  });
}

}  // namespace

class MessageRenderTest : public QObject {
  Q_OBJECT
 private slots:
  void encouragementHasTheRecordedLineBehindIt() {
    testing::TempFolder folder;
    std::filesystem::create_directory(folder.path() / "REDOZAV");
    ui::QtMessages messages;
    testing::FakeWindows shell;
    Diary diary(messages, shell);
    diary.state.folder = folder.path();
    diary.state.rate = 3000;
    diary.state.yearMonth = nuvelo::YearMonth(1998, 12);
    rebuildMonthPage(diary);
    shell.onEntry = [](const EntryForm&, Messages&) {
      return std::optional<DayEntry>(DayEntry{U"120", std::u32string(16, kFullSpace)});
    };

    ui::FrmMain window(diary);
    ui::connectToDiary(window, diary, &messages);
    window.show();

    QString lineDuringMessage;
    QString messageText;
    testing::ModalAnswer answer(testing::openMessageBox, [&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      messageText = box->text();
      lineDuringMessage = window.dayLabel(5)->text();
      box->accept();
    });
    QTest::mouseClick(window.dayLabel(5), Qt::LeftButton);
    QVERIFY(answer.found());

    QCOMPARE(messageText, QStringLiteral("素晴らしい一日でしたね。明日からも頑張ってください。"));
    QVERIFY2(lineDuringMessage.startsWith(QStringLiteral(" 5 土 120分  6000遍 ")), qPrintable(lineDuringMessage));
  }

  // The entry dialog, then the encouragement box, each asks for the page
  // before it opens; the window draws it when it has changed, so once.
  void eachEventDrawsThePageOnce_data() {
    QTest::addColumn<QString>("event");
    for (const char* e : {"recording", "▲", "Page Down", "今月", "Home"}) QTest::newRow(e) << QString::fromUtf8(e);
  }
  void eachEventDrawsThePageOnce() {
    QFETCH(QString, event);
    QtSession s(U"199812", ymd(1999, 3, 10));
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    const auto boxes = testing::ModalAnswer::everyMessageBox([](QMessageBox*) {});
    std::unique_ptr<testing::ModalAnswer> entry;
    const QString before = s.caption();
    QSignalSpy drawn(s.window.get(), &ui::FrmMain::pageDrawn);
    if (event == QStringLiteral("recording")) {
      entry = enteringOnOpen(nullptr, QStringLiteral("120"));
      QTest::mouseClick(s.window->dayLabel(5), Qt::LeftButton);
      QVERIFY(entry->found());
      QVERIFY(boxes.found());  // the encouragement
      QVERIFY(s.window->dayLabel(5)->text().startsWith(QStringLiteral(" 5 土 120分")));
    } else {
      if (event == QStringLiteral("▲"))
        QTest::mouseClick(s.window->findChild<QPushButton*>(QStringLiteral("cmdTime(0)")), Qt::LeftButton);
      else if (event == QStringLiteral("Page Down"))
        QTest::keyClick(s.window->dayLabel(1), Qt::Key_PageDown);
      else if (event == QStringLiteral("今月"))
        s.window->findChild<QAction*>(QStringLiteral("mnuThisMonth"))->trigger();
      else
        QTest::keyClick(s.window->dayLabel(1), Qt::Key_Home);
      QVERIFY(s.caption() != before);
    }
    QCOMPARE(drawn.count(), 1);
  }

  // The timer's 記録 on another month's page: the dialog opens on the timer's
  // month, drawn before it opens, and the box on the recorded line.
  void theTimersDialogHasItsMonthBehindIt() {
    QtSession s(U"199811", ymd(1998, 12, 5));
    s.window->findChild<QAction*>(QStringLiteral("mnuTimer"))->trigger();
    ui::TimerWindow* timer = s.window->timerWindow();
    QVERIFY(timer);
    QTest::mouseClick(timer->findChild<QPushButton*>(QStringLiteral("cmdStart")), Qt::LeftButton);
    s.clock->advance(42min + 30s);

    QString behindDialog, lineBehindBox;
    const auto entry = enteringOnOpen([&] { behindDialog = s.caption(); });
    const auto boxes =
        testing::ModalAnswer::everyMessageBox([&](QMessageBox*) { lineBehindBox = s.window->dayLabel(5)->text(); });
    QSignalSpy drawn(s.window.get(), &ui::FrmMain::pageDrawn);
    QTest::mouseClick(timer->findChild<QPushButton*>(QStringLiteral("cmdRecord")), Qt::LeftButton);
    QVERIFY(entry->found());
    QCOMPARE(behindDialog, QStringLiteral("1998年12月度"));
    QVERIFY(boxes.found());
    QVERIFY2(lineBehindBox.startsWith(QStringLiteral(" 5 土  42分")), qPrintable(lineBehindBox));
    QCOMPARE(drawn.count(), 2);  // the month before the dialog, the recorded line before the box
  }
};

QTEST_MAIN(MessageRenderTest)
#include "message_render_test.moc"
