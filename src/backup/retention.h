#pragma once
// Which generations a backup folder keeps. Of the automatic ones: the first of
// each of the 14 latest days that have one, the first of each of the 12 latest
// months that have one, and the first of each year. Every generation of
// another kind (made by hand, before a restore or a merge) is kept for good.

#include <cstddef>
#include <filesystem>
#include <vector>

#include "backup/generation.h"

namespace nuvelo {

inline constexpr std::size_t kDailyKept = 14;
inline constexpr std::size_t kMonthlyKept = 12;

// The indices into `names` (in any order) that the rule lets go, ascending.
std::vector<std::size_t> generationsToDrop(const std::vector<GenerationName>& names);

// Removes from `folder` what the rule lets go. Returns how many went; one that
// cannot be removed stays, to go at the next pruning.
std::size_t pruneGenerations(const std::filesystem::path& folder);

}  // namespace nuvelo
