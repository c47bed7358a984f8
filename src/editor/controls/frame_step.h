#pragma once
// How far a control that moves with time (a meter's fall, a readout's hold, the analyser's
// falling peak) moves on from one update to the next. Every such control reads the instance's
// monotonic clock (halvorsk::platform::MonotonicClock) and steps by this one rule.

#include <cstdint>

namespace halvorsk::controls {

// What one drawn frame moves on by at most: the SMOOTHER panel's readouts step once a frame.
inline constexpr double kMaxFrameStepSeconds = 0.25;

// The seconds from fromNs to toNs, at most maxSeconds, so that a stalled editor (a modal loop, a
// slow host timer) does not jump; a clock that stands still or runs back moves nothing.
double StepSeconds(std::int64_t fromNs, std::int64_t toNs, double maxSeconds);

}  // namespace halvorsk::controls
