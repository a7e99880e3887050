#pragma once
// The campaign goal of 記録の推移, kept in NUVELO.INI: what its form shows,
// and its 設定 and 解除. A failed write shows "目標の保存ｴﾗｰ".

#include <string>
#include <string_view>

#include "diary/diary.h"
#include "progress/goal.h"

namespace nuvelo {

inline constexpr char32_t kGoalWriteFailure[] = U"目標の保存ｴﾗｰ";

// The kept goal as the form shows it; empty texts when there is none, or one
// that fails the checks.
GoalTexts keptGoalTexts(const Diary& diary);

// 設定: the form's checks in order, the first fault shown as a warning; a goal
// that passes them is kept. False when a check refused the texts, or the
// diary is read-only (the form keeps them as typed); true once the kept goal
// is what the form should show.
bool setGoal(Diary& diary, std::u32string_view target, std::u32string_view from, std::u32string_view until);

// 解除: the keys stay, with empty values.
void clearGoal(Diary& diary);

}  // namespace nuvelo
