// The shipped programs, nuvelo and nuvelo-ledger, run as they are installed,
// against what a careless or hostile local user leaves in a data folder: lock
// paths that are no lock file, a top folder that may not be written or not be
// read, a path at the system's limit, other programs' temporary files, files
// far larger than the diary writes, a file-size limit, and a FIFO where a year
// file belongs. Where the test runs as root, the programs run as uid/gid
// 65534, which owns the folder, so that permission bits stop them.

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "cli/ledger_fixture.h"
#include "diary/diary.h"
#include "platform/folder_lock.h"
#include "support/child_process.h"
#include "support/fake_windows.h"
#include "support/recorded_messages.h"

namespace nuvelo::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using State = FolderLock::State;

const std::string kTool = NUVELO_LEDGER_BINARY;
#ifdef NUVELO_DIARY_BINARY
const std::string kDiary = NUVELO_DIARY_BINARY;
#else
const std::string kDiary;  // built without the Qt layer
#endif

constexpr uid_t kNobody = 65534;
constexpr int kCannotBecomeOwner = 77;
constexpr auto kStartBound = std::chrono::milliseconds(20s);  // a diary's start in a loaded test run
constexpr auto kQuick = 3s;                                   // what a bounded read must stay well within

const std::u32string kReadOnlyLine = U"この記帳フォルダをロックできないため、記録できません";

bool asRoot() { return ::geteuid() == 0; }

void giveToOwner(const fs::path& folder) {
  if (!asRoot()) return;
  ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
  for (const auto& e : fs::recursive_directory_iterator(folder)) ::lchown(e.path().c_str(), kNobody, kNobody);
}

// In a child: into `folder`, as its owner.
void becomeOwnerIn(const fs::path& folder) {
  if (asRoot() && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
    ::_exit(kCannotBecomeOwner);
  if (::chdir(folder.c_str()) != 0) ::_exit(kCannotBecomeOwner);
}

// How the folder's owner starts a program: from the folder, the diary
// offscreen, SIGXFSZ as a login shell leaves it. `more` runs last.
std::function<void()> asOwnerIn(const fs::path& folder, std::function<void()> more = {}) {
  return [folder, more] {
    ::signal(SIGXFSZ, SIG_DFL);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::unsetenv("XDG_RUNTIME_DIR");  // the test's, not the owner's
    becomeOwnerIn(folder);
    if (more) more();
  };
}

// The lock the folder's owner would get at this moment, in a child of its own.
State lockStateNow(const fs::path& folder) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    becomeOwnerIn(folder);
    const FolderLock lock(folder);
    ::_exit(10 + static_cast<int>(lock.state()));
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return static_cast<State>(WEXITSTATUS(status) - 10);
}

