#pragma once
// The progress figures of a data folder: its year files, its kept goal and a
// rate, as the window and the command line both ask for them.

#include <filesystem>
#include <optional>

#include "progress/progress.h"

namespace nuvelo {

// RIZUMU as the diary reads it at start-up: the value's first four
// characters, as a number (0 when missing or not a number).
double keptRate(const std::filesystem::path& folder);

// Every figure at `today`; `year` limits the lists. Throws LedgerReadError
// for a year file that is there but cannot be read.
ProgressFigures folderProgress(const std::filesystem::path& folder, double rate, Date today, std::optional<int> year);

}  // namespace nuvelo
