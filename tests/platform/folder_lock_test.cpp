// The folder lock through its portable interface, on every system: one holder
// at a time, in this process and across processes, and the lock let go when
// its holder ends however it ends.

#include "platform/folder_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "platform/atomic_file.h"
#include "support/temp_folder.h"
#include "support/test_platform.h"

namespace nuvelo {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using State = FolderLock::State;
using testing::TempFolder;
using testing::TestProgramChild;

// What a Busy lock names: the folder itself on POSIX, the lock file on Windows.
fs::path lockedPath(const fs::path& folder) {
#ifdef _WIN32
  return folder / ".nuvelo.lock";
#else
  return folder;
#endif
}

bool anyName(std::string_view) { return true; }

TEST(FolderLockTest, OneHolderAtATimeInThisProcess) {
  TempFolder tmp;
  std::optional<FolderLock> first(std::in_place, tmp.path());
  ASSERT_EQ(first->state(), State::Held) << first->error().text();
  EXPECT_TRUE(fs::is_regular_file(tmp.path() / ".nuvelo.lock"));

  const FolderLock second(tmp.path());
  EXPECT_EQ(second.state(), State::Busy);
  EXPECT_EQ(second.error().code, make_error_code(FileErrc::heldByAnother));
  EXPECT_EQ(second.error().path, lockedPath(tmp.path()));
  EXPECT_EQ(FolderLock(tmp.path(), 100ms).state(), State::Busy);  // waited, still held
  EXPECT_EQ(removeStaleTemporaryFiles(second, tmp.path(), anyName), 0u);

  // A move hands the lock over; only the end of its last holder frees it.
  FolderLock moved = std::move(*first);
  first.reset();
  EXPECT_TRUE(moved.held());
  EXPECT_EQ(FolderLock(tmp.path()).state(), State::Busy);
  moved = FolderLock(tmp.path() / "elsewhere");  // frees this folder's lock
  EXPECT_EQ(FolderLock(tmp.path()).state(), State::Held);
}

// Whatever is done to the lock file while it is held, the folder stays held:
// Windows refuses to delete or rename it, POSIX locks the folder itself.
TEST(FolderLockTest, NothingDoneToTheLockFileFreesTheFolder) {
  TempFolder tmp;
  const fs::path file = tmp.path() / ".nuvelo.lock";
  const FolderLock lock(tmp.path());
  ASSERT_TRUE(lock.held()) << lock.error().text();
  std::error_code renamed, removed;
  fs::rename(file, tmp.path() / "moved", renamed);
  fs::remove(file, removed);
#ifdef _WIN32
  EXPECT_TRUE(renamed);
  EXPECT_TRUE(removed);
  EXPECT_TRUE(fs::is_regular_file(file));
#endif
  if (!fs::exists(file)) testing::putFile(file, "");  // a lock file of another's making
  EXPECT_EQ(FolderLock(tmp.path()).state(), State::Busy);
}

// A wait of up to 30 s for `folder` ends with the lock once `letGo`, run
// 300 ms into it, frees the folder.
void expectTheWaitEndsHeld(const fs::path& folder, const std::function<void()>& letGo) {
  std::thread release([&] {
    std::this_thread::sleep_for(300ms);
    letGo();
  });
  const FolderLock lock(folder, 30s);
  release.join();
  EXPECT_EQ(lock.state(), State::Held) << lock.error().text();
}

TEST(FolderLockTest, WaitingGetsTheLockWhenTheHolderInThisProcessLetsGo) {
  TempFolder tmp;
  std::optional<FolderLock> holder(std::in_place, tmp.path());
  ASSERT_TRUE(holder->held());
  expectTheWaitEndsHeld(tmp.path(), [&] { holder.reset(); });
}

struct NoLockCase {
  const char* name;
  std::function<fs::path(const fs::path& tmp)> folder;  // makes the diary's folder
  std::error_code expected;
};
void PrintTo(const NoLockCase& c, std::ostream* os) { *os << c.name; }

class NoLockTest : public ::testing::TestWithParam<NoLockCase> {};

TEST_P(NoLockTest, NoLockWhereNoFileCanBe) {
  TempFolder tmp;
  const fs::path folder = GetParam().folder(tmp.path());
  const FolderLock lock(folder, 100ms);
  EXPECT_EQ(lock.state(), State::Unavailable);
  EXPECT_EQ(lock.error().code, GetParam().expected) << lock.error().text();
  EXPECT_FALSE(fs::is_regular_file(folder / ".nuvelo.lock"));
}

const NoLockCase kNoLockCases[] = {
    {"missing", [](const fs::path& tmp) { return tmp / "missing"; },
     std::make_error_code(std::errc::no_such_file_or_directory)},
#ifdef _WIN32
    // A folder in the lock file's place leaves no lock where the lock file is
    // the lock (POSIX locks the folder itself: folder_lock_posix_test).
    {"folderInTheWay",
     [](const fs::path& tmp) {
       fs::create_directory(tmp / ".nuvelo.lock");
       return tmp;
     },
     make_error_code(FileErrc::notRegularFile)},
#endif
};

INSTANTIATE_TEST_SUITE_P(Folders, NoLockTest, ::testing::ValuesIn(kNoLockCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Only in its own folder, and only the temporaries of the files it names.
TEST(FolderLockTest, HolderRemovesTemporariesOnlyInItsOwnFolder) {
  TempFolder tmp;
  const fs::path mine = tmp.path() / "mine", other = tmp.path() / "other";
  fs::create_directories(mine / "REDOZAV");
  fs::create_directories(other);
  for (const fs::path& d : {mine, mine / "REDOZAV", other})
    for (const char* name : {"a.tmp-a1B2c3", "b.tmp-a1B2c3"}) ASSERT_TRUE(replaceFileAtomically(d / name, "x"));
  const auto onlyA = [](std::string_view name) { return name == "a"; };
  const FolderLock lock(mine);
  ASSERT_TRUE(lock.held());
  EXPECT_EQ(removeStaleTemporaryFiles(lock, other, onlyA), 0u);
  EXPECT_EQ(removeStaleTemporaryFiles(lock, mine / "REDOZAV" / ".." / ".." / "other", onlyA), 0u);
  EXPECT_TRUE(fs::exists(other / "a.tmp-a1B2c3"));
  EXPECT_EQ(removeStaleTemporaryFiles(lock, mine / "REDOZAV", onlyA), 1u);
  EXPECT_EQ(removeStaleTemporaryFiles(lock, mine, onlyA), 1u);
  EXPECT_FALSE(fs::exists(mine / "a.tmp-a1B2c3"));
  EXPECT_TRUE(fs::exists(mine / "b.tmp-a1B2c3"));
  EXPECT_TRUE(fs::exists(mine / "REDOZAV" / "b.tmp-a1B2c3"));
}

// Across processes. The other process is this test program again, running only
// the child half below on the folder the variable names.
constexpr char kChildFolderVariable[] = "NUVELO_LOCK_CHILD_FOLDER";
constexpr char kChildTests[] = "FolderLockChild.*";

// The child half: takes the lock of the folder it was given, says in that
// folder whether it got it ("held" or "refused"), and holds it until killed.
TEST(FolderLockChild, HoldsTheLockUntilEnded) {
  const std::optional<fs::path> folder = testing::environmentPath(kChildFolderVariable);
  if (!folder) GTEST_SKIP() << "runs only as the child of another test";
  const FolderLock lock{*folder};
  ASSERT_TRUE(replaceFileAtomically(*folder / (lock.held() ? "held" : "refused"), ""));
  std::this_thread::sleep_for(60s);
}

bool appears(const fs::path& p, std::chrono::seconds within) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  while (!fs::exists(p)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

TEST(FolderLockTest, AnotherProcessIsRefusedUntilTheHolderEnds) {
  TempFolder tmp;
  TestProgramChild holder(kChildTests, kChildFolderVariable, tmp.path());
  ASSERT_TRUE(holder.started());
  ASSERT_TRUE(appears(tmp.path() / "held", 30s)) << "the child did not take the lock";
  const FolderLock refused(tmp.path());
  EXPECT_EQ(refused.state(), State::Busy);
  EXPECT_EQ(refused.error().code, make_error_code(FileErrc::heldByAnother));
  EXPECT_EQ(FolderLock(tmp.path(), 100ms).state(), State::Busy);  // waited, still held

  holder.end();  // no clean-up of its own: the system lets go
  EXPECT_EQ(FolderLock(tmp.path(), 10s).state(), State::Held);
}

TEST(FolderLockTest, ThisProcessHoldingRefusesAnother) {
  TempFolder tmp;
  const FolderLock mine(tmp.path());
  ASSERT_TRUE(mine.held());
  TestProgramChild child(kChildTests, kChildFolderVariable, tmp.path());
  ASSERT_TRUE(child.started());
  EXPECT_TRUE(appears(tmp.path() / "refused", 30s));
  EXPECT_FALSE(fs::exists(tmp.path() / "held"));
}

TEST(FolderLockTest, WaitingGetsTheLockWhenAnotherProcessLetsGo) {
  TempFolder tmp;
  TestProgramChild holder(kChildTests, kChildFolderVariable, tmp.path());
  ASSERT_TRUE(holder.started());
  ASSERT_TRUE(appears(tmp.path() / "held", 30s)) << "the child did not take the lock";
  expectTheWaitEndsHeld(tmp.path(), [&] { holder.end(); });
}

}  // namespace
}  // namespace nuvelo
