#pragma once
// What the backup commands of nuvelo-ledger (backup, backups, restore, merge)
// and import share: the folder lock a writing command holds, and how an
// automatic generation's failure is told.

#include <filesystem>
#include <iosfwd>
#include <optional>

#include "backup/backup_keeper.h"
#include "platform/folder_lock.h"

namespace nuvelo::ledger_tool {

// The folder lock of a command that writes, taken at once; while another
// holds it, the message and kExitBusy; when none can be had, the message and kExitFound.
struct FolderClaim {
  FolderLock lock;
  std::optional<int> refusal;
};
FolderClaim claimFolder(const std::filesystem::path& folder, std::ostream& err);
// Under a held lock: what killed writers left in the folder, REDOZAV and the backup folder.
void clearStaleFiles(const FolderLock& lock, const std::filesystem::path& folder);

// The reasons on `err`, and the warning once when the attempt says so. The write goes on either way.
void reportBackupAttempt(const BackupAttempt& attempt, std::ostream& err);

}  // namespace nuvelo::ledger_tool
