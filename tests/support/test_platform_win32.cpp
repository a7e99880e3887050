#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// windows.h first: the shell headers need its types.
#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include <iterator>
#include <thread>

#include "support/test_platform.h"

namespace nuvelo::testing {

bool permissionBitsApply() { return false; }

bool withFileSizeLimit(std::uintmax_t, const std::function<void()>&) { return false; }

std::filesystem::path documentsFolderWithHome(const std::filesystem::path&) {
  PWSTR path = nullptr;
  std::filesystem::path folder;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &path))) folder = path;
  ::CoTaskMemFree(path);
  return folder;
}

namespace {

std::wstring wide(const char* ascii) { return std::wstring(ascii, ascii + std::char_traits<char>::length(ascii)); }

}  // namespace

// The variable is set in this process for CreateProcessW to pass on, and
// taken back at once.
TestProgramChild::TestProgramChild(const std::string& filter, const char* variable,
                                   const std::filesystem::path& value) {
  wchar_t self[MAX_PATH * 4];
  const DWORD n = ::GetModuleFileNameW(nullptr, self, static_cast<DWORD>(std::size(self)));
  if (n == 0 || n >= std::size(self)) return;
  std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --gtest_filter=" + wide(filter.c_str());
  const std::wstring name = wide(variable);
  ::SetEnvironmentVariableW(name.c_str(), value.c_str());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  started_ = ::CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                              &startup, &process) != 0;
  ::SetEnvironmentVariableW(name.c_str(), nullptr);
  if (!started_) return;
  ::CloseHandle(process.hThread);
  process_ = reinterpret_cast<std::intptr_t>(process.hProcess);
}

void TestProgramChild::end() {
  if (!started_) return;
  const auto process = reinterpret_cast<HANDLE>(process_);
  ::TerminateProcess(process, 1);
  ::WaitForSingleObject(process, INFINITE);
  ::CloseHandle(process);
  started_ = false;
}

std::optional<std::filesystem::path> environmentPath(const char* variable) {
  const std::wstring name = wide(variable);
  wchar_t value[MAX_PATH * 4];
  const DWORD n = ::GetEnvironmentVariableW(name.c_str(), value, static_cast<DWORD>(std::size(value)));
  if (n == 0 || n >= std::size(value)) return std::nullopt;
  return std::filesystem::path(value);
}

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
