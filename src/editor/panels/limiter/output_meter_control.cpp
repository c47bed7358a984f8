#include "src/editor/panels/limiter/output_meter_control.h"

#include <algorithm>
#include <cmath>

#include "framework/igraphics/igraphics.h"
#include "src/editor/panels/limiter/meter_bar.h"
#include "src/editor/panels/limiter/meter_texts.h"

namespace halvorsk::controls::limiter_panel {
namespace {

using halvorsk::platform::MonotonicClock;
using iplug::igraphics::IColor;
using iplug::igraphics::IRECT;

constexpr IColor kCeilingColor = editor_styles::kAmber;
// The level in the accent at 0.9 opacity (0.9 x 255, truncated).
constexpr int kLevelAlpha = 229;

// Peaks at or below this (−120 dBFS) are silence and read as the floor.
constexpr float kSilentPeak = 1e-6f;
// The hold line is 1 pixel tall.
constexpr float kHoldHalfHeight = 0.5f;
// The ceiling line reaches 4 pixels past the bar on each side, in 2-pixel dashes 2 pixels apart.
constexpr float kCeilingOverhang = 4.0f;
constexpr float kDashLength = 2.0f;
constexpr float kDashPeriod = 4.0f;
constexpr float kCeilingThickness = 1.0f;
// Tick labels end 6 pixels left of the bar, in a 24 x 12 box centred on their level.
constexpr float kTickGap = 6.0f;
constexpr float kTickWidth = 24.0f;
constexpr float kTickHalfHeight = 6.0f;
constexpr float kValueHalfWidth = 22.0f;

}  // namespace

OutputMeterControl::OutputMeterControl(const IRECT& bounds, const IRECT& bar, const IColor& accent,
                                       const iplug::igraphics::IText& labelText,
                                       const iplug::igraphics::IText& valueText,
                                       const iplug::igraphics::IText& tickText, std::function<float()> ceilingDb,
                                       MonotonicClock clock)
    : IControl(bounds), mBarRect(bar), mAccent(accent), mLabelText(labelText), mValueText(valueText),
      mTickText(tickText),
      mClock(clock ? std::move(clock) : MonotonicClock(halvorsk::platform::SteadyClockNanoseconds)) {
  mIgnoreMouse = true;
  mConfig.ceilingFunc = std::move(ceilingDb);
  mMeter.value = kFloorDb;
  mMeter.hold = kFloorDb;
  mMeter.lastNs = mClock();
}

void OutputMeterControl::UpdateLevels(float peak) {
  // Silence and a peak that is not a number read as the floor; an infinite one gives an infinite
  // level, which the ballistics take as the floor as well.
  const float peakDb = peak > kSilentPeak ? std::max(20.0f * std::log10(peak), kFloorDb) : kFloorDb;
  const bool changed = MeterBallistics::Update(mMeter, peakDb, kFallDbPerSecond, kFloorDb, mClock());
  const float ceiling = mConfig.ceilingFunc ? mConfig.ceilingFunc() : 0.0f;
  if (!changed && ceiling == mLastCeilingDb) return;
  mLastCeilingDb = ceiling;
  SetDirty(false);
}

float OutputMeterControl::LevelY(float levelDb) const { return BarY(mBarRect, -levelDb / mConfig.rangeDb); }

void OutputMeterControl::Draw(iplug::igraphics::IGraphics& g) {
  const IRECT& bar = mBarRect;
  const float range = mConfig.rangeDb;
  g.FillRect(kMeterTrackColor, bar, &mBlend);

  // The level grows up from the bottom.
  if (mMeter.value > -range)
    g.FillRect(mAccent.WithAlpha(kLevelAlpha), {bar.L, LevelY(mMeter.value), bar.R, bar.B}, &mBlend);
  if (mMeter.hold > -range) {
    const float y = LevelY(mMeter.hold);
    g.FillRect(kMeterHoldColor, {bar.L, y - kHoldHalfHeight, bar.R, y + kHoldHalfHeight}, &mBlend);
  }
  DrawCeiling(g);
  DrawTicks(g);
  g.DrawText(mLabelText, mConfig.label.c_str(), BarLabelRect(bar), &mBlend);
  g.DrawText(mValueText, OutputLevelText(mMeter.hold).c_str(), BarValueRect(bar, kValueHalfWidth), &mBlend);
}

void OutputMeterControl::DrawCeiling(iplug::igraphics::IGraphics& g) {
  if (!mConfig.ceilingFunc) return;
  // Drawn at the clamped place even when the ceiling lies outside the bar's range.
  const float y = LevelY(mConfig.ceilingFunc());
  const float end = mBarRect.R + kCeilingOverhang;
  for (float x = mBarRect.L - kCeilingOverhang; x < end; x += kDashPeriod)
    g.DrawLine(kCeilingColor, x, y, std::min(x + kDashLength, end), y, &mBlend, kCeilingThickness);
}

void OutputMeterControl::DrawTicks(iplug::igraphics::IGraphics& g) {
  const float right = mBarRect.L - kTickGap;
  for (int tick : mConfig.ticksDb) {
    const float y = LevelY(static_cast<float>(tick));
    const IRECT box{right - kTickWidth, y - kTickHalfHeight, right, y + kTickHalfHeight};
    g.DrawText(mTickText, TickText(tick).c_str(), box, &mBlend);
  }
}

}  // namespace halvorsk::controls::limiter_panel
