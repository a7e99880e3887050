#include <time.h>

#include "platform/monotonic_clock.h"

namespace nuvelo {

namespace {

class BootTimeClock : public MonotonicClock {
 public:
  std::chrono::nanoseconds now() const override {
    timespec ts{};
#ifdef CLOCK_BOOTTIME
    // CLOCK_MONOTONIC stops while the machine is suspended; this one does not.
    if (::clock_gettime(CLOCK_BOOTTIME, &ts) != 0) ::clock_gettime(CLOCK_MONOTONIC, &ts);
#else
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
#endif
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
  }
};

}  // namespace

std::shared_ptr<const MonotonicClock> systemMonotonicClock() { return std::make_shared<BootTimeClock>(); }

}  // namespace nuvelo
