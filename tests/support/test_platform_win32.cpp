#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <thread>

#include "support/test_platform.h"

namespace nuvelo::testing {

bool permissionBitsApply() { return false; }

bool withFileSizeLimit(std::uintmax_t, const std::function<void()>&) { return false; }

DoorCaller::DoorCaller(const std::filesystem::path& address) {
  // Every instance may be taken for a moment: the door makes the next one.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    const HANDLE h =
        ::CreateFileW(address.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      handle_ = reinterpret_cast<std::intptr_t>(h);
      return;
    }
    if (::GetLastError() != ERROR_PIPE_BUSY || std::chrono::steady_clock::now() >= deadline) return;
    ::WaitNamedPipeW(address.c_str(), 50);
  }
}

DoorCaller::~DoorCaller() {
  if (connected()) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool DoorCaller::send(char byte) {
  DWORD n = 0;
  return connected() && ::WriteFile(reinterpret_cast<HANDLE>(handle_), &byte, 1, &n, nullptr) && n == 1;
}

bool DoorCaller::hungUpWithin(std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (connected()) {
    DWORD available = 0;
    const auto h = reinterpret_cast<HANDLE>(handle_);
    if (!::PeekNamedPipe(h, nullptr, 0, nullptr, &available, nullptr)) return true;
    if (available > 0) {
      char buf[16];
      DWORD n = 0;
      if (!::ReadFile(h, buf, sizeof buf, &n, nullptr)) return true;
      continue;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace nuvelo::testing
