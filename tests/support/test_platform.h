#pragma once
// What a test needs from the system it runs on and that differs between
// systems; one implementation a system (test_platform_*.cpp).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace nuvelo::testing {

// Whether taking the write or read bits off a file or folder stops this
// process: not for root, and not on Windows, where those bits are no access
// control (a folder's read-only flag does not stop new files in it).
bool permissionBitsApply();

// Runs `body` while writes past `bytes` into any one file fail, as on a disk
// that fills up. False, without running `body`, where there is no such limit.
bool withFileSizeLimit(std::uintmax_t bytes, const std::function<void()>& body);

// This test program started again to run only the tests `filter` names, with
// the environment variable `variable` set to `value`. It is killed by end() or
// when the object goes, without a chance to clean up after itself.
class TestProgramChild {
 public:
  TestProgramChild(const std::string& filter, const char* variable, const std::filesystem::path& value);
  ~TestProgramChild() { end(); }
  TestProgramChild(const TestProgramChild&) = delete;
  TestProgramChild& operator=(const TestProgramChild&) = delete;

  bool started() const { return started_; }
  // Kills the child and waits until it is gone.
  void end();

 private:
  std::intptr_t process_ = 0;  // a process id, or a process HANDLE
  bool started_ = false;
};

// The user's documents folder, with the home at `home` where the system lets
// a test move it: on POSIX systems it follows $HOME, which this sets (with no
// user-dirs file there, `home`/Documents); on Windows it is the profile's
// known folder, which no variable moves, and `home` is not used.
std::filesystem::path documentsFolderWithHome(const std::filesystem::path& home);

// The value of the environment variable `variable`, when it is set.
std::optional<std::filesystem::path> environmentPath(const char* variable);

// A bare connection to a local door's address that says only what it is
// told: a caller that misbehaves.
class DoorCaller {
 public:
  explicit DoorCaller(const std::filesystem::path& address);
  ~DoorCaller();
  DoorCaller(const DoorCaller&) = delete;
  DoorCaller& operator=(const DoorCaller&) = delete;

  bool connected() const { return handle_ != kNone; }
  bool send(char byte);
  // Whether the door hung up on this caller within `wait`.
  bool hungUpWithin(std::chrono::milliseconds wait);

 private:
  static constexpr std::intptr_t kNone = -1;
  std::intptr_t handle_ = kNone;  // a descriptor, or a Win32 HANDLE
};

}  // namespace nuvelo::testing
