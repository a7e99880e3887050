#pragma once
// The ticks of a value axis from 0: round steps, so each label reads at a glance.

#include <cstdint>

namespace nuvelo::ui {

// `steps` steps of `step` (1, 2 or 5 times a power of ten) from 0 to top().
struct AxisTicks {
  std::int64_t step = 2;
  int steps = 5;
  std::int64_t top() const { return step * steps; }
  bool operator==(const AxisTicks&) const = default;
};

// The least round step that reaches `maxValue` in at most five steps. Below
// 10 (an empty year) the axis runs to 10 in steps of 2. A value no round top
// fits under in 64 bits (above 8·10^18) gets the top below it.
AxisTicks axisTicks(std::int64_t maxValue);

}  // namespace nuvelo::ui
