#pragma once
// The analyser curve with a falling peak: each band rises at once to a louder reading and falls
// at 36 dB a second (0.6 dB per frame at 60 frames a second) towards a quieter one. The fall
// follows the monotonic clock, not the frame count, so a slow host timer or a modal loop's extra
// frames do not change its speed. [editor] only.

#include <array>
#include <cstdint>

#include "src/dsp/smoother/smoother_analyzer_reading.h"
#include "src/editor/panels/smoother/smoother_display_axes.h"
#include "src/platform/monotonic_clock.h"

namespace smoother_panel {

class PeakHold {
 public:
  static constexpr float kFloorDb = -30.0f;            // the display's bottom: where the hold starts
  static constexpr float kFallDbPerSecond = 36.0f;     // 0.6 dB per 1/60 s
  static constexpr double kFirstStepSeconds = 1.0 / 60.0;  // the first frame counts as one frame

  explicit PeakHold(halvorsk::platform::MonotonicClock clock = halvorsk::platform::SteadyClockNanoseconds);

  // One drawn frame. A valid reading: each level falls by the time since the previous frame and
  // rises to the reading where that is louder; a reading that is not finite counts as the floor.
  // An invalid reading: every level drops to the floor at once.
  void Update(const SmootherAnalyzerReading& reading);
  const std::array<float, kDisplayPointCount>& Levels() const { return mLevels; }

 private:
  halvorsk::platform::MonotonicClock mClock;
  std::int64_t mLastFrameNs = 0;
  bool mHasFrame = false;
  std::array<float, kDisplayPointCount> mLevels;
};

}  // namespace smoother_panel
