#pragma once
// Rounding of lengths, counts and bin indices computed from times, rates and frequencies.

#include <cmath>
#include <cstdint>

// value rounded to the nearest integer, halves away from zero, after limiting it to
// [lowest, highest] (integers): no rate or setting can overflow the integer, and NaN gives lowest.
inline std::int64_t RoundHalfAwayClamped(double value, double lowest, double highest) {
  if (!(value >= lowest)) return static_cast<std::int64_t>(lowest);
  if (value > highest) return static_cast<std::int64_t>(highest);
  return static_cast<std::int64_t>(std::round(value));
}
