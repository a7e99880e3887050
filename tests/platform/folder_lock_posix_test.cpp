#include "platform/folder_lock.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "platform/atomic_file.h"
#include "support/temp_folder.h"

namespace nuvelo {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using State = FolderLock::State;
using testing::TempFolder;

constexpr uid_t kNobody = 65534;
constexpr int kCannotDropPrivileges = 77;

int exitCodeOf(State s) { return static_cast<int>(s) + 10; }

// Runs `body` in a forked child and gives back its exit code.
int inChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A child that takes the lock, says so through a pipe and holds it until it is
// killed, or for `holdFor` and then ends.
class HoldingChild {
 public:
  HoldingChild(const fs::path& folder, std::chrono::milliseconds holdFor = std::chrono::milliseconds::max()) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      const FolderLock lock(folder);
      const char state = static_cast<char>(lock.state());
      (void)!::write(fds[1], &state, 1);
      if (holdFor == std::chrono::milliseconds::max())
        for (;;) ::pause();
      std::this_thread::sleep_for(holdFor);
      ::_exit(0);
    }
    ::close(fds[1]);
    char state = -1;
    if (::read(fds[0], &state, 1) == 1) state_ = static_cast<State>(state);
    ::close(fds[0]);
  }
  ~HoldingChild() { kill(); }
  HoldingChild(const HoldingChild&) = delete;
  HoldingChild& operator=(const HoldingChild&) = delete;

  std::optional<State> state() const { return state_; }
  void kill() {
    if (pid_ > 0) ::kill(pid_, SIGKILL);
    end();
  }

 private:
  void end() {
    if (pid_ <= 0) return;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  pid_t pid_ = -1;
  std::optional<State> state_;
};

TEST(FolderLockTest, OneHolderAtATimeInThisProcess) {
  TempFolder tmp;
  std::optional<FolderLock> first(std::in_place, tmp.path());
  ASSERT_EQ(first->state(), State::Held) << first->error().text();
  EXPECT_TRUE(fs::is_regular_file(tmp.path() / ".nuvelo.lock"));

  const FolderLock second(tmp.path());
  EXPECT_EQ(second.state(), State::Busy);
  EXPECT_EQ(second.error().code, make_error_code(FileErrc::heldByAnother));
  EXPECT_EQ(second.error().path, tmp.path() / ".nuvelo.lock");

  // A move hands the lock over; only the end of its last holder frees it.
  FolderLock moved = std::move(*first);
  first.reset();
  EXPECT_TRUE(moved.held());
  EXPECT_EQ(FolderLock(tmp.path()).state(), State::Busy);
  moved = FolderLock(tmp.path() / "elsewhere");  // frees this folder's lock
  EXPECT_EQ(FolderLock(tmp.path()).state(), State::Held);
}

TEST(FolderLockTest, AnotherProcessIsRefusedUntilTheHolderEnds) {
  TempFolder tmp;
  HoldingChild holder(tmp.path());
  ASSERT_EQ(holder.state(), State::Held);
  EXPECT_EQ(FolderLock(tmp.path()).state(), State::Busy);
  EXPECT_EQ(inChild([&] { return exitCodeOf(FolderLock(tmp.path()).state()); }), exitCodeOf(State::Busy));
  EXPECT_EQ(FolderLock(tmp.path(), 100ms).state(), State::Busy);  // waited, still held

  holder.kill();  // no clean-up of its own: the kernel lets go
  EXPECT_EQ(FolderLock(tmp.path()).state(), State::Held);
}

TEST(FolderLockTest, ThisProcessHoldingRefusesAChild) {
  TempFolder tmp;
  const FolderLock lock(tmp.path());
  ASSERT_TRUE(lock.held());
  EXPECT_EQ(inChild([&] { return exitCodeOf(FolderLock(tmp.path()).state()); }), exitCodeOf(State::Busy));
}

TEST(FolderLockTest, WaitingGetsTheLockWhenTheHolderLetsGo) {
  TempFolder tmp;
  HoldingChild holder(tmp.path(), 300ms);
  ASSERT_EQ(holder.state(), State::Held);
  const FolderLock lock(tmp.path(), 30s);
  EXPECT_EQ(lock.state(), State::Held) << lock.error().text();
}

