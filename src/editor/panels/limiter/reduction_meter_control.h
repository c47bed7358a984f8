#pragma once
// The Limiter's gain-reduction meter: a vertical bar, 12 dB full scale, filled from the top down,
// with a peak-hold marker and the held reduction as text under the label "GR". It takes no mouse
// input and never reads the audio thread's values: the plug-in's idle tick ([host-call lock]) hands
// it the largest reduction since the previous tick through UpdateReduction, and it asks for a
// redraw only when the level or the hold moved, so a steady or silent signal costs no drawing.

#include <string>

#include "framework/igraphics/icontrol.h"
#include "src/editor/panels/limiter/meter_ballistics.h"
#include "src/platform/monotonic_clock.h"

namespace halvorsk::controls::limiter_panel {

class ReductionMeterControl : public iplug::igraphics::IControl {
 public:
  // The reduction in dB (positive) falls at this rate, never below the floor, which no reduction
  // reads as.
  static constexpr float kFallDbPerSecond = 30.0f;
  static constexpr float kFloorDb = 0.0f;
  // The reduction that fills the whole bar.
  static constexpr float kFullScaleDb = 12.0f;

  // bar lies inside bounds, with room below it for the label and the value text.
  ReductionMeterControl(const iplug::igraphics::IRECT& bounds, const iplug::igraphics::IRECT& bar,
                        const iplug::igraphics::IText& labelText, const iplug::igraphics::IText& valueText,
                        halvorsk::platform::MonotonicClock clock = halvorsk::platform::SteadyClockNanoseconds);

  void Draw(iplug::igraphics::IGraphics& g) override;

  // [host-call lock] The largest reduction since the previous call, dB (positive; less, or a value
  // that is no number, reads as the floor).
  void UpdateReduction(float reductionDb);

  // The ballistic state, from 0 dB with 0 dB held.
  const MeterBallistics& Meter() const { return mMeter; }
  const iplug::igraphics::IRECT& GetBarRect() const { return mBarRect; }

 private:
  iplug::igraphics::IRECT mBarRect;
  iplug::igraphics::IText mLabelText;
  iplug::igraphics::IText mValueText;
  std::string mLabel = "GR";
  halvorsk::platform::MonotonicClock mClock;
  MeterBallistics mMeter;
};

}  // namespace halvorsk::controls::limiter_panel
