#include "diary/day_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace nuvelo {
namespace {

// A page showing the lines of a month of `days` days, as the page build leaves it.
MonthPage pageOf(int days) {
  MonthPage page;
  for (int d = 1; d <= 31; ++d) page.day(d).visible = d <= days;
  return page;
}

struct Move {
  int days;
  int from;
  DayKey key;
  std::optional<int> to;
};

const char* keyName(DayKey k) {
  switch (k) {
    case DayKey::Up:
      return "Up";
    case DayKey::Down:
      return "Down";
    case DayKey::Left:
      return "Left";
    case DayKey::Right:
      return "Right";
  }
  return "?";
}

class ArrowMoves : public ::testing::TestWithParam<Move> {};

TEST_P(ArrowMoves, GoToTheNextVisibleDay) {
  const Move& m = GetParam();
  EXPECT_EQ(movedDay(pageOf(m.days), m.from, m.key), m.to);
}

constexpr std::optional<int> kNone = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Months, ArrowMoves,
    ::testing::Values(
        // ↑ / ↓ in day order, across the columns, nothing at either end.
        Move{31, 1, DayKey::Up, kNone}, Move{31, 1, DayKey::Down, 2}, Move{31, 15, DayKey::Down, 16},
        Move{31, 16, DayKey::Up, 15}, Move{31, 30, DayKey::Down, 31}, Move{31, 31, DayKey::Down, kNone},
        Move{30, 30, DayKey::Down, kNone}, Move{29, 29, DayKey::Down, kNone}, Move{28, 28, DayKey::Down, kNone},
        Move{28, 28, DayKey::Up, 27},
        // → to the same row of the right column, ← back; 31 goes to 15.
        Move{31, 1, DayKey::Right, 16}, Move{31, 15, DayKey::Right, 30}, Move{31, 16, DayKey::Left, 1},
        Move{31, 30, DayKey::Left, 15}, Move{31, 31, DayKey::Left, 15}, Move{30, 15, DayKey::Right, 30},
        // Nothing beyond the column.
        Move{31, 3, DayKey::Left, kNone}, Move{31, 18, DayKey::Right, kNone}, Move{31, 31, DayKey::Right, kNone},
        // Hidden lines are passed over to the nearest shown one above.
        Move{28, 13, DayKey::Right, 28}, Move{28, 14, DayKey::Right, 28}, Move{28, 15, DayKey::Right, 28},
        Move{29, 14, DayKey::Right, 29}, Move{29, 15, DayKey::Right, 29}, Move{30, 14, DayKey::Right, 29},
        Move{28, 12, DayKey::Right, 27},
        // A day out of range moves nowhere.
        Move{31, 0, DayKey::Down, kNone}, Move{31, 32, DayKey::Up, kNone}),
    [](const auto& info) {
      const Move& m = info.param;
      return "Days" + std::to_string(m.days) + "From" + std::to_string(m.from) + keyName(m.key);
    });

TEST(ArrowMovesOnAPage, FollowTheLinesTheBuildHid) {
  MonthPage page = pageOf(31);
  page.day(2).visible = false;  // only the visibility counts, not the month's length
  EXPECT_EQ(movedDay(page, 1, DayKey::Down), 3);
  EXPECT_EQ(movedDay(page, 3, DayKey::Up), 1);
  EXPECT_EQ(movedDay(page, 17, DayKey::Left), 1);
}

}  // namespace
}  // namespace nuvelo