struct UnavailableCase {
  const char* name;
  std::function<void(const fs::path& folder)> make;
};
void PrintTo(const UnavailableCase& c, std::ostream* os) { *os << c.name; }

class UnavailableTest : public ::testing::TestWithParam<UnavailableCase> {};

TEST_P(UnavailableTest, NoLockCanBeHad) {
  TempFolder tmp;
  const fs::path folder = tmp.path() / "diary";
  fs::create_directory(folder);
  GetParam().make(folder);
  const FolderLock lock(folder, 100ms);
  EXPECT_EQ(lock.state(), State::Unavailable);
  EXPECT_TRUE(lock.error()) << "no reason given";
  EXPECT_TRUE(fs::is_symlink(folder / ".nuvelo.lock") || !fs::is_regular_file(folder / ".nuvelo.lock"));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UnavailableTest,
    ::testing::Values(UnavailableCase{"missing", [](const fs::path& f) { fs::remove(f); }},
                      UnavailableCase{"fifo", [](const fs::path& f) { ::mkfifo((f / ".nuvelo.lock").c_str(), 0644); }},
                      UnavailableCase{"folder", [](const fs::path& f) { fs::create_directory(f / ".nuvelo.lock"); }},
                      UnavailableCase{
                          "link", [](const fs::path& f) { fs::create_symlink(f / "elsewhere", f / ".nuvelo.lock"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Root writes anywhere, so the folder goes to uid 65534 and a child acts as it.
TEST(FolderLockTest, ReadOnlyFolderIsUnavailable) {
  TempFolder tmp;
  const fs::path folder = tmp.path() / "diary";
  fs::create_directory(folder);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0) << std::strerror(errno);
  }
  fs::permissions(folder, fs::perms(0555));
  const int code = inChild([&] {
    if (root &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0 || ::geteuid() != kNobody))
      return kCannotDropPrivileges;
    const FolderLock lock(folder);
    return lock.error().code == std::errc::permission_denied ? exitCodeOf(lock.state()) : 1;
  });
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
  if (code == kCannotDropPrivileges) GTEST_SKIP() << "cannot switch to uid/gid 65534 in a child process";
  EXPECT_EQ(code, exitCodeOf(State::Unavailable));
  EXPECT_FALSE(fs::exists(folder / ".nuvelo.lock"));
}

// sudo nuvelo-ledger import in a user's folder: the user's diary can still lock it.
TEST(FolderLockTest, LockFileMadeByRootBelongsToTheFolderOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root";
  TempFolder tmp;
  ASSERT_EQ(::chown(tmp.path().c_str(), kNobody, kNobody), 0);
  { const FolderLock lock(tmp.path()); }
  struct stat st {};
  ASSERT_EQ(::stat((tmp.path() / ".nuvelo.lock").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kNobody);
  EXPECT_EQ(st.st_gid, kNobody);
}

TEST(FolderLockTest, HolderRemovesTemporariesOnlyInItsOwnFolder) {
  TempFolder tmp;
  const fs::path mine = tmp.path() / "mine", other = tmp.path() / "other";
  fs::create_directories(mine / "REDOZAV");
  fs::create_directories(other);
  for (const fs::path& d : {mine, mine / "REDOZAV", other}) replaceFileAtomically(d / "a.tmp-a1B2c3", "x");
  const FolderLock lock(mine);
  ASSERT_TRUE(lock.held());
  EXPECT_EQ(removeStaleTemporaryFiles(lock, other), 0u);
  EXPECT_EQ(removeStaleTemporaryFiles(lock, mine / "REDOZAV" / ".." / ".." / "other"), 0u);
  EXPECT_TRUE(fs::exists(other / "a.tmp-a1B2c3"));
  EXPECT_EQ(removeStaleTemporaryFiles(lock, mine / "REDOZAV"), 1u);
  EXPECT_EQ(removeStaleTemporaryFiles(lock, mine), 1u);
  EXPECT_FALSE(fs::exists(mine / "a.tmp-a1B2c3"));
}

}  // namespace
}  // namespace nuvelo
