// A shortcut in the user's Startup folder, made through the shell's IShellLink.
#ifdef _WIN32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// windows.h first: the shell headers need its types.
#include <knownfolders.h>
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <system_error>

#include "platform/autostart.h"

namespace nuvelo {
namespace fs = std::filesystem;

namespace {

// COM for the calling thread, left as it was found: a thread that already has
// it (the Qt program's main thread) keeps its own.
class ComScope {
 public:
  ComScope() : hr_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComScope() {
    if (SUCCEEDED(hr_)) ::CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  // RPC_E_CHANGED_MODE: COM is there, in the other model, which serves as well.
  bool usable() const { return SUCCEEDED(hr_) || hr_ == RPC_E_CHANGED_MODE; }

 private:
  HRESULT hr_;
};

template <class T>
struct Released {
  T* p = nullptr;
  ~Released() {
    if (p) p->Release();
  }
};

}  // namespace

fs::path autostartFolder() {
  PWSTR path = nullptr;
  fs::path folder;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Startup, 0, nullptr, &path))) folder = fs::path(path);
  ::CoTaskMemFree(path);
  return folder;
}

fs::path autostartFile(const fs::path& folder) { return folder / "Nuvelo.lnk"; }

bool writeAutostart(const AutostartEntry& entry, const fs::path& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return false;
  const ComScope com;
  if (!com.usable()) return false;
  Released<IShellLinkW> link;
  if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link.p))))
    return false;
  if (FAILED(link.p->SetPath(entry.program.wstring().c_str())) ||
      FAILED(link.p->SetWorkingDirectory(entry.folder.wstring().c_str())) || FAILED(link.p->SetDescription(L"Nuvelo")))
    return false;
  Released<IPersistFile> file;
  if (FAILED(link.p->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file.p)))) return false;
  return SUCCEEDED(file.p->Save(autostartFile(folder).wstring().c_str(), TRUE));
}

}  // namespace nuvelo

#endif
