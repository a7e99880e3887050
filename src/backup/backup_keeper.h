#pragma once
// What keeps the generations of one running program (the diary, or one run of
// nuvelo-ledger): the automatic generation before the first write of each
// local day, the clock it is named by, and the folder lock restores need.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backup/generation.h"
#include "backup/local_time.h"

namespace nuvelo {

class FolderLock;

// What one attempt did: the generations made, and why a folder got none.
struct BackupAttempt {
  std::vector<GenerationFile> made;
  std::vector<std::string> failures;  // one line each, for standard error
  bool warn = false;                  // the day's first failure: the one the user is told of
};

// A generation of `kind` from the data folder's files as they are, into each
// of `targets`; a target that fails does not stop the others. Nothing is made
// when the folder holds none of the diary's files yet.
BackupAttempt backUpInto(const std::filesystem::path& dataFolder, const std::vector<std::filesystem::path>& targets,
                         GenerationKind kind, const LocalTime& time);

class BackupKeeper {
 public:
  // Off until switched on: a diary or a tool that never switches it on writes
  // nothing besides its own files.
  bool automatic = false;
  std::function<LocalTime()> now = localNow;
  // The folder lock this program holds while it runs; null when it holds none.
  const FolderLock* lock = nullptr;

  // Automatic generations from now on, restores under `programLock`; clears
  // what killed generation writes left in the backup folder of a held lock.
  void switchOn(const FolderLock* programLock);

  // Before a write into the data folder: on the first write of a local day, an
  // automatic generation into every backup target that has none of that day
  // yet. Never throws. A target is tried once a day, so a missing disk costs
  // one attempt, and `warn` is set for the day's first failure only.
  BackupAttempt beforeWrite(const std::filesystem::path& dataFolder);

 private:
  std::map<std::filesystem::path, Date> tried_;
  std::optional<Date> warned_;
};

}  // namespace nuvelo
