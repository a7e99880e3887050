// A message box opened in the middle of a recording shows the changed page behind it.

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "app/main_window.h"
#include "diary/diary.h"
#include "diary/month_page.h"
#include "support/fake_windows.h"
#include "support/modal_answer.h"
#include "support/temp_folder.h"
#include "widgets/widgets.h"

using namespace nuvelo;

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
    messages.setParent(&window);
    messages.setBeforeShow([&window] { window.render(); });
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
};

QTEST_MAIN(MessageRenderTest)
#include "message_render_test.moc"
