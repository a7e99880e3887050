#pragma once
// A monotonic clock that moves only when the test moves it.

#include <chrono>
#include <memory>

#include "platform/monotonic_clock.h"

namespace nuvelo::testing {

class FakeClock : public MonotonicClock {
 public:
  std::chrono::nanoseconds now() const override { return now_; }
  void advance(std::chrono::nanoseconds by) { now_ += by; }

 private:
  std::chrono::nanoseconds now_{std::chrono::hours(1000)};
};

// A clock to hand to a ChantingTimer while the test keeps moving it.
inline std::shared_ptr<FakeClock> fakeClock() { return std::make_shared<FakeClock>(); }

}  // namespace nuvelo::testing
