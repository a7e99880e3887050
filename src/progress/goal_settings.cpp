#include "progress/goal_settings.h"

#include "ledger/settings_file.h"

namespace nuvelo {

GoalTexts readGoalTexts(const std::filesystem::path& folder) {
  const auto values = readSettingsIn(folder, kGoalSection, {"TARGET", "FROM", "UNTIL"});
  return {values[0], values[1], values[2]};
}

GoalReading readKeptGoal(const std::filesystem::path& folder) {
  const GoalTexts kept = readGoalTexts(folder);
  return readGoal(kept.target, kept.from, kept.until);
}

bool writeGoal(const std::filesystem::path& folder, const Goal& goal) {
  const GoalTexts t = goalTexts(goal);
  return writeSettingsIn(folder, kGoalSection, {{"TARGET", t.target}, {"FROM", t.from}, {"UNTIL", t.until}});
}

bool clearGoal(const std::filesystem::path& folder) {
  return writeSettingsIn(folder, kGoalSection, {{"TARGET", U""}, {"FROM", U""}, {"UNTIL", U""}});
}

}  // namespace nuvelo
