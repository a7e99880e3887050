#pragma once
// The campaign goal as NUVELO.INI keeps it: section [GOAL], keys TARGET, FROM
// and UNTIL, dates YYYY/MM/DD. Written through the one settings writer, only
// into a settings file that exists; the [PERN] lines keep their bytes.

#include <filesystem>

#include "progress/goal.h"

namespace nuvelo {

inline constexpr char kGoalSection[] = "GOAL";

// The three texts as kept; all empty when the file, the section or a key is missing.
GoalTexts readGoalTexts(const std::filesystem::path& folder);

// readGoal over the kept texts: no goal when they are blank or fail the checks.
GoalReading readKeptGoal(const std::filesystem::path& folder);

// False when nothing was written (no settings file, or the write failed).
bool writeGoal(const std::filesystem::path& folder, const Goal& goal);
// Clearing keeps the keys, with empty values.
bool clearGoal(const std::filesystem::path& folder);

}  // namespace nuvelo
