#include <windows.h>

#include "platform/monotonic_clock.h"

namespace nuvelo {

namespace {

// The tick count goes on while the machine sleeps or hibernates; its
// resolution (10-16 ms) is far finer than a chanting timer needs.
class TickClock : public MonotonicClock {
 public:
  std::chrono::nanoseconds now() const override { return std::chrono::milliseconds(::GetTickCount64()); }
};

}  // namespace

std::shared_ptr<const MonotonicClock> systemMonotonicClock() { return std::make_shared<TickClock>(); }

}  // namespace nuvelo
