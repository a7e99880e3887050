#pragma once
// Copies a sync tool leaves beside a file that changed on two computers before
// they met: "1998.sync-conflict-20261220-101010-ABCDEFG.pelrin" (Syncthing),
// "1998 (PC's conflicted copy 2026-12-20).pelrin" (Dropbox),
// "1998 (conflicted copy 2026-12-20 101010).pelrin" (Nextcloud, ownCloud),
// "1998_conflict-20261220-101010.pelrin" (older ownCloud),
// "1998-HOSTNAME.pelrin" (OneDrive), "1998 (1).pelrin" (Google Drive),
// "1998.Conflict.pelrin" (Resilio). The diary reads none of them.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nuvelo {

enum class SyncTool { Syncthing, Dropbox, Nextcloud, OwnCloud, OneDrive, GoogleDrive, Resilio };
const char* syncToolName(SyncTool tool);

// Whether `name` (a file name) is a conflicting copy of `original` ("1998.pelrin",
// "NUVELO.INI"), and whose. Letters of the original compare without case.
std::optional<SyncTool> conflictCopyTool(std::string_view name, std::string_view original);

struct ConflictCopy {
  std::filesystem::path path;
  std::string shown;     // "REDOZAV/1998.sync-conflict-....pelrin", as messages name it
  std::string original;  // "REDOZAV/1998.pelrin", "NUVELO.INI"
  std::optional<int> year;
  SyncTool tool = SyncTool::Syncthing;
};

// What a file name is a conflicting copy of: "1998.pelrin" (any four-digit
// year) or "NUVELO.INI", and whose copy it is.
struct ConflictName {
  std::string original;
  SyncTool tool = SyncTool::Syncthing;
};
std::optional<ConflictName> conflictCopyOfName(std::string_view name);

// Every conflicting copy of a year file in REDOZAV and of NUVELO.INI beside
// it, in the order of their names as shown.
std::vector<ConflictCopy> findConflictCopies(const std::filesystem::path& dataFolder);

}  // namespace nuvelo
