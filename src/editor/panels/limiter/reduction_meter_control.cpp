#include "src/editor/panels/limiter/reduction_meter_control.h"

#include "framework/igraphics/igraphics.h"
#include "src/editor/panels/limiter/meter_bar.h"
#include "src/editor/panels/limiter/meter_texts.h"

namespace halvorsk::controls::limiter_panel {
namespace {

using halvorsk::platform::MonotonicClock;
using iplug::igraphics::IColor;
using iplug::igraphics::IRECT;

// The reduction, a bright white.
constexpr IColor kFillColor = editor_styles::kReductionColor;

// The hold marker: 2 pixels tall, 2 pixels wider than the bar on each side, and only drawn once
// the held reduction is more than a hair (0.002 of full scale, about 0.02 dB).
constexpr float kHoldHalfHeight = 1.0f;
constexpr float kHoldOverhang = 2.0f;
constexpr float kHoldMinFraction = 0.002f;
constexpr float kValueHalfWidth = 20.0f;

}  // namespace

ReductionMeterControl::ReductionMeterControl(const IRECT& bounds, const IRECT& bar,
                                             const iplug::igraphics::IText& labelText,
                                             const iplug::igraphics::IText& valueText, MonotonicClock clock)
    : IControl(bounds), mBarRect(bar), mLabelText(labelText), mValueText(valueText),
      mClock(clock ? std::move(clock) : MonotonicClock(halvorsk::platform::SteadyClockNanoseconds)) {
  mIgnoreMouse = true;
  mMeter.lastNs = mClock();
}

void ReductionMeterControl::UpdateReduction(float reductionDb) {
  if (MeterBallistics::Update(mMeter, reductionDb, kFallDbPerSecond, kFloorDb, mClock())) SetDirty(false);
}

void ReductionMeterControl::Draw(iplug::igraphics::IGraphics& g) {
  const IRECT& bar = mBarRect;
  g.FillRect(kMeterTrackColor, bar, &mBlend);

  // The reduction grows down from the top.
  const float fill = mMeter.value / kFullScaleDb;
  if (fill > 0.0f) g.FillRect(kFillColor, {bar.L, bar.T, bar.R, BarY(bar, fill)}, &mBlend);

  const float held = mMeter.hold / kFullScaleDb;
  if (held > kHoldMinFraction) {
    const float y = BarY(bar, held);
    g.FillRect(kMeterHoldColor, {bar.L - kHoldOverhang, y - kHoldHalfHeight, bar.R + kHoldOverhang, y + kHoldHalfHeight},
               &mBlend);
  }

  g.DrawText(mLabelText, mLabel.c_str(), BarLabelRect(bar), &mBlend);
  g.DrawText(mValueText, ReductionText(mMeter.hold).c_str(), BarValueRect(bar, kValueHalfWidth), &mBlend);
}

}  // namespace halvorsk::controls::limiter_panel
