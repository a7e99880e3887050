// The folder lock with LockFileEx: one holder at a time, in this process and
// across processes, and the lock let go when its holder ends however it ends.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "platform/atomic_file.h"
#include "platform/folder_lock.h"
#include "support/temp_folder.h"

namespace nuvelo {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using State = FolderLock::State;
using testing::TempFolder;

// Set for the child process of AnotherProcessIsRefusedUntilTheHolderEnds: the
// folder it locks.
constexpr wchar_t kChildFolderVariable[] = L"NUVELO_LOCK_CHILD_FOLDER";

// Keeps the first lock in an optional so that it can be ended in mid-test, and tries the same
// folder again after every change of holder.
TEST(FolderLockWin32Test, OneHolderAtATimeInThisProcess) {
  TempFolder tmp;
  std::optional<FolderLock> first(std::in_place, tmp.path());
  ASSERT_EQ(first->state(), State::Held) << first->error().text();
  EXPECT_TRUE(fs::is_regular_file(tmp.path() / ".nuvelo.lock"));

  const FolderLock second(tmp.path());
  EXPECT_EQ(second.state(), State::Busy);
  EXPECT_EQ(second.error().code, make_error_code(FileErrc::heldByAnother));
  EXPECT_EQ(second.error().path, tmp.path() / ".nuvelo.lock");
  EXPECT_EQ(FolderLock(tmp.path(), 100ms).state(), State::Busy);  // waited, still held
  // Cleaning up needs a held lock: with one that is merely Busy the count must be 0.
  EXPECT_EQ(removeStaleTemporaryFiles(second, tmp.path()), 0u);

  // The reset destroys the moved-from lock. Had the move left it owning anything, that would free
  // the folder and the next try would come back Held.
  FolderLock moved = std::move(*first);
  first.reset();
  EXPECT_EQ(FolderLock(tmp.path()).state(), State::Busy);
  // "elsewhere" is never made, so `moved` gives up this folder's lock and gets none in return.
  moved = FolderLock(tmp.path() / "elsewhere");  // frees this folder's lock
  EXPECT_EQ(FolderLock(tmp.path()).state(), State::Held);
}

TEST(FolderLockWin32Test, WaitingGetsTheLockWhenTheHolderLetsGo) {
  TempFolder tmp;
  std::optional<FolderLock> holder(std::in_place, tmp.path());
  ASSERT_TRUE(holder->held());
  // The main thread blocks in the constructor of `lock` below, so the holder has to be ended from
  // a second thread.
  std::thread release([&] {
    std::this_thread::sleep_for(300ms);
    holder.reset();
  });
  const FolderLock lock(tmp.path(), 30s);
  // Joined before `holder`, which the thread uses by reference, goes out of scope; destroying a
  // thread still joinable would end the whole program.
  release.join();
  EXPECT_EQ(lock.state(), State::Held) << lock.error().text();
}

TEST(FolderLockWin32Test, NoLockWhereNoFileCanBe) {
  TempFolder tmp;
  const FolderLock missing(tmp.path() / "missing");
  EXPECT_EQ(missing.state(), State::Unavailable);
  EXPECT_EQ(missing.error().code, std::make_error_code(std::errc::no_such_file_or_directory)) << missing.error().text();

  // The folder now exists, but a folder has the lock file's name. That must not come out as Busy:
  // there is no holder whose end would be worth waiting for.
  fs::create_directory(tmp.path() / ".nuvelo.lock");
  const FolderLock folderInTheWay(tmp.path());
  EXPECT_EQ(folderInTheWay.state(), State::Unavailable);
  EXPECT_EQ(folderInTheWay.error().code, make_error_code(FileErrc::notRegularFile)) << folderInTheWay.error().text();
}

// The child half: holds the lock of the folder it was given until it is ended.
TEST(FolderLockWin32Child, HoldsTheLockUntilEnded) {
  wchar_t folder[MAX_PATH * 4];
  const DWORD n = ::GetEnvironmentVariableW(kChildFolderVariable, folder, static_cast<DWORD>(std::size(folder)));
  // The call gives 0 for a variable that is not set, and the size it needs when the buffer is too
  // small, so both ends of the range mean there is no usable folder.
  if (n == 0 || n >= std::size(folder)) GTEST_SKIP() << "runs only as the child of another test";
  const FolderLock lock{fs::path(folder)};
  // The file's name is the child's answer to its parent. It is written after the attempt, so once
  // it appears the outcome is settled.
  ASSERT_TRUE(replaceFileAtomically(fs::path(folder) / (lock.held() ? "held" : "refused"), ""));
  // Longer than the 30 s the parent waits for the answer, yet finite, so a child left behind ends
  // by itself.
  std::this_thread::sleep_for(60s);
}

// Runs this test program again with a filter that picks the child half. It owns the process
// handle, hence no copies: two would close the same one.
class ChildProcess {
 public:
  explicit ChildProcess(const fs::path& folder) {
    wchar_t self[MAX_PATH * 4];
    ::GetModuleFileNameW(nullptr, self, static_cast<DWORD>(std::size(self)));
    // The quotes keep a program path with spaces in one piece. CreateProcessW may write into the
    // command line, so it is a string of our own and not a literal.
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --gtest_filter=FolderLockWin32Child.*";
    ::SetEnvironmentVariableW(kChildFolderVariable, folder.c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // With no environment block given, the child inherits this process's variables as they are
    // now. So the folder's variable is set just before the call and can be cleared right after it.
    started_ = ::CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                                &startup, &process_) != 0;
    ::SetEnvironmentVariableW(kChildFolderVariable, nullptr);
    if (started_) ::CloseHandle(process_.hThread);
  }
  ~ChildProcess() { end(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return started_; }
  // No clean-up of its own: the system must let go of the lock.
  void end() {
    // Lets the destructor follow an explicit end(). TerminateProcess returns before the process is
    // gone, hence the wait before the handle is closed.
    if (!started_) return;
    ::TerminateProcess(process_.hProcess, 1);
    ::WaitForSingleObject(process_.hProcess, INFINITE);
    ::CloseHandle(process_.hProcess);
    started_ = false;
  }

 private:
  PROCESS_INFORMATION process_{};
  bool started_ = false;
};

bool appears(const fs::path& p, std::chrono::seconds within) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  while (!fs::exists(p)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

TEST(FolderLockWin32Test, AnotherProcessIsRefusedUntilTheHolderEnds) {
  TempFolder tmp;
  ChildProcess child(tmp.path());
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(appears(tmp.path() / "held", 30s)) << "the child did not take the lock";
  const FolderLock refused(tmp.path());
  EXPECT_EQ(refused.state(), State::Busy);
  EXPECT_EQ(refused.error().code, make_error_code(FileErrc::heldByAnother));
  child.end();
  // Windows may free a dead process's locks a little after its end, so this try is given time. The
  // lock it gets is a temporary, gone by the next statement.
  EXPECT_EQ(FolderLock(tmp.path(), 10s).state(), State::Held);

  // And the other way round: this process holding, a child is refused.
  const FolderLock mine(tmp.path());
  ASSERT_TRUE(mine.held());
  // The first child's answer is still there and would fail the last check below.
  fs::remove(tmp.path() / "held");
  ChildProcess refusedChild(tmp.path());
  ASSERT_TRUE(refusedChild.started());
  // Waiting for "refused" comes first: once it is there the child has decided, and a missing
  // "held" means something.
  EXPECT_TRUE(appears(tmp.path() / "refused", 30s));
  EXPECT_FALSE(fs::exists(tmp.path() / "held"));
}

}  // namespace
}  // namespace nuvelo
