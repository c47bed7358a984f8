/*
 * Keeps one held level per display point, all starting at the floor. Each Update takes the time
 * since the previous call from the clock through StepSeconds, with kMaxFrameStepSeconds as its
 * limit. It then lowers every level by 36 dB per second of that time before raising it to the new
 * reading.
 */
#include "src/editor/panels/smoother/peak_hold.h"

#include <algorithm>
#include <cmath>

#include "src/editor/controls/frame_step.h"

namespace smoother_panel {

using halvorsk::controls::kMaxFrameStepSeconds;
using halvorsk::controls::StepSeconds;

PeakHold::PeakHold(halvorsk::platform::MonotonicClock clock) : mClock(std::move(clock)) { mLevels.fill(kFloorDb); }

void PeakHold::Update(const SmootherAnalyzerReading& reading) {
  // Without a clock, every frame reads time 0.
  const std::int64_t now = mClock ? mClock() : 0;
  const double step = mHasFrame ? StepSeconds(mLastFrameNs, now, kMaxFrameStepSeconds) : kFirstStepSeconds;
  mLastFrameNs = now;
  mHasFrame = true;

  if (!reading.valid) {
    mLevels.fill(kFloorDb);
    return;
  }
  const float fall = kFallDbPerSecond * static_cast<float>(step);
  for (std::size_t i = 0; i < mLevels.size(); ++i) {
    const float level = std::isfinite(reading.spectrum[i]) ? reading.spectrum[i] : kFloorDb;
    // For example, a held -10 dB with a 0.6 dB fall and a reading of -20 dB becomes -10.6 dB; a
    // reading of -5 dB replaces it at once.
    mLevels[i] = std::max(mLevels[i] - fall, level);
  }
}

}  // namespace smoother_panel
