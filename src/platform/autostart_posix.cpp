// The freedesktop autostart entry.
#include <cstdlib>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/autostart.h"

namespace nuvelo {
namespace fs = std::filesystem;

fs::path autostartFolder() {
  // XDG_CONFIG_HOME counts only as an absolute path; else ~/.config.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config && fs::path(config).is_absolute()) return fs::path(config) / "autostart";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".config" / "autostart";
  return {};
}

fs::path autostartFile(const fs::path& folder) { return folder / "org.example.nuvelo.desktop"; }

bool writeAutostart(const AutostartEntry& entry, const fs::path& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return false;
  return replaceFileAtomically(autostartFile(folder), autostartDesktopEntry(entry));
}

}  // namespace nuvelo
