// The folder lock on what only POSIX has: FIFOs and links in the lock file's
// place, permission bits, and root taking the lock in a user's folder.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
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
    ::testing::Values(UnavailableCase{"fifo", [](const fs::path& f) { ::mkfifo((f / ".nuvelo.lock").c_str(), 0644); }},
                      UnavailableCase{
                          "link", [](const fs::path& f) { fs::create_symlink(f / "elsewhere", f / ".nuvelo.lock"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Root writes anywhere, so the folder goes to uid 65534 and a child acts as it.
TEST(FolderLockPosixTest, ReadOnlyFolderIsUnavailable) {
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
