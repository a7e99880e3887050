#pragma once
// What a Windows shortcut (.lnk) starts, read back through the shell's own
// IShellLink, as the login and Explorer read it: the program and the folder
// it starts in.
#ifdef _WIN32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// windows.h first: the shell headers need its types.
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <filesystem>
#include <optional>

namespace nuvelo::testing {

struct ShortcutTarget {
  std::filesystem::path program;
  std::filesystem::path folder;
};

inline std::optional<ShortcutTarget> readShortcut(const std::filesystem::path& file) {
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  std::optional<ShortcutTarget> found;
  IShellLinkW* link = nullptr;
  IPersistFile* persist = nullptr;
  wchar_t program[MAX_PATH * 4] = {};
  wchar_t folder[MAX_PATH * 4] = {};
  if (SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link))) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist))) &&
      SUCCEEDED(persist->Load(file.c_str(), STGM_READ)) &&
      SUCCEEDED(link->GetPath(program, MAX_PATH * 4, nullptr, SLGP_RAWPATH)) &&
      SUCCEEDED(link->GetWorkingDirectory(folder, MAX_PATH * 4)))
    found = ShortcutTarget{program, folder};
  if (persist) persist->Release();
  if (link) link->Release();
  if (SUCCEEDED(com)) ::CoUninitialize();
  return found;
}

}  // namespace nuvelo::testing

#endif
