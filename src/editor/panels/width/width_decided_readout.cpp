/*
 * Draws a label and a value as one line centred on the control, each in its own style. The text
 * function supplies both at every Draw. Both are measured, a gap is placed between them only when
 * both are present, and the line starts half the total width left of the centre.
 */
#include "src/editor/panels/width/width_decided_readout.h"

#include "framework/igraphics/igraphics.h"

namespace width_panel {

using namespace iplug::igraphics;

namespace {

// The text boxes get one pixel more than the measured width, so rounding never clips the last glyph.
constexpr float kBoxSlack = 1.f;

}  // namespace

DecidedReadoutControl::DecidedReadoutControl(const IRECT& bounds, const IText& labelStyle, const IText& valueStyle,
                                             DecidedTextFunc textFunc)
    : IControl(bounds), mLabelText(labelStyle.WithAlign(EAlign::Near)), mValueText(valueStyle.WithAlign(EAlign::Near)),
      mTextFunc(std::move(textFunc)) {
  // The readout never takes mouse input.
  mIgnoreMouse = true;
}

void DecidedReadoutControl::Draw(IGraphics& g) {
  if (!mTextFunc) return;
  const auto [label, value] = mTextFunc();
  IRECT measured = mRECT;
  const float w1 = g.MeasureText(mLabelText, label.c_str(), measured);
  const float w2 = value.empty() ? 0.f : g.MeasureText(mValueText, value.c_str(), measured);
  const float gap = !label.empty() && !value.empty() ? kLabelValueGap : 0.f;
  // With no value and a 40 px label on a centre of 100, x = 80 and the label box runs from 80 to
  // 121.
  float x = mRECT.MW() - 0.5f * (w1 + gap + w2);
  if (!label.empty()) {
    g.DrawText(mLabelText, label.c_str(), {x, mRECT.T, x + w1 + kBoxSlack, mRECT.B});
    x += w1 + gap;
  }
  if (!value.empty()) g.DrawText(mValueText, value.c_str(), {x, mRECT.T, x + w2 + kBoxSlack, mRECT.B});
}

}  // namespace width_panel
