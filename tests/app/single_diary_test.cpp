// One diary per folder: the first start holds the folder, a second one brings
// it to the front and ends, and a folder held by a writer that does not answer
// (nuvelo-ledger import, a hung diary) gives the in-use message.

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "app/main_window.h"
#include "app/single_diary.h"
#include "app/startup.h"
#include "platform/folder_lock.h"
#include "platform/local_door.h"
#include "support/fake_windows.h"
#include "support/modal_answer.h"
#include "support/recorded_messages.h"
#include "support/settings_fixture.h"
#include "support/temp_folder.h"
#include "widgets/widgets.h"

namespace fs = std::filesystem;
using nuvelo::FolderLock;
using nuvelo::MessageKind;
using nuvelo::RecordedMessages;
using nuvelo::testing::TempFolder;
using nuvelo::ui::SingleDiary;
using Claim = nuvelo::ui::SingleDiary::Claim;

namespace {

constexpr std::chrono::milliseconds kShortWait{300};
constexpr std::chrono::milliseconds kKnockWait{2000};

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// A diary folder of December 1998.
struct DiaryFolder {
  TempFolder tmp;
  DiaryFolder() {
    nuvelo::testing::writeSettingsFile(tmp.path());
    fs::create_directory(tmp.path() / "REDOZAV");
  }
  const fs::path& path() const { return tmp.path(); }
};

// The real program, started in `folder` under the offscreen platform.
std::unique_ptr<QProcess> startDiaryProgram(const fs::path& folder) {
  auto p = std::make_unique<QProcess>();
  p->setProgram(QStringLiteral(NUVELO_BINARY));
  p->setWorkingDirectory(QString::fromStdString(folder.string()));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  p->setProcessEnvironment(env);
  p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p->start();
  return p;
}

std::string doorName(const fs::path& folder) { return SingleDiary::serverName(folder).toStdString(); }

// Knocks on the folder's door from another thread: whether a diary came to the
// front. The diary may be this very process, whose GUI thread goes on meanwhile.
bool raisedByAKnock(const fs::path& folder) {
  auto knock = std::async(std::launch::async,
                          [name = doorName(folder)] { return nuvelo::knockAndWaitForFront(name, kKnockWait); });
  while (knock.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return knock.get();
}

}  // namespace

class SingleDiaryTest : public QObject {
  Q_OBJECT

 private slots:
  void serverNameIsOnePerFolder();
  void firstStartHoldsTheFolderAndClearsStaleTemporaries();
  void folderWithoutLocksOpensReadOnly();
  void heldWithoutAnAnswerIsInUse_data();
  void heldWithoutAnAnswerIsInUse();
  void inUseMessageIsTheCriticalBox();
  void aRaiseTooLateIsNotMade();
  void secondProgramBringsThisDiaryToTheFront();
  void twoProgramsInOneFolder();
};

void SingleDiaryTest::serverNameIsOnePerFolder() {
  TempFolder a, b;
  const QString name = SingleDiary::serverName(a.path());
  QVERIFY(name.startsWith(QLatin1String("nuvelo-")));
  QCOMPARE(name.size(), 7 + 40);
  for (QChar c : name.mid(7))
    QVERIFY2(c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('f')), qPrintable(name));
  std::error_code linkError;
  fs::create_directory_symlink(a.path(), b.path() / "link", linkError);
#ifdef _WIN32
  // MinGW's library makes no links (and on Windows a link needs a privilege).
  if (linkError)
    qInfo("no symbolic link here (%s): the folder through a link is not tried", linkError.message().c_str());
#else
  QVERIFY2(!linkError, linkError.message().c_str());
#endif
  if (!linkError) QCOMPARE(SingleDiary::serverName(b.path() / "link"), name);
  QCOMPARE(SingleDiary::serverName(a.path() / "REDOZAV" / ".."), name);
  QVERIFY(SingleDiary::serverName(b.path()) != name);
}

