/*
 * Reads a steady clock in seconds and bounds how far one frame may advance.
 */
#include "src/editor/panels/frame_clock.h"

#include <algorithm>
#include <chrono>

namespace smoother_panel {

double SteadyClockSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double FrameStepSeconds(double elapsedSeconds) {
  // A NaN fails the comparison and gives 0; a gap of 2.0 s gives 0.25.
  return elapsedSeconds > 0.0 ? std::min(elapsedSeconds, kMaxFrameStepSeconds) : 0.0;
}

}  // namespace smoother_panel