// Polls `done` until it holds, `process` ends or `bound` passes.
bool waitFor(const ChildProcess& process, const std::function<bool()>& done,
             std::chrono::milliseconds bound = kStartBound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (process.running() && std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

std::chrono::milliseconds since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

// A diary folder of December 1998 holding day 1, and a CSV of day 5 beside it.
struct DiaryFolder {
  DiaryFolder() {
    folder.writeLedger(1998, before);
    writeBytes(csv, "date,minutes,note\r\n1998-12-05,45,\r\n");
  }
  const fs::path& path() const { return folder.path(); }
  std::string ledger() const { return readBytes(folder.ledger(1998)); }

  LedgerFolder folder;
  TempFolder io;  // the children's output and the CSV, outside the data folder
  const fs::path csv = io.path() / "days.csv";
  const std::string before = monthBlock(1998, 12, {{1, {U" 10", U"前"}}});
  const std::string withDay5 = monthBlock(1998, 12, {{1, {U" 10", U"前"}}, {5, {U" 45", U""}}});
};

// --- one writer, whatever is in the lock file's place ------------------------

struct LockPathCase {
  const char* name;
  std::function<void(const fs::path& folder)> before;        // before the first diary starts
  std::function<void(const fs::path& folder)> whileRunning;  // once it holds the folder
};
void PrintTo(const LockPathCase& c, std::ostream* os) { *os << c.name; }

class OneWriter : public ::testing::TestWithParam<LockPathCase> {};

// While one diary runs, a second start hands over to it and ends, and an
// import is refused as in use: never two writers, so no save wipes another's day.
TEST_P(OneWriter, NoSecondDiaryOrImportWhileOneRuns) {
  if (kDiary.empty()) GTEST_SKIP() << "built without the diary";
  DiaryFolder f;
  giveToOwner(f.path());
  if (GetParam().before) GetParam().before(f.path());
  ChildProcess first(kDiary, {}, f.io.path(), nullptr, asOwnerIn(f.path()));
  ASSERT_TRUE(waitFor(first, [&] { return lockStateNow(f.path()) == State::Busy; })) << first.errorsSoFar();
  if (GetParam().whileRunning) GetParam().whileRunning(f.path());

  const ProcessRun second = runBounded(kDiary, {}, f.io.path(), kStartBound, asOwnerIn(f.path()));
  if (second.exit == kCannotBecomeOwner) GTEST_SKIP() << "cannot switch to uid/gid 65534";
  EXPECT_FALSE(second.timedOut) << "a second diary stayed: " << second.err;
  EXPECT_EQ(second.exit, 0) << second.err;  // the first came to the front
  EXPECT_TRUE(first.running()) << first.errorsSoFar();
  const ProcessRun import = runBounded(kTool, {"import", f.csv.string(), f.path().string()}, f.io.path(),
                                       std::chrono::milliseconds(5s), asOwnerIn(f.path()));
  EXPECT_EQ(import.exit, 3) << import.out << import.err;
  EXPECT_NE(import.err.find("使用中です"), std::string::npos) << import.err;
  EXPECT_EQ(f.ledger(), f.before);

  ::kill(first.pid(), SIGKILL);
  first.finish(5s);
  // With the diary gone, the folder takes one writer again.
  const ProcessRun after = runBounded(kTool, {"import", f.csv.string(), f.path().string()}, f.io.path(),
                                      std::chrono::milliseconds(5s), asOwnerIn(f.path()));
  EXPECT_EQ(after.exit, 0) << after.out << after.err;
  EXPECT_EQ(f.ledger(), f.withDay5);
}

void lockFileGone(const fs::path& folder) { ASSERT_TRUE(fs::remove(folder / FolderLock::kFileName)); }

INSTANTIATE_TEST_SUITE_P(
    Faults, OneWriter,
    ::testing::Values(
        // The lock file cannot be made there; REDOZAV/ stays writable.
        LockPathCase{"readOnlyTopFolder", [](const fs::path& f) { fs::permissions(f, fs::perms(0555)); }, {}},
        LockPathCase{"lockPathIsAFolder", [](const fs::path& f) { fs::create_directory(f / ".nuvelo.lock"); }, {}},
        LockPathCase{"lockPathIsAFifo", [](const fs::path& f) { ::mkfifo((f / ".nuvelo.lock").c_str(), 0666); }, {}},
        LockPathCase{
            "lockPathIsALink", [](const fs::path& f) { fs::create_symlink(f / "elsewhere", f / ".nuvelo.lock"); }, {}},
        LockPathCase{"lockFileDeletedWhileRunning", {}, lockFileGone}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder that cannot be opened (no read permission) can have no lock at
// all: the diaries open read-only and say so, and the import refuses.
TEST(NoLockAtAll, DiariesOpenReadOnlyAndTheImportRefuses) {
  if (kDiary.empty()) GTEST_SKIP() << "built without the diary";
  DiaryFolder f;
  giveToOwner(f.path());
  fs::permissions(f.path(), fs::perms(0311));
  ChildProcess first(kDiary, {}, f.io.path(), nullptr, asOwnerIn(f.path()));
  ChildProcess second(kDiary, {}, f.io.path(), nullptr, asOwnerIn(f.path()));
  const std::string line = toUtf8(kReadOnlyLine);
  for (const ChildProcess* diary : {&first, &second}) {
    const bool said = waitFor(*diary, [&] { return diary->errorsSoFar().find(line) != std::string::npos; });
    if (!diary->running() && diary->errorsSoFar().empty()) GTEST_SKIP() << "cannot switch to uid/gid 65534";
    EXPECT_TRUE(said) << diary->errorsSoFar();
    EXPECT_NE(diary->errorsSoFar().find("Permission denied"), std::string::npos) << diary->errorsSoFar();
  }
  // Both stay open, showing the month, and neither writes.
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(first.running());
  EXPECT_TRUE(second.running());
  const ProcessRun import = runBounded(kTool, {"import", f.csv.string(), f.path().string()}, f.io.path(),
                                       std::chrono::milliseconds(5s), asOwnerIn(f.path()));
  EXPECT_EQ(import.exit, 1) << import.out << import.err;
  EXPECT_NE(import.err.find("cannot lock the diary folder"), std::string::npos) << import.err;
  EXPECT_EQ(f.ledger(), f.before);
  fs::permissions(f.path(), fs::perms(0755));
}

// --- the clean-up after killed saves touches only the diary's own files -------

TEST(ForeignTemporaries, SurviveAnImportAndADiaryStart) {
  DiaryFolder f;
  const fs::path top = f.path(), redozav = f.path() / "REDOZAV";
  const std::vector<fs::path> own = {top / "NUVELO.INI.tmp-a1B2c3", redozav / "1998.pelrin.tmp-Zz9Yy8"};
  const std::vector<fs::path> foreign = {top / "thesis.odt.tmp-a1b2c3", redozav / "thesis.odt.tmp-a1b2c3",
                                         redozav / "notes.txt.tmp-Q1w2E3", top / "1998.pelrin.tmp-x1y2z3",
                                         redozav / "NUVELO.INI.tmp-x1y2z3"};
  const auto leave = [&] {
    for (const auto& paths : {own, foreign})
      for (const fs::path& p : paths) writeBytes(p, "another program's work");
    giveToOwner(f.path());
  };
  leave();
  const ProcessRun import = runBounded(kTool, {"import", f.csv.string(), f.path().string()}, f.io.path(),
                                       std::chrono::milliseconds(5s), asOwnerIn(f.path()));
  ASSERT_EQ(import.exit, 0) << import.out << import.err;
  for (const fs::path& p : own) EXPECT_FALSE(fs::exists(p)) << p;
  for (const fs::path& p : foreign) EXPECT_EQ(readBytes(p), "another program's work") << p;

  if (kDiary.empty()) GTEST_SKIP() << "built without the diary";
  leave();
  ChildProcess diary(kDiary, {}, f.io.path(), nullptr, asOwnerIn(f.path()));
  EXPECT_TRUE(waitFor(diary, [&] { return !fs::exists(own[0]) && !fs::exists(own[1]); })) << diary.errorsSoFar();
  for (const fs::path& p : foreign) EXPECT_EQ(readBytes(p), "another program's work") << p;
}

// --- a folder path at the system's limit --------------------------------------

// 4,083 bytes: the lock file's own path is longer than the system takes, the
// folder's is not. One writer all the same.
TEST(LongPath, OneWriterAtTheLimit) {
  if (kDiary.empty()) GTEST_SKIP() << "built without the diary";
  TempFolder io, tmp;
  fs::path folder = tmp.path();
  constexpr std::size_t kLength = 4083;
  while (folder.native().size() + 101 < kLength) folder /= std::string(100, 'd');
  folder /= std::string(kLength - folder.native().size() - 1, 'e');
  ASSERT_EQ(folder.native().size(), kLength);
  fs::create_directories(folder / "REDOZAV");
  writeSettingsFile(folder);
  giveToOwner(folder);
  const fs::path csv = io.path() / "days.csv";
  writeBytes(csv, "date,minutes,note\r\n1998-12-05,45,\r\n");

  {
    ChildProcess first(kDiary, {}, io.path(), nullptr, asOwnerIn(folder));
    ASSERT_TRUE(waitFor(first, [&] { return lockStateNow(folder) == State::Busy; })) << first.errorsSoFar();
    const ProcessRun second = runBounded(kDiary, {}, io.path(), kStartBound, asOwnerIn(folder));
    EXPECT_FALSE(second.timedOut) << "a second diary stayed: " << second.err;
    EXPECT_EQ(second.exit, 0) << second.err;
    const ProcessRun import = runBounded(kTool, {"import", csv.string(), folder.string()}, io.path(),
                                         std::chrono::milliseconds(5s), asOwnerIn(folder));
    EXPECT_EQ(import.exit, 3) << import.out << import.err;
    EXPECT_TRUE(first.running()) << first.errorsSoFar();
  }
  // The clean-up of the folder cannot name the lock file either.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(dir, 0);
  ::unlinkat(dir, FolderLock::kFileName, 0);
  ::close(dir);
}

// --- files far larger than the diary writes -------------------------------------

constexpr std::uintmax_t kHuge = std::uintmax_t{100} << 20;

// nuvelo-ledger on `folder`, which must end well within kQuick.
ProcessRun quickly(const std::vector<std::string>& args, const DiaryFolder& folder) {
  const auto start = std::chrono::steady_clock::now();
  ProcessRun run = runBounded(kTool, args, folder.io.path());
  EXPECT_LT(since(start), kQuick) << args.front();
  return run;
}

// The settings file: refused at once, read no further than the limit, untouched.
TEST(LargeFiles, ASettingsFileOf100MbIsRefusedAtOnce) {
  DiaryFolder f;
  const fs::path ini = settingsPath(f.path());
  fs::resize_file(ini, kHuge);  // the real settings, then zeros
  const auto mtime = fs::last_write_time(ini);

  const ProcessRun check = quickly({"check", f.path().string()}, f);
  EXPECT_EQ(check.exit, 1);
  EXPECT_NE(check.out.find("NUVELO.INI: the file is 104857600 bytes"), std::string::npos) << check.out;
  for (const char* command : {"stats", "export"}) {
    const ProcessRun run = quickly({command, f.path().string()}, f);
    EXPECT_EQ(run.exit, 1) << command;
    EXPECT_NE(run.err.find("cannot read: " + ini.string()), std::string::npos) << command << ": " << run.err;
  }

  // The diary's start: the broken-settings message, before any window.
  RecordedMessages messages;
  FakeWindows windows;
  Diary diary(messages, windows);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(startDiary(diary, f.path()));
  EXPECT_LT(since(start), kQuick);
  EXPECT_EQ(messages.texts(), std::vector<std::u32string>{U"INIﾌｧｲﾙが壊れています GetDB_SET"});
  EXPECT_EQ(windows.settingsShown, 0);
  EXPECT_EQ(fs::file_size(ini), kHuge);
  EXPECT_EQ(fs::last_write_time(ini), mtime);
}

// A year file: reported, read only as far as a year reaches, never rewritten.
TEST(LargeFiles, AYearFileOf100MbIsReportedAndLeftAlone) {
  DiaryFolder f;
  const fs::path year = f.folder.ledger(1998);
  fs::resize_file(year, kHuge);
  const auto mtime = fs::last_write_time(year);

  const ProcessRun check = quickly({"check", f.path().string()}, f);
  EXPECT_EQ(check.exit, 1);
  EXPECT_NE(check.out.find("REDOZAV/1998.pelrin: the file is 104857600 bytes"), std::string::npos) << check.out;
  const ProcessRun stats = quickly({"stats", "--today", "1998-12-31", f.path().string()}, f);
  EXPECT_EQ(stats.exit, 0) << stats.err;
  EXPECT_NE(stats.out.find("合計 / total: 10 分"), std::string::npos) << stats.out;  // day 1, read as always
  const ProcessRun import = quickly({"import", f.csv.string(), f.path().string()}, f);
  EXPECT_EQ(import.exit, 1);
  EXPECT_NE(import.out.find("line 2: REDOZAV/1998.pelrin is larger than a year file can be"), std::string::npos)
      << import.out;
  EXPECT_EQ(fs::file_size(year), kHuge);
  EXPECT_EQ(fs::last_write_time(year), mtime);
}

// --- a file-size limit, with SIGXFSZ as a shell leaves it ------------------------

TEST(FileSizeLimit, ImportFailsCleanlyInsteadOfDying) {
  DiaryFolder f;
  giveToOwner(f.path());
  // January joins December: 62 records, more than the limit lets the file grow to.
  std::string csv = "date,minutes,note\r\n";
  for (int d = 1; d <= 31; ++d) csv += "1998-01-" + toUtf8(zeroPadded(d, 2)) + ",30,\r\n";
  writeBytes(f.csv, csv);
  const rlim_t limit = 40 * kRecordBytes;
  const ProcessRun limited = runBounded(kTool, {"import", f.csv.string(), f.path().string()}, f.io.path(),
                                        std::chrono::milliseconds(5s), asOwnerIn(f.path(), [limit] {
                                          const rlimit rl{limit, limit};
                                          if (::setrlimit(RLIMIT_FSIZE, &rl) != 0) ::_exit(kCannotBecomeOwner);
                                        }));
  if (limited.exit == kCannotBecomeOwner) GTEST_SKIP() << "cannot switch to uid/gid 65534 or set the limit";
  EXPECT_EQ(limited.exit, 1) << "ended by " << (limited.exit > 128 ? "a signal" : "a status") << ": " << limited.err;
  EXPECT_NE(limited.err.find("cannot write"), std::string::npos) << limited.err;
  EXPECT_EQ(f.ledger(), f.before);
  for (const auto& e : fs::recursive_directory_iterator(f.path()))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
  // Without the limit the same import goes in.
  const ProcessRun free = runBounded(kTool, {"import", f.csv.string(), f.path().string()}, f.io.path());
  EXPECT_EQ(free.exit, 0) << free.out << free.err;
}

// --- one bad year file spoils one year ---------------------------------------------

struct BadYearCase {
  const char* name;
  std::function<void(const fs::path& path)> make;
};
void PrintTo(const BadYearCase& c, std::ostream* os) { *os << c.name; }

class BadYearFile : public ::testing::TestWithParam<BadYearCase> {};

TEST_P(BadYearFile, StatsCountsTheOtherYearsAndNamesIt) {
  LedgerFolder folder;
  TempFolder io;
  folder.writeLedger(2003, monthBlock(2003, 1, {{1, {U" 30", U""}}}));
  folder.writeLedger(2005, monthBlock(2005, 1, {{2, {U" 15", U""}}}));
  GetParam().make(folder.ledger(2004));
  const ProcessRun stats = runBounded(kTool, {"stats", "--today", "2005-12-31", folder.path().string()}, io.path());
  ASSERT_FALSE(stats.timedOut);
  EXPECT_EQ(stats.exit, 1);
  EXPECT_NE(stats.out.find("合計 / total: 45 分"), std::string::npos) << stats.out;
  EXPECT_NE(stats.out.find("  2003: 30 分"), std::string::npos) << stats.out;
  EXPECT_NE(stats.out.find("  2005: 15 分"), std::string::npos) << stats.out;
  EXPECT_NE(stats.err.find("2004年の記録を読めない"), std::string::npos) << stats.err;
  EXPECT_NE(stats.err.find(folder.ledger(2004).string()), std::string::npos) << stats.err;
}

INSTANTIATE_TEST_SUITE_P(Faults, BadYearFile,
                         ::testing::Values(BadYearCase{"fifo", [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); }},
                                           BadYearCase{"folder", [](const fs::path& p) { fs::create_directory(p); }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nuvelo::testing
