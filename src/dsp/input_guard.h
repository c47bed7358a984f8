#pragma once
// How every section takes its input samples. No audio reaches +300 dBFS: a larger sample, or one
// that is not a number, is damaged data (a host glitch, a broken file) and is read as silence, so
// that no section's state (filters, analysis, detector) ever carries it on.

#include <cmath>

// Samples beyond this magnitude are read as 0; also keeps every product of the sections far
// inside single precision.
inline constexpr double kLargestInputMagnitude = 1e15;

// NaN fails the comparison and reads as 0 too.
inline double GuardedInput(double sample) { return std::fabs(sample) <= kLargestInputMagnitude ? sample : 0.0; }
