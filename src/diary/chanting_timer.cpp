#include "diary/chanting_timer.h"

#include <algorithm>
#include <utility>

#include "text/text.h"

namespace nuvelo {

ChantingTimer::ChantingTimer(std::shared_ptr<const MonotonicClock> clock) : clock_(std::move(clock)) {}

void ChantingTimer::start(Date today) {
  if (running()) return;
  if (!day_) day_ = today;
  runningSince_ = clock_->now();
}

void ChantingTimer::pause() {
  if (!running()) return;
  banked_ = elapsed();
  runningSince_.reset();
}

void ChantingTimer::reset() {
  banked_ = {};
  runningSince_.reset();
  day_.reset();
}

std::chrono::nanoseconds ChantingTimer::elapsed() const {
  if (!runningSince_) return banked_;
  // A clock read that went backwards would be a broken clock; it adds nothing.
  return banked_ + std::max(clock_->now() - *runningSince_, std::chrono::nanoseconds::zero());
}

std::int64_t ChantingTimer::wholeMinutes() const {
  return std::chrono::duration_cast<std::chrono::minutes>(elapsed()).count();
}

std::u32string elapsedText(std::chrono::nanoseconds elapsed) {
  const std::int64_t total = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
  const std::int64_t hours = total / 3600;
  const std::int64_t minutes = total / 60 % 60;
  const std::int64_t seconds = total % 60;
  if (hours == 0) return decimalText(minutes) + U":" + zeroPadded(seconds, 2);
  return decimalText(hours) + U":" + zeroPadded(minutes, 2) + U":" + zeroPadded(seconds, 2);
}

std::int64_t timedDayMinutes(std::int64_t recordedMinutes, std::int64_t timedMinutes) {
  return std::clamp<std::int64_t>(recordedMinutes + timedMinutes, 0, kMostDayMinutes);
}

}  // namespace nuvelo