void SingleDiaryTest::firstStartHoldsTheFolderAndClearsStaleTemporaries() {
  DiaryFolder f;
  const fs::path stale[] = {f.path() / "NUVELO.INI.tmp-a1B2c3", f.path() / "REDOZAV" / "1998.pelrin.tmp-Zz9Yy8"};
  const fs::path kept[] = {f.path() / "NUVELO.INI.tmp-abc", f.path() / "REDOZAV" / "1998.pelrin.bak"};
  for (const fs::path& p : stale) writeFile(p, "x");
  for (const fs::path& p : kept) writeFile(p, "x");

  SingleDiary single(f.path());
  QCOMPARE(single.claim(), Claim::Alone);
  QVERIFY(single.lock().held());
  QCOMPARE(FolderLock(f.path()).state(), FolderLock::State::Busy);
  for (const fs::path& p : stale) QVERIFY2(!fs::exists(p), p.string().c_str());
  for (const fs::path& p : kept) QVERIFY2(fs::exists(p), p.string().c_str());
  RecordedMessages messages;
  QCOMPARE(nuvelo::ui::exitStatusOf(single, messages), std::nullopt);
  QVERIFY(messages.entries.empty());
  // Nothing shown yet: a knock is told so, and tries again.
  QVERIFY(!raisedByAKnock(f.path()));
  QCOMPARE(single.requestsAnswered(), 0);
  QWidget window;
  single.setWindow(&window);
  QVERIFY(raisedByAKnock(f.path()));
  QCOMPARE(single.requestsAnswered(), 1);
  QVERIFY(window.isVisible());
}

// Without a lock the start goes on (main opens the diary read-only), answering nobody.
void SingleDiaryTest::folderWithoutLocksOpensReadOnly() {
  DiaryFolder f;
  const fs::path unopenable = f.path() / "gone";  // a folder that cannot be opened has no lock
  SingleDiary single(unopenable);
  QCOMPARE(single.claim(), Claim::WithoutLock);
  QVERIFY(single.lock().error());
  RecordedMessages messages;
  QCOMPARE(nuvelo::ui::exitStatusOf(single, messages), std::nullopt);
  QVERIFY(messages.entries.empty());
  QWidget window;
  single.setWindow(&window);
  QVERIFY(!raisedByAKnock(unopenable));  // no door without the lock
  QCOMPARE(single.requestsAnswered(), 0);
}

void SingleDiaryTest::heldWithoutAnAnswerIsInUse_data() {
  QTest::addColumn<bool>("heldByADiary");
  QTest::newRow("held by an import") << false;
  // The first diary runs in this very thread, which the second start blocks:
  // it cannot answer, as a hung diary would not.
  QTest::newRow("held by a diary that does not answer") << true;
}

void SingleDiaryTest::heldWithoutAnAnswerIsInUse() {
  QFETCH(bool, heldByADiary);
  DiaryFolder f;
  std::optional<FolderLock> import;
  std::optional<SingleDiary> first;
  if (heldByADiary) {
    first.emplace(f.path());
    QCOMPARE(first->claim(), Claim::Alone);
  } else {
    import.emplace(f.path());
    QVERIFY(import->held());
  }
  SingleDiary second(f.path(), kShortWait);
  QCOMPARE(second.claim(), Claim::InUse);
  RecordedMessages messages;
  QCOMPARE(nuvelo::ui::exitStatusOf(second, messages), std::optional<int>(1));
  QCOMPARE(messages.entries.size(), std::size_t{1});
  QVERIFY(messages.entries[0] ==
          (RecordedMessages::Entry{MessageKind::Critical, U"Nuvelo 3.1.0",
                                   U"この記帳フォルダは他のNuveloまたはnuvelo-ledgerで使用中です"}));
  QCOMPARE(messages.failures.size(), std::size_t{1});
  QVERIFY(messages.failures[0].second.find("lock " + f.path().string()) != std::string::npos);
  if (first) QCOMPARE(first->requestsAnswered(), 0);
}

void SingleDiaryTest::inUseMessageIsTheCriticalBox() {
  DiaryFolder f;
  const FolderLock import(f.path());
  SingleDiary second(f.path(), kShortWait);
  nuvelo::ui::QtMessages messages;
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  auto answer = nuvelo::testing::ModalAnswer::everyMessageBox([&](QMessageBox* box) {
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
  });
  QCOMPARE(nuvelo::ui::exitStatusOf(second, messages), std::optional<int>(1));
  QCOMPARE(answer.answered, 1);
  QCOMPARE(icon, QMessageBox::Critical);
  QCOMPARE(title, QStringLiteral("Nuvelo 3.1.0"));
  QCOMPARE(text, QStringLiteral("この記帳フォルダは他のNuveloまたはnuvelo-ledgerで使用中です"));
}

