#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <iterator>

#include "support/test_platform.h"

namespace nuvelo::testing {

bool permissionBitsApply() { return false; }

bool withFileSizeLimit(std::uintmax_t, const std::function<void()>&) { return false; }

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

}  // namespace nuvelo::testing
