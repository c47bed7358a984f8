#pragma once
// smoother_panel::CutReadoutControl: "CUT" over the Smoother's largest attenuation in dB. The value
// shown jumps up at once, holds its peak for 1.5 s and then falls towards the current value at a
// rate of 6 a second (a tenth of the gap per frame at 60 frames a second), by the monotonic clock.
// Read-only: it ignores the mouse. [editor] only.

#include <cstdint>
#include <functional>

#include "framework/igraphics/drawing_record.h"
#include "framework/igraphics/icontrol.h"
#include "framework/igraphics/itext.h"
#include "src/platform/monotonic_clock.h"

namespace smoother_panel {

// The attenuation to show, dB (positive: a cut).
using CutValueFunction = std::function<float()>;

class CutReadoutControl : public iplug::igraphics::IControl {
 public:
  static constexpr float kHoldSeconds = 1.5f;
  static constexpr float kFallRatePerSecond = 6.0f;
  static constexpr float kShownFloorDb = 0.05f;  // at or below: "0.0 dB"

  // valueFunc: the attenuation now (none: 0). The clock starts the first frame's step here.
  CutReadoutControl(const iplug::igraphics::IRECT& bounds, const iplug::igraphics::IText& labelText,
                    const iplug::igraphics::IText& valueText, CutValueFunction valueFunc,
                    halvorsk::platform::MonotonicClock clock = halvorsk::platform::SteadyClockNanoseconds);

  void Draw(iplug::igraphics::IGraphics& g) override;
  // This frame's value read, the hold and fall moved on.
  void OnFrame() override;
  // A live readout: asked to draw at every frame; while what it shows stands still, its last pixels do.
  bool IsDirty() override { return true; }
  bool IsPictureUnchanged() override { return mDrawing.Repeats(*this); }

  float GetShownDb() const { return mShownDb; }

 private:
  // One frame of the hold and fall, with the value now.
  void Advance(float valueDb);

  iplug::igraphics::IText mLabelText;
  iplug::igraphics::IText mValueText;
  CutValueFunction mValueFunc;
  halvorsk::platform::MonotonicClock mClock;
  float mShownDb = 0.0f;
  float mHoldSeconds = 0.0f;  // since mShownDb last rose or was reached
  std::int64_t mLastDrawNs;
  iplug::igraphics::DrawingRecord mDrawing;  // the calls of the last picture
};

}  // namespace smoother_panel
