// The folder lock on what only POSIX has: the folder itself locked whatever
// is in the lock file's place (FIFOs, links, folders, a lock file deleted or
// replaced while held), permission bits, long paths, and root taking the lock
// in a user's folder.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/folder_lock.h"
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

// Whatever is in the lock file's place, or happens to it, the folder itself is
// locked: a second lock is refused while the first is held.
struct OddLockPathCase {
  const char* name;
  std::function<void(const fs::path& lockFile)> before;  // before the first lock
  std::function<void(const fs::path& lockFile)> after;   // while it is held
};
void PrintTo(const OddLockPathCase& c, std::ostream* os) { *os << c.name; }

class OddLockPathTest : public ::testing::TestWithParam<OddLockPathCase> {};

TEST_P(OddLockPathTest, TheFolderIsStillHeldByOne) {
  TempFolder tmp;
  const fs::path folder = tmp.path() / "diary", lockFile = folder / ".nuvelo.lock";
  fs::create_directory(folder);
  if (GetParam().before) GetParam().before(lockFile);
  const fs::file_type type = fs::symlink_status(lockFile).type();
  const FolderLock first(folder);
  ASSERT_EQ(first.state(), State::Held) << first.error().text();
  if (GetParam().after) GetParam().after(lockFile);
  const FolderLock second(folder, 100ms);
  EXPECT_EQ(second.state(), State::Busy) << second.error().text();
  EXPECT_EQ(second.error().code, make_error_code(FileErrc::heldByAnother));
  if (!GetParam().after) EXPECT_EQ(fs::symlink_status(lockFile).type(), type);  // nothing in its place is replaced
}

void remove(const fs::path& p) { fs::remove(p); }
// Another lock file in the place of the one held, as a second writer would make.
void replaceByAnother(const fs::path& p) {
  fs::remove(p);
  std::ofstream(p) << "";
}

INSTANTIATE_TEST_SUITE_P(
    Folders, OddLockPathTest,
    ::testing::Values(OddLockPathCase{"fifo", [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); }, {}},
                      OddLockPathCase{
                          "link", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "elsewhere", p); }, {}},
                      OddLockPathCase{"folder", [](const fs::path& p) { fs::create_directory(p); }, {}},
                      OddLockPathCase{"deletedWhileHeld", {}, remove},
                      OddLockPathCase{"replacedWhileHeld", {}, replaceByAnother}),
    [](const auto& info) { return std::string(info.param.name); });

// An earlier build locks only the lock file: a lock on it is another writer.
TEST(FolderLockPosixTest, ALockFileHeldByAnEarlierBuildIsBusy) {
  TempFolder tmp;
  const int fd = ::open((tmp.path() / ".nuvelo.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  const FolderLock lock(tmp.path());
  EXPECT_EQ(lock.state(), State::Busy);
  EXPECT_EQ(lock.error().path, tmp.path() / ".nuvelo.lock");
  ::close(fd);
  EXPECT_TRUE(FolderLock(tmp.path()).held());
}

// Root ignores permission bits, so the folder goes to uid 65534 and children act as it.
class FolderModes : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(folder);
    if (root) {
      ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0) << std::strerror(errno);
    }
  }
  void TearDown() override { fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add); }

  // The state of a lock taken in a child as the folder's owner, while `first`
  // (when set) holds one in another child.
  int lockAs(fs::perms mode, bool first) {
    fs::permissions(folder, mode);
    return inChild([&] {
      if (root &&
          (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0 || ::geteuid() != kNobody))
        return kCannotDropPrivileges;
      const FolderLock holder(folder);
      if (!first) return exitCodeOf(holder.state()) + (holder.error().code == std::errc::permission_denied ? 20 : 0);
      if (!holder.held()) return 1;
      const int second = inChild([&] { return exitCodeOf(FolderLock(folder).state()); });
      return second;
    });
  }

  TempFolder tmp;
  const fs::path folder = tmp.path() / "diary";
  const bool root = ::geteuid() == 0;
};

// A read-only folder is locked as well as any (its lock file cannot be made).
TEST_F(FolderModes, ReadOnlyFolderIsHeldByOne) {
  const int code = lockAs(fs::perms(0555), true);
  if (code == kCannotDropPrivileges) GTEST_SKIP() << "cannot switch to uid/gid 65534 in a child process";
  EXPECT_EQ(code, exitCodeOf(State::Busy));
  EXPECT_FALSE(fs::exists(folder / ".nuvelo.lock"));
}

// A folder that cannot be opened (no read permission) cannot be locked.
TEST_F(FolderModes, UnreadableFolderIsUnavailable) {
  const int code = lockAs(fs::perms(0311), false);
  if (code == kCannotDropPrivileges) GTEST_SKIP() << "cannot switch to uid/gid 65534 in a child process";
  EXPECT_EQ(code, exitCodeOf(State::Unavailable) + 20);
  EXPECT_FALSE(fs::exists(folder / ".nuvelo.lock"));
}

// A folder path just short of the system's limit: the folder opens, and the
// lock file beside it is reached relative to the folder.
TEST(FolderLockPosixTest, LongFolderPathIsHeldByOne) {
  TempFolder tmp;
  fs::path folder = tmp.path();
  constexpr std::size_t kLength = 4083;
  while (folder.native().size() + 101 < kLength) folder /= std::string(100, 'd');
  folder /= std::string(kLength - folder.native().size() - 1, 'e');
  ASSERT_EQ(folder.native().size(), kLength);
  fs::create_directories(folder);
  {
    const FolderLock first(folder);
    ASSERT_TRUE(first.held()) << first.error().text();
    EXPECT_EQ(FolderLock(folder).state(), State::Busy);
  }
  // The lock file's own path is too long to name; it was made beside the folder all the same.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(dir, 0);
  struct stat st {};
  EXPECT_EQ(::fstatat(dir, ".nuvelo.lock", &st, 0), 0);
  ::unlinkat(dir, ".nuvelo.lock", 0);  // the clean-up of the folder could not name it either
  ::close(dir);
}

// sudo nuvelo-ledger import in a user's folder: the user's diary can still lock it.
TEST(FolderLockPosixTest, LockFileMadeByRootBelongsToTheFolderOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root";
  TempFolder tmp;
  ASSERT_EQ(::chown(tmp.path().c_str(), kNobody, kNobody), 0);
  { const FolderLock lock(tmp.path()); }
  struct stat st {};
  ASSERT_EQ(::stat((tmp.path() / ".nuvelo.lock").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kNobody);
  EXPECT_EQ(st.st_gid, kNobody);
}

}  // namespace
}  // namespace nuvelo
