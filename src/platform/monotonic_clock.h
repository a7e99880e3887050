#pragma once
// A clock that only moves forward and keeps counting while the machine sleeps,
// for measuring how long something took. One implementation a system (the
// *_posix.cpp file here); tests give their own.

#include <chrono>
#include <memory>

namespace nuvelo {

class MonotonicClock {
 public:
  virtual ~MonotonicClock() = default;
  // Time since some fixed point; only differences mean anything.
  virtual std::chrono::nanoseconds now() const = 0;
};

// The system's clock: on Linux the boot-time clock, which includes suspended time.
std::shared_ptr<const MonotonicClock> systemMonotonicClock();

}  // namespace nuvelo
