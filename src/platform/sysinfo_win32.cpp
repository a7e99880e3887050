// ｼｽﾃﾑ情報 on Windows: the MSINFO tool named in the registry, read only.
#ifdef _WIN32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <array>
#include <string>

#include "platform/sysinfo.h"

namespace nuvelo {

std::optional<std::wstring> registryValue(RegistryRoot root, const std::wstring& key, const std::wstring& value) {
  HKEY opened = nullptr;
  const HKEY base = root == RegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  if (::RegOpenKeyExW(base, key.c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) return std::nullopt;
  std::array<BYTE, 2048> buffer{};
  DWORD size = static_cast<DWORD>(buffer.size());
  DWORD type = 0;
  const LSTATUS status = ::RegQueryValueExW(opened, value.c_str(), nullptr, &type, buffer.data(), &size);
  ::RegCloseKey(opened);
  if (status != ERROR_SUCCESS) return std::nullopt;
  size = std::min<DWORD>(size, static_cast<DWORD>(buffer.size()));
  if (type == REG_SZ) {
    // The stored text need not end in a zero; never read past what was returned.
    std::wstring text(reinterpret_cast<const wchar_t*>(buffer.data()), size / sizeof(wchar_t));
    if (const auto end = text.find(L'\0'); end != std::wstring::npos) text.resize(end);
    return text;
  }
  if (type == REG_DWORD) {
    std::size_t length = 0;
    while (length < size && buffer[length] != 0) ++length;
    const std::string shown = registryDwordText(std::string(reinterpret_cast<const char*>(buffer.data()), length));
    return std::wstring(shown.begin(), shown.end());  // "&h" and hex digits only
  }
  return std::wstring();
}

std::optional<std::filesystem::path> findSysInfoTool(const SysInfoRegistry& registry) {
  if (const auto path = registry.read(L"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", L"PATH"))
    return std::filesystem::path(*path);
  if (const auto folder = registry.read(L"SOFTWARE\\Microsoft\\Shared Tools Location", L"MSINFO")) {
    std::filesystem::path program = *folder + L"\\" + std::wstring(L"MSINFO32.EXE");
    if (registry.isFile(program)) return program;
  }
  return std::nullopt;
}

bool startDetached(const std::filesystem::path& program) {
  // By its own path, no command interpreter; a normal window that takes the focus.
  if (program.empty()) return false;
  std::wstring commandLine = L"\"" + program.wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
    return false;
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return true;
}

SysInfoSystem hostSysInfoSystem() {
  SysInfoRegistry registry;
  registry.read = [](const std::wstring& key, const std::wstring& value) {
    return registryValue(RegistryRoot::LocalMachine, key, value);
  };
  registry.isFile = [](const std::filesystem::path& file) {
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  };
  SysInfoSystem s;
  s.find = [registry](const std::string&) { return findSysInfoTool(registry); };
  s.start = [](const std::filesystem::path& program) { return startDetached(program); };
  return s;
}

}  // namespace nuvelo

#endif
