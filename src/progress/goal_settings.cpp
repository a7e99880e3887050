#include "progress/goal_settings.h"

namespace nuvelo {

GoalReading readKeptGoal(const std::filesystem::path& folder) {
  const GoalTexts kept = readSettings(folder).goal;
  return readGoal(kept.target, kept.from, kept.until);
}

bool writeGoal(const std::filesystem::path& folder, const Goal& goal) {
  return writeGoalTexts(folder, goalTexts(goal));
}

bool clearGoal(const std::filesystem::path& folder) { return writeGoalTexts(folder, GoalTexts{}); }

}  // namespace nuvelo
