#include "platform/autostart.h"

#include <system_error>

namespace nuvelo {
namespace fs = std::filesystem;

namespace {

std::string utf8(const fs::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

// A value of the string type: backslash and the control characters escaped.
std::string escapedValue(const std::string& s) {
  std::string out;
  for (const char c : s) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// One argument of Exec, always quoted: inside the quotes ", `, $ and \ take a
// backslash, and % is doubled, since Exec would read it as a field code.
std::string execArgument(const std::string& s) {
  std::string quoted = "\"";
  for (const char c : s) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  return escapedValue(quoted + "\"");
}

}  // namespace

std::string autostartDesktopEntry(const AutostartEntry& entry) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Nuvelo\n"
         "Name[ja]=Nuvelo 唱題日記\n"
         "Comment=Opens the chanting diary at login\n"
         "Comment[ja]=ログイン時に唱題日記を開きます\n"
         "Exec=" +
         execArgument(utf8(entry.program)) +
         "\n"
         "Path=" +
         escapedValue(utf8(entry.folder)) +
         "\n"
         "Icon=org.example.nuvelo\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

bool autostartEnabled(const fs::path& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  return fs::is_regular_file(autostartFile(folder), ec);
}

bool removeAutostart(const fs::path& folder) {
  if (folder.empty()) return true;
  std::error_code ec;
  fs::remove(autostartFile(folder), ec);
  return !autostartEnabled(folder);
}

}  // namespace nuvelo
