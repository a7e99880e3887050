#pragma once
// A campaign goal: a number of 遍 to reach from a start day, optionally by an
// end day. Kept as three texts (GoalTexts: target, from, until); this reads and checks them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calendar/civil_date.h"
#include "ledger/settings_file.h"

namespace nuvelo {

inline constexpr std::int64_t kGoalTargetMin = 1;
inline constexpr std::int64_t kGoalTargetMax = 999999999;

inline constexpr char32_t kGoalTargetRange[] = U"「目標遍数」に入力できる値は1～999999999です";
inline constexpr char32_t kGoalFromNotADate[] = U"「開始日」に正しい日付(YYYY/MM/DD)を入力してください";
inline constexpr char32_t kGoalUntilNotADate[] = U"「終了日」に正しい日付(YYYY/MM/DD)を入力してください";
inline constexpr char32_t kGoalUntilBeforeFrom[] = U"「終了日」は「開始日」以降の日付にしてください";
// What the view shows when there is no goal, or one that fails the checks.
inline constexpr char32_t kNoGoalText[] = U"目標未設定";

// "「開始日」に入力できる日付は1972/01/01～2099/12/31です" for the diary's years.
std::u32string goalFromOutOfRange();
std::u32string goalUntilOutOfRange();

struct Goal {
  std::int64_t target = 0;
  Date from;
  std::optional<Date> until;
  bool operator==(const Goal&) const = default;
};

// The form's checks in order, stopping at the first fault: target, start day,
// end day (may be empty), end not before start. Nothing when all pass.
std::optional<std::u32string> goalWarning(std::u32string_view target, std::u32string_view from,
                                          std::u32string_view until);

// The three kept texts. All blank: no goal and no warning. Otherwise either
// the goal, or (it fails the checks) no goal and the first warning.
struct GoalReading {
  std::optional<Goal> goal;
  std::optional<std::u32string> warning;
};
GoalReading readGoal(std::u32string_view target, std::u32string_view from, std::u32string_view until);

// The texts a goal is kept as: target in decimal, dates YYYY/MM/DD, no end day empty.
GoalTexts goalTexts(const Goal& goal);

}  // namespace nuvelo
