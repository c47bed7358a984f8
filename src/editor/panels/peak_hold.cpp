#include "src/editor/panels/peak_hold.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace smoother_panel {

double SteadyClockSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

PeakHold::PeakHold(SecondsClock clock) : mClock(std::move(clock)) { mLevels.fill(kFloorDb); }

void PeakHold::Update(const ulvaren::plugin::SmootherAnalyzerReading& reading) {
  const double now = mClock ? mClock() : 0.0;
  double step = mHasFrame ? now - mLastFrameSeconds : kFirstStepSeconds;
  // A clock that stands still, runs back or is not a number moves nothing.
  step = step > 0.0 ? std::min(step, kMaxStepSeconds) : 0.0;
  mLastFrameSeconds = now;
  mHasFrame = true;

  if (!reading.valid) {
    mLevels.fill(kFloorDb);
    return;
  }
  const float fall = kFallDbPerSecond * static_cast<float>(step);
  for (std::size_t i = 0; i < mLevels.size(); ++i) {
    const float level = std::isfinite(reading.spectrum[i]) ? reading.spectrum[i] : kFloorDb;
    mLevels[i] = std::max(mLevels[i] - fall, level);
  }
}

}  // namespace smoother_panel
