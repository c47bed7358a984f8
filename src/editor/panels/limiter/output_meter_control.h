#pragma once
// The Limiter's output meter: a vertical bar over 30 dB, filled from the bottom up in the accent,
// with a peak-hold line, a dashed line at the Limiter's ceiling, tick labels at 0, −12 and −24 dB
// and the held level as text under the label "OUT". It takes no mouse input and never reads the
// audio thread's values: the plug-in's idle tick ([host-call lock]) hands it the largest output peak
// since the previous tick through UpdateLevels, and it asks for a redraw only when the level, the
// hold or the ceiling moved.

#include "framework/igraphics/icontrol.h"
#include "src/editor/panels/limiter/meter_ballistics.h"
#include "src/editor/panels/limiter/output_meter_config.h"
#include "src/platform/monotonic_clock.h"

namespace halvorsk::controls::limiter_panel {

class OutputMeterControl : public iplug::igraphics::IControl {
 public:
  // The level in dB falls at this rate, never below the floor, which silence reads as.
  static constexpr float kFallDbPerSecond = 20.0f;
  static constexpr float kFloorDb = -60.0f;

  // bar lies inside bounds, with room to its left for the ticks and below it for the texts.
  // ceilingDb gives the Limiter's ceiling at each update (the layout passes the plug-in's).
  OutputMeterControl(const iplug::igraphics::IRECT& bounds, const iplug::igraphics::IRECT& bar,
                     const iplug::igraphics::IColor& accent, const iplug::igraphics::IText& labelText,
                     const iplug::igraphics::IText& valueText, const iplug::igraphics::IText& tickText,
                     std::function<float()> ceilingDb,
                     halvorsk::platform::MonotonicClock clock = halvorsk::platform::SteadyClockNanoseconds);

  void Draw(iplug::igraphics::IGraphics& g) override;

  // [host-call lock] The largest output sample magnitude since the previous call (linear, 1 = 0 dBFS).
  void UpdateLevels(float peak);

  const MeterBallistics& Meter() const { return mMeter; }
  const OutputMeterConfig& Config() const { return mConfig; }
  const iplug::igraphics::IRECT& GetBarRect() const { return mBarRect; }

 private:
  void DrawCeiling(iplug::igraphics::IGraphics& g);
  void DrawTicks(iplug::igraphics::IGraphics& g);
  // The y of a level in dB: 0 dB at the bar's top, −rangeDb at its bottom, clamped into the bar.
  float LevelY(float levelDb) const;

  iplug::igraphics::IRECT mBarRect;
  iplug::igraphics::IColor mAccent;
  iplug::igraphics::IText mLabelText;
  iplug::igraphics::IText mValueText;
  iplug::igraphics::IText mTickText;
  OutputMeterConfig mConfig;
  float mLastCeilingDb = 0.0f;  // the ceiling at the last redraw request
  halvorsk::platform::MonotonicClock mClock;
  MeterBallistics mMeter;
};

}  // namespace halvorsk::controls::limiter_panel
