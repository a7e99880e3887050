#include "cli/tool_support.h"

#include <algorithm>
#include <ostream>

#include "ledger/ledger_file.h"
#include "ledger/settings_file.h"
#include "platform/atomic_file.h"
#include "platform/file_error.h"
#include "progress/folder_progress.h"
#include "text/text.h"

namespace nuvelo::ledger_tool {

std::string str(std::size_t n) { return std::to_string(n); }

std::string twoDigits(int n) { return toUtf8(zeroPadded(n, 2)); }

std::string shown(std::u32string_view text) {
  std::string out = "\"";
  for (char32_t c : text) {
    if (c < 0x20 || c == 0x7F) {
      static constexpr char hex[] = "0123456789ABCDEF";
      out += "\\x";
      out += hex[(c >> 4) & 0xF];
      out += hex[c & 0xF];
    } else if (c == U'"') {
      out += "\\\"";
    } else {
      out += toUtf8(std::u32string_view(&c, 1));
    }
  }
  return out + "\"";
}

fs::path pathOfArgument(std::string_view utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

bool isDirectory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool pathExists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

bool reportMissingFolder(const fs::path& folder, std::ostream& err) {
  if (isDirectory(folder)) return false;
  err << kProgram << ": フォルダがありません / no such folder: " << pathText(folder) << '\n';
  return true;
}

std::optional<double> rateOfFolder(const fs::path& folder, std::ostream& err) {
  if (!pathExists(settingsPath(folder))) {
    err << kProgram << ": NUVELO.INI がないため遍数は 0 です / no NUVELO.INI, so repetitions are 0\n";
    return 0.0;
  }
  if (!readSettingsFile(folder)) {
    cannotRead(err, pathText(settingsPath(folder)));
    return std::nullopt;
  }
  return keptRate(folder);
}

int cannotRead(std::ostream& err, const std::string& what) {
  err << kProgram << ": 読み込めません / cannot read: " << what << '\n';
  return kExitFound;
}

int writeResult(std::ostream& out, const std::string& text, std::ostream& err) {
  out << text;
  out.flush();
  if (out) return kExitOk;
  err << kProgram << ": 書き出せません / cannot write the output\n";
  return kExitFound;
}

std::string ledgerDisplayName(std::string_view fileName) {
  return std::string(kLedgerFolder) + "/" + std::string(fileName);
}

bool listLedgerFiles(const fs::path& folder, std::vector<LedgerFile>& files) {
  const fs::path dir = ledgerFolder(folder);
  if (!pathExists(dir)) return true;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return false;
  for (const fs::directory_entry& e : it) {
    const std::string name = e.path().filename().string();
    if (e.path().extension() == kLedgerExtension) files.push_back({name, e.path()});
  }
  std::sort(files.begin(), files.end(), [](const LedgerFile& a, const LedgerFile& b) { return a.name < b.name; });
  return true;
}

}  // namespace nuvelo::ledger_tool
