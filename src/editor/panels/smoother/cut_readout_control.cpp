#include "src/editor/panels/smoother/cut_readout_control.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/igraphics/igraphics.h"
#include "src/editor/controls/frame_step.h"

namespace smoother_panel {

using halvorsk::controls::kMaxFrameStepSeconds;
using halvorsk::controls::StepSeconds;

using namespace iplug::igraphics;

namespace {

constexpr float kLabelHeight = 13.0f;
constexpr float kValueTop = 14.0f;  // from the control's top
constexpr std::size_t kValueBytes = 32;

}  // namespace

CutReadoutControl::CutReadoutControl(const IRECT& bounds, const IText& labelText, const IText& valueText,
                                     CutValueFunction valueFunc, halvorsk::platform::MonotonicClock clock)
    : IControl(bounds),
      mLabelText(labelText),
      mValueText(valueText),
      mValueFunc(std::move(valueFunc)),
      mClock(std::move(clock)),
      mLastDrawNs(mClock ? mClock() : 0) {
  SetIgnoreMouse(true);
}

void CutReadoutControl::Advance(float valueDb) {
  const std::int64_t now = mClock ? mClock() : mLastDrawNs;
  const auto dt = static_cast<float>(StepSeconds(mLastDrawNs, now, kMaxFrameStepSeconds));
  mLastDrawNs = now;
  mHoldSeconds += dt;
  if (valueDb >= mShownDb) {
    mShownDb = valueDb;
    mHoldSeconds = 0.0f;
  } else if (mHoldSeconds > kHoldSeconds) {
    mShownDb += (valueDb - mShownDb) * std::min(kFallRatePerSecond * dt, 1.0f);
  }
}

// Once a frame, so that Draw, which a frame that compares and then draws runs twice, only draws.
void CutReadoutControl::OnFrame() {
  const float v = mValueFunc ? mValueFunc() : 0.0f;
  // A value that is not a number would stay in the hold for good: it counts as no cut.
  Advance(std::isfinite(v) ? v : 0.0f);
}

void CutReadoutControl::Draw(IGraphics& g) {
  g.DrawText(mLabelText, "CUT", {mRECT.L, mRECT.T, mRECT.R, mRECT.T + kLabelHeight});
  char text[kValueBytes];
  if (mShownDb > kShownFloorDb)
    std::snprintf(text, sizeof text, "\xE2\x88\x92%.1f dB", static_cast<double>(mShownDb));  // U+2212 minus
  else
    std::snprintf(text, sizeof text, "0.0 dB");
  g.DrawText(mValueText, text, {mRECT.L, mRECT.T + kValueTop, mRECT.R, mRECT.B});
}

}  // namespace smoother_panel
