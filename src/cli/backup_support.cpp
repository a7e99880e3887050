/*
 * Takes the folder lock for a command that writes, and turns a failed lock or a failed automatic
 * backup into bilingual messages on the error stream. An empty `refusal` means that the lock is
 * held, which is the state clearStaleFiles relies on when it removes leftovers.
 */
#include "cli/backup_support.h"

#include <ostream>

#include "backup/generation.h"
#include "cli/tool_support.h"
#include "ledger/ledger_file.h"
#include "platform/atomic_file.h"

namespace nuvelo::ledger_tool {

FolderClaim claimFolder(const fs::path& folder, std::ostream& err) {
  FolderClaim claim{FolderLock(folder), std::nullopt};
  // Busy is told apart before the general test, so that it ends with its own status and its own
  // message.
  if (claim.lock.state() == FolderLock::State::Busy) {
    err << kProgram << ": この記帳フォルダは他のNuveloまたはnuvelo-ledgerで使用中です / the diary folder "
        << utf8Of(folder) << " is in use by Nuvelo or another nuvelo-ledger\n";
    claim.refusal = kExitBusy;
  } else if (!claim.lock.held()) {
    err << kProgram << ": 記帳フォルダをロックできません / cannot lock the diary folder: " << claim.lock.error().text()
        << '\n';
    claim.refusal = kExitFound;
  }
  return claim;
}

void clearStaleFiles(const FolderLock& lock, const fs::path& folder) {
  // What killed writers left is nobody's while this lock is held.
  removeStaleSaves(lock, folder);
  removeStaleGenerationWrites(lock, folder);
}

void reportBackupAttempt(const BackupAttempt& attempt, std::ostream& err) {
  // The reasons are printed even when `warn` is false.
  for (const std::string& reason : attempt.failures) err << kProgram << ": " << reason << '\n';
  if (attempt.warn)
    err << kProgram << ": バックアップを作れませんでした。書き込みはこのまま続けます / no backup generation could "
        << "be made; the files are written all the same\n";
}

}  // namespace nuvelo::ledger_tool
