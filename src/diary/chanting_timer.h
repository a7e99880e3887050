#pragma once
// The chanting timer: elapsed time from a monotonic clock (never from counted
// ticks), paused and resumed, and the day on which its first 開始 fell.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "calendar/civil_date.h"
#include "platform/monotonic_clock.h"

namespace nuvelo {

// The most minutes one day can hold.
inline constexpr int kMostDayMinutes = 999;

class ChantingTimer {
 public:
  explicit ChantingTimer(std::shared_ptr<const MonotonicClock> clock = systemMonotonicClock());

  // 開始: starts, or resumes after a pause. The first start since the last
  // reset remembers `today` as the day the time belongs to.
  void start(Date today);
  // 一時停止: stops the count; the time so far stays.
  void pause();
  // Back to 0:00, stopped, with no day.
  void reset();
  // 入力 after 記録: stops the timer and leaves on it what `reading` (the time
  // as 記録 found it) held beyond the `minutes` recorded. The time since the
  // reading went on the entry and is not counted. With nothing left the day goes too.
  void takeRecorded(std::chrono::nanoseconds reading, std::int64_t minutes);

  bool running() const { return runningSince_.has_value(); }
  std::chrono::nanoseconds elapsed() const;
  // Whole minutes of the elapsed time; seconds beyond are dropped.
  std::int64_t wholeMinutes() const;
  // Some time has been measured that no recording has taken yet.
  bool hasTime() const { return elapsed() > std::chrono::nanoseconds::zero(); }
  // At least a whole minute of it: what a day can be given.
  bool hasMinutes() const { return wholeMinutes() > 0; }
  // True the first time it is asked once the elapsed time has reached
  // `length`; true again only after the time went below it (recorded, reset).
  bool announceLength(std::chrono::minutes length);
  // The day of the first start; nothing before it.
  std::optional<Date> day() const { return day_; }

 private:
  std::shared_ptr<const MonotonicClock> clock_;
  std::chrono::nanoseconds banked_{};  // measured before the last pause
  std::optional<std::chrono::nanoseconds> runningSince_;
  std::optional<Date> day_;
  bool lengthAnnounced_ = false;
};

std::int64_t wholeMinutesOf(std::chrono::nanoseconds elapsed);

// "0:00", "42:30", "1:05:09": m:ss below an hour, h:mm:ss from one on.
std::u32string elapsedText(std::chrono::nanoseconds elapsed);

// "唱題ﾀｲﾏｰの12分34秒が記録されていません。記録しますか？": the question before a
// window closes on timed minutes, with the time as it stands ("1時間5分9秒").
std::u32string timerUnrecordedQuestion(std::chrono::nanoseconds elapsed);

// What the entry dialog offers after timing: the day's recorded minutes plus
// the timed ones, at most 999.
std::int64_t timedDayMinutes(std::int64_t recordedMinutes, std::int64_t timedMinutes);

}  // namespace nuvelo
