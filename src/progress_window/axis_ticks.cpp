#include "progress_window/axis_ticks.h"

#include <algorithm>
#include <limits>

namespace nuvelo::ui {

namespace {

constexpr std::int64_t kMaxSteps = 5;

std::int64_t ceilDiv(std::int64_t a, std::int64_t b) { return a / b + (a % b != 0); }

}  // namespace

AxisTicks axisTicks(std::int64_t maxValue) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  const std::int64_t value = std::max<std::int64_t>(maxValue, 10);
  // Any step below this needs more than five steps to reach the value.
  const std::int64_t least = ceilDiv(value, kMaxSteps);
  // 5·10^18 is at least `least` for every int64: the walk returns before the power could overflow.
  for (std::int64_t power = 1;; power *= 10)
    for (const std::int64_t k : {1, 2, 5})
      if (const std::int64_t step = k * power; step >= least)
        return {step, static_cast<int>(std::min(ceilDiv(value, step), kMax / step))};
}

}  // namespace nuvelo::ui
