#include "diary/campaign_goal.h"

#include "diary/backups.h"
#include "platform/file_error.h"
#include "progress/goal_settings.h"
#include "report/failure.h"

namespace nuvelo {

GoalTexts keptGoalTexts(const Diary& diary) {
  const GoalReading read = readKeptGoal(diary.state.folder);
  return read.goal ? goalTexts(*read.goal) : GoalTexts{};
}

bool setGoal(Diary& diary, std::u32string_view target, std::u32string_view from, std::u32string_view until) {
  if (!mayWrite(diary)) return false;
  if (const auto warning = goalWarning(target, from, until)) {
    diary.messages.show(MessageKind::Warning, *warning);
    return false;
  }
  const GoalReading read = readGoal(target, from, until);
  guarded(diary.messages, kGoalWriteFailure, [&] {
    backupBeforeSave(diary);
    if (!writeGoal(diary.state.folder, *read.goal))
      throw Failure(pathText(settingsPath(diary.state.folder)) + ": the goal could not be written");
  });
  return true;
}

void clearGoal(Diary& diary) {
  if (!mayWrite(diary)) return;
  guarded(diary.messages, kGoalWriteFailure, [&] {
    backupBeforeSave(diary);
    if (!clearGoal(diary.state.folder))
      throw Failure(pathText(settingsPath(diary.state.folder)) + ": the goal could not be cleared");
  });
}

}  // namespace nuvelo
