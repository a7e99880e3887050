#pragma once
// The campaign goal as NUVELO.INI keeps it in [GOAL]: read and checked, or
// written, through that section's reader and writer; only into a settings
// file that exists.

#include <filesystem>

#include "progress/goal.h"

namespace nuvelo {

// readGoal over the kept texts: no goal when they are blank or fail the checks.
GoalReading readKeptGoal(const std::filesystem::path& folder);

// False when nothing was written (no settings file, or the write failed).
bool writeGoal(const std::filesystem::path& folder, const Goal& goal);
// Clearing keeps the keys, with empty values.
bool clearGoal(const std::filesystem::path& folder);

}  // namespace nuvelo
