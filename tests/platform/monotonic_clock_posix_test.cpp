#include <gtest/gtest.h>

#include <time.h>

#include <chrono>

#include "platform/monotonic_clock.h"

namespace nuvelo {
namespace {

TEST(SystemMonotonicClock, IsTheBootTimeClock) {
  // Unlike CLOCK_MONOTONIC this one includes the time the machine was suspended.
  const auto clock = systemMonotonicClock();
  timespec before{}, after{};
  ASSERT_EQ(::clock_gettime(CLOCK_BOOTTIME, &before), 0);
  const std::chrono::nanoseconds read = clock->now();
  ASSERT_EQ(::clock_gettime(CLOCK_BOOTTIME, &after), 0);
  const auto ns = [](const timespec& t) {
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
  };
  EXPECT_LE(ns(before), read);
  EXPECT_LE(read, ns(after));
}

}  // namespace
}  // namespace nuvelo
