#pragma once
// Restoring a generation: NUVELO.INI and the year files it holds take its
// bytes again, and year files it does not hold go, as they were not there when
// it was made. Other entries (conflict copies kept for the record) stay in the
// archive. The current files become a generation first, so a restore can be undone.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "backup/generation.h"

namespace nuvelo {

class FolderLock;

enum class FileChange { Same, Replaced, Created, Removed };

struct RestoreStep {
  std::string file;  // "NUVELO.INI", "REDOZAV/1998.pelrin"
  FileChange change = FileChange::Same;
  bool operator==(const RestoreStep&) const = default;
};

// What restoring `generation` does to each of the diary's files, in name
// order. Throws Failure when the generation holds none of them, or a file of
// the folder cannot be read.
std::vector<RestoreStep> restoreSteps(const std::filesystem::path& dataFolder, const Snapshot& generation);

struct RestoreOutcome {
  GenerationFile before;  // the generation of what was, made first
  std::vector<RestoreStep> steps;
};

// Under the folder lock (std::logic_error without it): the generation made
// before a restore, in the backup folder, then every file that changes replaced
// crash-safely one by one, so a kill leaves each file whole, old or new.
// Throws Failure; until the generation of what was exists nothing is written.
RestoreOutcome restoreGeneration(const FolderLock& lock, const std::filesystem::path& dataFolder,
                                 const Snapshot& generation, const LocalTime& now);

// A generation given as listGenerations names it (looked for in the backup
// folder, then the second one) or by its path.
std::optional<std::filesystem::path> findGeneration(const std::filesystem::path& dataFolder, std::string_view utf8);

}  // namespace nuvelo
