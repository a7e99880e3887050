#pragma once
// Whole-number arithmetic that stops at the ends of the int64 range instead of
// wrapping: every figure derived from a hand-edited file goes through these, so
// an absurd rate or minute count gives the largest (or least) figure, never
// undefined behaviour.

#include <cmath>
#include <cstdint>
#include <limits>

namespace nuvelo {

inline constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
inline constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();

// The end of the range that the exact result lies beyond.
constexpr std::int64_t saturatedTo(bool positive) { return positive ? kInt64Max : kInt64Min; }

constexpr std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  return __builtin_add_overflow(a, b, &r) ? saturatedTo(b > 0) : r;
}

constexpr std::int64_t saturatingSub(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  return __builtin_sub_overflow(a, b, &r) ? saturatedTo(b < 0) : r;
}

constexpr std::int64_t saturatingMul(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  return __builtin_mul_overflow(a, b, &r) ? saturatedTo((a < 0) == (b < 0)) : r;
}

// a / b rounded up, for a >= 0 and b > 0; a + b - 1 would overflow near the top.
constexpr std::int64_t ceilingDiv(std::int64_t a, std::int64_t b) { return a / b + (a % b != 0 ? 1 : 0); }

// A double truncated toward zero; beyond the range, its end; NaN is 0.
inline std::int64_t saturatingFromDouble(double v) {
  constexpr double kTwoTo63 = 9223372036854775808.0;
  if (std::isnan(v)) return 0;
  if (v >= kTwoTo63) return kInt64Max;
  if (v < -kTwoTo63) return kInt64Min;
  return static_cast<std::int64_t>(std::trunc(v));
}

}  // namespace nuvelo
