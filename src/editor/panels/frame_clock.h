#pragma once
// The clock the SMOOTHER panel's timed readouts run on (the analyser's falling peak, the CUT
// hold), in seconds, and how far one drawn frame may move them. UI thread only.

#include <functional>

namespace smoother_panel {

// Seconds of a monotonic clock; tests give their own.
using SecondsClock = std::function<double()>;
double SteadyClockSeconds();

// A stalled editor (a modal loop, a slow host timer) moves on at most this much in one frame.
inline constexpr double kMaxFrameStepSeconds = 0.25;

// The time a frame moves on by, from the time since the previous one: capped at
// kMaxFrameStepSeconds; a clock that stands still, runs back or is not a number moves nothing.
double FrameStepSeconds(double elapsedSeconds);

}  // namespace smoother_panel
