/*
 * Keeps one falling peak level per spectrum entry, advanced on each Update call by the clock's
 * capped step.
 */
#include "src/editor/panels/peak_hold.h"

#include <algorithm>
#include <cmath>

namespace smoother_panel {

PeakHold::PeakHold(SecondsClock clock) : mClock(std::move(clock)) { mLevels.fill(kFloorDb); }

void PeakHold::Update(const ulvaren::plugin::SmootherAnalyzerReading& reading) {
  const double now = mClock ? mClock() : 0.0;
  // The first call has no previous time, so it moves by kFirstStepSeconds, still capped.
  const double step = FrameStepSeconds(mHasFrame ? now - mLastFrameSeconds : kFirstStepSeconds);
  mLastFrameSeconds = now;
  mHasFrame = true;

  // An invalid reading drops every level to the floor at once.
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
