#pragma once
// What a test needs from the system it runs on and that differs between
// systems; one implementation a system (test_platform_*.cpp).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>

namespace nuvelo::testing {

// Whether taking the write or read bits off a file or folder stops this
// process: not for root, and not on Windows, where those bits are no access
// control (a folder's read-only flag does not stop new files in it).
bool permissionBitsApply();

// Runs `body` while writes past `bytes` into any one file fail, as on a disk
// that fills up. False, without running `body`, where there is no such limit.
bool withFileSizeLimit(std::uintmax_t bytes, const std::function<void()>& body);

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
