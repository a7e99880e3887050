#pragma once
// What every command of nuvelo-ledger shares: exit statuses, how texts and
// files are named in messages, and the listing of a folder's year files.

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nuvelo::ledger_tool {

namespace fs = std::filesystem;

inline constexpr int kExitOk = 0;
inline constexpr int kExitFound = 1;  // findings, refused lines, unreadable files
inline constexpr int kExitUsage = 2;
inline constexpr int kExitBusy = 3;  // the folder lock is another's (import)

inline constexpr char kProgram[] = "nuvelo-ledger";

std::string str(std::size_t n);
// "01".."12" and the like.
std::string twoDigits(int n);

// A field's text for a message: quoted, with control characters made visible.
std::string shown(std::u32string_view text);

// A path given as UTF-8 text. A plain std::string would be read in the
// Windows code page there, and a Japanese folder name lost.
fs::path pathOfArgument(std::string_view utf8);

bool isDirectory(const fs::path& p);
bool pathExists(const fs::path& p);

// The one way a command ends on a folder that is not there: the message on
// `err`, and true so the caller returns kExitFound.
bool reportMissingFolder(const fs::path& folder, std::ostream& err);

// RIZUMU of the folder's NUVELO.INI, as the diary counts repetitions at it.
// Without the file the rate is 0, said on `err`; a file that cannot be read
// is said on `err` and gives nothing, and the command ends with kExitFound.
std::optional<double> rateOfFolder(const fs::path& folder, std::ostream& err);

// The end of a command that could not read `what` (a path and why): said on `err`; kExitFound.
int cannotRead(std::ostream& err, const std::string& what);
// The end of a command that writes its whole result at once: `text` on `out`,
// flushed; a stream that fails is said on `err`. kExitOk or kExitFound.
int writeResult(std::ostream& out, const std::string& text, std::ostream& err);

// "REDOZAV/1998.pelrin", as messages name a year file.
std::string ledgerDisplayName(std::string_view fileName);

struct LedgerFile {
  std::string name;  // "1998.pelrin"
  fs::path path;
};

// Every *.pelrin directly under REDOZAV, in name order. False when the folder
// exists but cannot be listed.
bool listLedgerFiles(const fs::path& folder, std::vector<LedgerFile>& files);

}  // namespace nuvelo::ledger_tool
