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
  lengthAnnounced_ = false;
}

void ChantingTimer::takeRecorded(std::chrono::nanoseconds reading, std::int64_t minutes) {
  runningSince_.reset();
  banked_ = std::max(reading - std::chrono::minutes(minutes), std::chrono::nanoseconds::zero());
  if (banked_ == std::chrono::nanoseconds::zero()) day_.reset();
  lengthAnnounced_ = false;
}

bool ChantingTimer::announceLength(std::chrono::minutes length) {
  const bool reached = elapsed() >= length;
  const bool announce = reached && !lengthAnnounced_;
  lengthAnnounced_ = reached;
  return announce;
}

std::chrono::nanoseconds ChantingTimer::elapsed() const {
  if (!runningSince_) return banked_;
  // A clock read that went backwards would be a broken clock; it adds nothing.
  return banked_ + std::max(clock_->now() - *runningSince_, std::chrono::nanoseconds::zero());
}

std::int64_t ChantingTimer::wholeMinutes() const { return wholeMinutesOf(elapsed()); }

std::int64_t wholeMinutesOf(std::chrono::nanoseconds elapsed) {
  return std::chrono::duration_cast<std::chrono::minutes>(elapsed).count();
}

namespace {

struct Clock {
  std::int64_t hours, minutes, seconds;
};
Clock clockOf(std::chrono::nanoseconds elapsed) {
  const std::int64_t total = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
  return {total / 3600, total / 60 % 60, total % 60};
}

}  // namespace

std::u32string elapsedText(std::chrono::nanoseconds elapsed) {
  const auto [hours, minutes, seconds] = clockOf(elapsed);
  if (hours == 0) return decimalText(minutes) + U":" + zeroPadded(seconds, 2);
  return decimalText(hours) + U":" + zeroPadded(minutes, 2) + U":" + zeroPadded(seconds, 2);
}

std::u32string timerUnrecordedQuestion(std::chrono::nanoseconds elapsed) {
  const auto [hours, minutes, seconds] = clockOf(elapsed);
  const std::u32string time =
      (hours == 0 ? U"" : decimalText(hours) + U"時間") + decimalText(minutes) + U"分" + decimalText(seconds) + U"秒";
  return U"唱題ﾀｲﾏｰの" + time + U"が記録されていません。記録しますか？";
}

std::int64_t timedDayMinutes(std::int64_t recordedMinutes, std::int64_t timedMinutes) {
  return std::clamp<std::int64_t>(recordedMinutes + timedMinutes, 0, kMostDayMinutes);
}

}  // namespace nuvelo
