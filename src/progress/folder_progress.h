#pragma once
// The progress figures of a data folder: its year files, its kept goal and a
// rate, as the window and the command line both ask for them.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "progress/progress.h"

namespace nuvelo {

// RIZUMU as the diary reads it at start-up: the value's first four
// characters, as a number (0 when missing or not a number).
double keptRate(const std::filesystem::path& folder);

struct FolderProgress {
  ProgressFigures figures;
  // The years whose file is there but cannot be read: counted as empty, and why.
  std::map<int, std::string> unreadableYears;
};

// Every figure at `today`; `year` limits the lists.
FolderProgress folderProgress(const std::filesystem::path& folder, double rate, Date today, std::optional<int> year);

}  // namespace nuvelo
