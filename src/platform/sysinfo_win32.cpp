// ｼｽﾃﾑ情報 on Windows: the MSINFO tool named in the registry, read only.
#ifdef _WIN32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <array>
#include <string>

#include "platform/sysinfo.h"

namespace nuvelo {

// One registry value as text; false (and an empty value) when the key or the
// value cannot be read. A type other than REG_SZ and REG_DWORD leaves `value`
// as the caller passed it.
bool GetKeyValue(HKEY root, const std::string& keyName, const std::string& valueName, std::string& value) {
  HKEY key = nullptr;
  if (::RegOpenKeyExA(root, keyName.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    value.clear();
    return false;
  }
  std::array<BYTE, 1024> buffer{};
  DWORD size = static_cast<DWORD>(buffer.size());
  DWORD type = 0;
  if (::RegQueryValueExA(key, valueName.c_str(), nullptr, &type, buffer.data(), &size) != ERROR_SUCCESS) {
    value.clear();
    ::RegCloseKey(key);
    return false;
  }
  // The stored text need not end in a zero byte; never read past what was returned.
  std::size_t length = 0;
  while (length < size && length < buffer.size() && buffer[length] != 0) ++length;
  const std::string text(reinterpret_cast<const char*>(buffer.data()), length);
  if (type == REG_SZ) {
    value = text;
  } else if (type == REG_DWORD) {
    value = registryDwordText(text);
  }
  ::RegCloseKey(key);
  return true;
}

namespace {

bool isFile(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The program by its own path, no command interpreter; a normal window that takes the focus.
bool startProgram(const std::string& path) {
  if (path.empty()) return false;
  std::string commandLine = "\"" + path + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
    return false;
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return true;
}

}  // namespace

void StartSysInfo(Messages& messages) {
  try {
    std::string path;
    if (GetKeyValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", path)) {
      if (startProgram(path)) return;
    } else if (GetKeyValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", path)) {
      const std::string program = path + "\\MSINFO32.EXE";
      if (isFile(program) && startProgram(program)) return;
    }
  } catch (...) {
  }
  messages.show(MessageKind::None, kSysInfoUnavailable);
}

}  // namespace nuvelo

#endif
