// A message box opened in the middle of a recording shows the changed page behind it.

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "app/frm_main.h"
#include "app/ui_common.h"
#include "ledger/month_page.h"
#include "support/fake_shell.h"
#include "support/temp_folder.h"

using namespace nuvelo;

class MessageRenderTest : public QObject {
  Q_OBJECT
 private slots:
  void encouragementHasTheRecordedLineBehindIt() {
    testing::TempFolder folder;
    std::filesystem::create_directory(folder.path() / "REDOZAV");
    ui::QtMessages messages;
    testing::FakeShell shell;
    Diary diary(messages, shell);
    diary.state.AppFolder = folder.path();
    diary.state.Rhythm = U"3000";
    diary.state.CurrentYearMonth = U"199812";
    GetDB_SET(diary, 2);
    shell.onEntry = [](Diary& d) { d.state.SelectedMinutes = U"120"; };

    ui::FrmMain window(diary);
    messages.setParent(&window);
    messages.setBeforeShow([&window] { window.render(); });
    window.show();

    QString lineDuringMessage;
    QString messageText;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      messageText = box->text();
      lineDuringMessage = window.dayLabel(5)->text();
      box->accept();
    });
    QTest::mouseClick(window.dayLabel(5), Qt::LeftButton);

    QCOMPARE(messageText, QStringLiteral("素晴らしい一日でしたね。明日からも頑張ってください。"));
    QVERIFY2(lineDuringMessage.startsWith(QStringLiteral(" 5 土 120分  6000遍 ")), qPrintable(lineDuringMessage));
  }
};

QTEST_MAIN(MessageRenderTest)
#include "message_render_test.moc"
