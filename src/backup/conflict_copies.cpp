/*
 * Recognises the conflicting copies of sync tools by file name alone, without opening a file.
 * findConflictCopies walks the data folder and the ledger folder, and conflictCopyOfName works out
 * which original a name could belong to. conflictCopyTool then takes that original's stem and
 * extension off the name, and toolOfMiddle judges the text left between them.
 */
#include "backup/conflict_copies.h"

#include <algorithm>

#include "backup/generation.h"
#include "ledger/ledger_file.h"
#include "ledger/settings_file.h"

namespace nuvelo {
namespace fs = std::filesystem;

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }
bool letterOrDigit(char c) { return digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

bool startsWith(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }

bool containsLetters(std::string_view s, std::string_view part) {
  for (std::size_t i = 0; i + part.size() <= s.size(); ++i)
    if (sameLetters(s.substr(i, part.size()), part)) return true;
  return false;
}

// Digits, a separator, digits, in the exact counts: "20261220-101010", "2026-12-20".
bool shaped(std::string_view s, std::string_view shape) {
  if (s.size() != shape.size()) return false;
  // A '9' in the shape stands for any digit; every other character must match itself.
  for (std::size_t i = 0; i < s.size(); ++i)
    if (shape[i] == '9' ? !digit(s[i]) : s[i] != shape[i]) return false;
  return true;
}

// What sits between the original's stem and its extension.
std::optional<SyncTool> toolOfMiddle(std::string_view middle) {
  constexpr std::string_view kSyncthing = ".sync-conflict-";
  if (startsWith(middle, kSyncthing)) {
    // For ".sync-conflict-20261220-101010-ABCDEFG" the first 15 characters of the rest are the
    // stamp, the hyphen is at index 15, and at least one letter or digit must follow it.
    const std::string_view rest = middle.substr(kSyncthing.size());
    // The device's short ID came later; older copies end at the time.
    if (shaped(rest.substr(0, 15), "99999999-999999") &&
        (rest.size() == 15 ||
         (rest[15] == '-' && rest.size() > 16 && std::all_of(rest.begin() + 16, rest.end(), letterOrDigit))))
      return SyncTool::Syncthing;
    return std::nullopt;
  }
  if (startsWith(middle, "_conflict-") && shaped(middle.substr(10), "99999999-999999")) return SyncTool::OwnCloud;
  // The mark is 9 characters long, so the limit of 12 allows up to three digits after it, as in
  // ".Conflict12".
  if (middle == ".Conflict" ||
      (startsWith(middle, ".Conflict") && middle.size() <= 12 && std::all_of(middle.begin() + 9, middle.end(), digit)))
    return SyncTool::Resilio;
  if (startsWith(middle, " (") && middle.back() == ')') {
    // The opening " (" and the closing ")" are three separate characters, so the subtraction
    // cannot go below zero; " ()" gives an empty inner text.
    const std::string_view inner = middle.substr(2, middle.size() - 3);
    if (!inner.empty() && inner.size() <= 4 && std::all_of(inner.begin(), inner.end(), digit))
      return SyncTool::GoogleDrive;
    // The words follow the computer's language: "conflicted copy", "競合コピー".
    if (!containsLetters(inner, "conflict") && inner.find("競合") == std::string_view::npos) return std::nullopt;
    // A date and a time at the end fill exactly 17 characters: "conflicted copy 2026-12-20 101010"
    // is stamped, while "conflicted copy 2026-12-20" has no time and counts as Dropbox.
    const bool stamped = inner.size() >= 17 && shaped(inner.substr(inner.size() - 17), "9999-99-99 999999");
    return stamped ? SyncTool::Nextcloud : SyncTool::Dropbox;
  }
  // The loosest rule: a hyphen and then letters, digits or hyphens, so "1998-old.pelrin" is also
  // taken for a OneDrive copy.
  if (middle.size() >= 2 && middle.size() <= 64 && middle[0] == '-' && letterOrDigit(middle[1]) &&
      std::all_of(middle.begin() + 1, middle.end(), [](char c) { return letterOrDigit(c) || c == '-'; }))
    return SyncTool::OneDrive;
  return std::nullopt;
}

}  // namespace

const char* syncToolName(SyncTool tool) {
  switch (tool) {
    case SyncTool::Syncthing:
      return "Syncthing";
    case SyncTool::Dropbox:
      return "Dropbox";
    case SyncTool::Nextcloud:
      return "Nextcloud / ownCloud";
    case SyncTool::OwnCloud:
      return "ownCloud";
    case SyncTool::OneDrive:
      return "OneDrive";
    case SyncTool::GoogleDrive:
      return "Google Drive";
    case SyncTool::Resilio:
      return "Resilio Sync";
  }
  return "";
}

std::optional<SyncTool> conflictCopyTool(std::string_view name, std::string_view original) {
  const std::size_t dot = original.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view stem = original.substr(0, dot), extension = original.substr(dot);
  // Resilio may also put its mark after the whole name.
  if (sameLetters(name, std::string(original) + ".Conflict")) return SyncTool::Resilio;
  // A name longer than the original keeps stem and extension from overlapping and leaves at least
  // one character between them. "1998-PC.pelrin" has 14 characters against 11, and its middle is
  // "-PC".
  if (name.size() <= original.size() || !sameLetters(name.substr(0, stem.size()), stem) ||
      !sameLetters(name.substr(name.size() - extension.size()), extension))
    return std::nullopt;
  return toolOfMiddle(name.substr(stem.size(), name.size() - stem.size() - extension.size()));
}

std::optional<ConflictName> conflictCopyOfName(std::string_view name) {
  if (const auto tool = conflictCopyTool(name, kSettingsFileName)) return ConflictName{kSettingsFileName, *tool};
  // The length test must come first, since the digit test reads four characters.
  if (name.size() < 4 || !std::all_of(name.begin(), name.begin() + 4, digit)) return std::nullopt;
  const std::string original = std::string(name.substr(0, 4)) + kLedgerExtension;
  if (const auto tool = conflictCopyTool(name, original)) return ConflictName{original, *tool};
  return std::nullopt;
}

std::vector<ConflictCopy> findConflictCopies(const fs::path& dataFolder) {
  std::vector<ConflictCopy> out;
  const auto scan = [&out](const fs::path& folder, const std::string& shownFolder, bool years) {
    std::error_code ec;
    // An error, such as a missing folder, ends the walk quietly and keeps what was found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      // A separate error code, so that one entry whose status cannot be read is skipped without
      // ending the walk.
      std::error_code fileError;
      if (!fs::is_regular_file(it->path(), fileError)) continue;
      const std::string name = utf8Of(it->path().filename());
      const std::optional<ConflictName> copy = conflictCopyOfName(name);
      // Each folder accepts only its own sort: with years false a year copy is skipped, with years
      // true a settings copy is.
      if (!copy || (copy->original == kSettingsFileName) == years) continue;
      std::optional<int> year;
      // conflictCopyOfName has already checked these four characters to be digits, so stoi cannot
      // throw.
      if (years) year = std::stoi(copy->original.substr(0, 4));
      out.push_back({it->path(), shownFolder + name, shownFolder + copy->original, year, copy->tool});
    }
  };
  scan(dataFolder, "", false);
  scan(ledgerFolder(dataFolder), std::string(kLedgerFolder) + "/", true);
  // Directory order is unspecified, so the list is sorted to come out the same each time.
  std::sort(out.begin(), out.end(), [](const ConflictCopy& a, const ConflictCopy& b) { return a.shown < b.shown; });
  return out;
}

}  // namespace nuvelo
