/*
 * Copies the data folder's files into the backup targets and remembers, per target and local day,
 * which automatic copies are settled. beforeWrite reads the clock, drops the settled targets and
 * hands the rest to backUpInto, which takes one snapshot and writes that same snapshot to each of
 * them. Errors come back as text in the BackupAttempt, so the write that follows can go ahead.
 */
#include "backup/backup_keeper.h"

#include <exception>

#include "backup/retention.h"
#include "platform/atomic_file.h"
#include "platform/folder_lock.h"
#include "report/failure.h"

namespace nuvelo {
namespace fs = std::filesystem;

namespace {

bool hasAutomaticOf(const fs::path& folder, const Date& day) {
  for (const GenerationFile& g : listGenerations(folder))
    if (g.name.kind == GenerationKind::Automatic && g.name.time.date == day) return true;
  return false;
}

std::string failureLine(const fs::path& folder, const std::string& why) {
  return "no backup generation in " + utf8Of(folder) + ": " + why;
}

}  // namespace

BackupAttempt backUpInto(const fs::path& dataFolder, const std::vector<fs::path>& targets, GenerationKind kind,
                         const LocalTime& time) {
  BackupAttempt attempt;
  Snapshot snapshot;
  try {
    snapshot = takeSnapshot(dataFolder);
  } catch (const std::exception& e) {
    for (const fs::path& t : targets) attempt.failures.push_back(failureLine(t, e.what()));
    return attempt;
  }
  // Both lists stay empty here, which is how beforeWrite knows not to mark the targets as tried.
  if (snapshot.empty()) return attempt;
  for (const fs::path& target : targets) {
    try {
      attempt.made.push_back(writeGeneration(target, snapshot, kind, time));
      // Pruning comes after the write, so a target whose write throws loses none of its older
      // generations.
      if (kind == GenerationKind::Automatic) pruneGenerations(target);
    } catch (const std::exception& e) {
      attempt.failures.push_back(failureLine(target, e.what()));
    }
  }
  return attempt;
}

void BackupKeeper::switchOn(const FolderLock* programLock) {
  automatic = true;
  lock = programLock;
  if (lock && lock->held()) removeStaleGenerationWrites(*lock, lock->folder());
}

BackupAttempt BackupKeeper::beforeWrite(const fs::path& dataFolder) {
  BackupAttempt attempt;
  if (!automatic) return attempt;
  std::optional<Date> day;
  try {
    // One clock reading serves both the check and the new names, so midnight passing in between
    // cannot split them over two days.
    const LocalTime time = now();
    day = time.date;
    std::vector<fs::path> due;
    for (const fs::path& target : backupTargets(dataFolder)) {
      const auto tried = tried_.find(target);
      if (tried != tried_.end() && tried->second == time.date) continue;
      if (hasAutomaticOf(target, time.date))
        tried_[target] = time.date;
      else
        due.push_back(target);
    }
    if (due.empty()) return attempt;
    attempt = backUpInto(dataFolder, due, GenerationKind::Automatic, time);
    // A folder with nothing to copy yet is tried again at the next write.
    if (!attempt.made.empty() || !attempt.failures.empty())
      for (const fs::path& target : due) tried_[target] = time.date;
  } catch (const std::exception& e) {
    attempt.failures.push_back(std::string("no backup generation: ") + e.what());
  }
  // Later failures of the same day are still listed but leave warn false. When the clock itself
  // threw there is no day to compare, and the warning is given each time.
  if (!attempt.failures.empty() && (!day || warned_ != day)) {
    attempt.warn = true;
    warned_ = day;
  }
  return attempt;
}

}  // namespace nuvelo
