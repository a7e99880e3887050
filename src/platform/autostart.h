#pragma once
// Opening the diary when the user logs in. On freedesktop systems an
// autostart entry, $XDG_CONFIG_HOME/autostart/org.example.nuvelo.desktop, that
// starts the running program in its data folder (the entry's Path); on
// Windows a shortcut (.lnk, made through IShellLink) in the user's Startup
// folder, with the data folder as its working folder. The diary takes no
// command line, so the folder it starts in is the folder it keeps.

#include <filesystem>
#include <string>

namespace nuvelo {

struct AutostartEntry {
  std::filesystem::path program;  // the diary's executable, absolute
  std::filesystem::path folder;   // the data folder it is to start in
};

// The folder the system starts entries from at login; empty when it cannot be
// known (no home, no Startup folder).
std::filesystem::path autostartFolder();
// The diary's entry in `folder`: org.example.nuvelo.desktop or Nuvelo.lnk.
std::filesystem::path autostartFile(const std::filesystem::path& folder);

bool autostartEnabled(const std::filesystem::path& folder);
// Writes the entry, replacing one that is there; creates the folder. False
// when it cannot be written.
bool writeAutostart(const AutostartEntry& entry, const std::filesystem::path& folder);
// Removes the entry; true when none is left.
bool removeAutostart(const std::filesystem::path& folder);

// The freedesktop entry's text for `entry`: the program quoted in Exec, the
// folder in Path, both escaped as desktop entries need.
std::string autostartDesktopEntry(const AutostartEntry& entry);

}  // namespace nuvelo