// The door's thread waits for the GUI thread a bounded time; a GUI thread that
// hangs past it gets the raise later, and must not make it: the knocker was
// told no, and has said so to its user.
void SingleDiaryTest::aRaiseTooLateIsNotMade() {
  DiaryFolder f;
  SingleDiary single(f.path());
  QCOMPARE(single.claim(), Claim::Alone);
  QWidget window;
  single.setWindow(&window);
  auto knock = std::async(std::launch::async,
                          [name = doorName(f.path())] { return nuvelo::knockAndWaitForFront(name, kKnockWait); });
  // This thread waits for the knock without running its events, as a hung GUI would.
  QVERIFY(!knock.get());
  QTest::qWait(100);  // the raise the door asked for comes now
  QCOMPARE(single.requestsAnswered(), 0);
  QVERIFY(!window.isVisible());
  QVERIFY(raisedByAKnock(f.path()));  // and the next knock, in time, is answered
  QCOMPARE(single.requestsAnswered(), 1);
}

// This test is the first diary, with its real window; the second is the program.
void SingleDiaryTest::secondProgramBringsThisDiaryToTheFront() {
  DiaryFolder f;
  SingleDiary single(f.path());
  QCOMPARE(single.claim(), Claim::Alone);
  RecordedMessages messages;
  nuvelo::testing::FakeWindows shell;
  nuvelo::Diary diary(messages, shell);
  diary.state.folder = f.path();
  std::unique_ptr<nuvelo::ui::FrmMain> window;
  {
    const fs::path previous = fs::current_path();
    fs::current_path(f.path());
    window = nuvelo::ui::startUp(diary);
    fs::current_path(previous);
  }
  QVERIFY(window);
  single.setWindow(window.get());
  // Another window of this program is in front, and the diary's is minimised.
  QWidget other;
  other.resize(200, 100);
  other.show();
  window->showMinimized();
  other.activateWindow();
  QTRY_VERIFY(other.isActiveWindow());
  QVERIFY(!window->isActiveWindow());

  auto second = startDiaryProgram(f.path());
  QTRY_VERIFY_WITH_TIMEOUT(second->state() == QProcess::NotRunning, 15000);
  QCOMPARE(second->exitStatus(), QProcess::NormalExit);
  QCOMPARE(second->exitCode(), 0);
  QCOMPARE(single.requestsAnswered(), 1);
  QVERIFY(!window->isMinimized());
  QVERIFY(window->isVisible());
  QTRY_VERIFY(window->isActiveWindow());
  QVERIFY(single.lock().held());
}

void SingleDiaryTest::twoProgramsInOneFolder() {
  DiaryFolder f;
  auto first = startDiaryProgram(f.path());
  QTRY_VERIFY_WITH_TIMEOUT(raisedByAKnock(f.path()), 15000);
  QCOMPARE(FolderLock(f.path()).state(), FolderLock::State::Busy);

  auto second = startDiaryProgram(f.path());
  QTRY_VERIFY_WITH_TIMEOUT(second->state() == QProcess::NotRunning, 15000);
  QCOMPARE(second->exitStatus(), QProcess::NormalExit);
  QCOMPARE(second->exitCode(), 0);
  QCOMPARE(first->state(), QProcess::Running);

  // The kernel lets go of the lock with the process, however it ends.
  first->kill();
  QVERIFY(first->waitForFinished(10000));
  QVERIFY(FolderLock(f.path()).held());
#ifndef _WIN32
  // And the next diary serves the folder again, over the door the killed one
  // left (a named pipe goes with its process).
  const fs::path door = nuvelo::doorAddress(doorName(f.path()));
  QVERIFY(fs::exists(fs::symlink_status(door)));
#endif
  auto third = startDiaryProgram(f.path());
  QTRY_VERIFY_WITH_TIMEOUT(raisedByAKnock(f.path()), 15000);
  QCOMPARE(third->state(), QProcess::Running);
  third->kill();
  QVERIFY(third->waitForFinished(10000));
#ifndef _WIN32
  // What the kill left in this user's door folder.
  fs::remove(door);
  fs::remove(fs::path(door.native() + ".lock"));
#endif
}

QTEST_MAIN(SingleDiaryTest)
#include "single_diary_test.moc"
