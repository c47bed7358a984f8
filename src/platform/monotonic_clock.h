#pragma once
// The one clock of an instance's timed work: the audio path's pause detection and the editor's
// meters and readouts that move with time. Nanoseconds of a monotonic clock; tests give their own.

#include <cstdint>
#include <functional>

namespace halvorsk::platform {

using MonotonicClock = std::function<std::int64_t()>;

// The steady clock, in nanoseconds. Any thread; no allocation, no lock.
std::int64_t SteadyClockNanoseconds();

}  // namespace halvorsk::platform
