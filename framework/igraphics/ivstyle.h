#pragma once
// IVStyle: the look of the vector controls (IVKnobControl), with its colour set.

#include <array>

#include "framework/igraphics/icolor.h"
#include "framework/igraphics/itext.h"

namespace iplug::igraphics {

enum EVColor {
  kBG = 0,  // background
  kFG,      // foreground: the knob's disc
  kPR,      // pressed: the disc while the mouse holds it
  kFR,      // frame and pointer
  kHL,      // highlight laid over the widget under the mouse
  kSH,      // shadow
  kX1,      // extra 1: the value arc
  kX2,
  kX3,
  kNumVColors
};

using IVColorSpec = std::array<IColor, kNumVColors>;

inline constexpr IVColorSpec DEFAULT_COLOR_SPEC = {
    COLOR_TRANSPARENT,       // kBG
    IColor(255, 200, 200, 200),  // kFG
    IColor(255, 150, 150, 150),  // kPR
    COLOR_BLACK,             // kFR
    IColor(10, 0, 0, 0),     // kHL
    IColor(60, 0, 0, 0),     // kSH
    IColor(255, 255, 80, 0),     // kX1
    IColor(255, 0, 120, 255),    // kX2
    IColor(255, 0, 200, 80),     // kX3
};

struct IVStyle {
  bool hideCursor = true;
  bool showLabel = true;
  bool showValue = true;
  bool drawFrame = true;
  bool drawShadows = true;
  bool emboss = false;
  float roundness = 0.f;
  float frameThickness = 1.f;
  float shadowOffset = 3.f;
  float widgetFrac = 1.f;  // share of the control's square that the widget takes
  float angle = 0.f;
  IVColorSpec colorSpec = DEFAULT_COLOR_SPEC;
  IText labelText = IText(14.f, COLOR_BLACK, nullptr, EAlign::Center, EVAlign::Top);
  IText valueText = IText(14.f, COLOR_BLACK, nullptr, EAlign::Center, EVAlign::Bottom);

  IVStyle WithHideCursor(bool v) const { IVStyle s = *this; s.hideCursor = v; return s; }
  IVStyle WithShowLabel(bool v) const { IVStyle s = *this; s.showLabel = v; return s; }
  IVStyle WithShowValue(bool v) const { IVStyle s = *this; s.showValue = v; return s; }
  IVStyle WithDrawFrame(bool v) const { IVStyle s = *this; s.drawFrame = v; return s; }
  IVStyle WithDrawShadows(bool v) const { IVStyle s = *this; s.drawShadows = v; return s; }
  IVStyle WithEmboss(bool v) const { IVStyle s = *this; s.emboss = v; return s; }
  IVStyle WithRoundness(float v) const { IVStyle s = *this; s.roundness = v; return s; }
  IVStyle WithFrameThickness(float v) const { IVStyle s = *this; s.frameThickness = v; return s; }
  IVStyle WithShadowOffset(float v) const { IVStyle s = *this; s.shadowOffset = v; return s; }
  IVStyle WithWidgetFrac(float v) const { IVStyle s = *this; s.widgetFrac = v; return s; }
  IVStyle WithAngle(float v) const { IVStyle s = *this; s.angle = v; return s; }
  IVStyle WithColor(EVColor which, const IColor& c) const {
    IVStyle s = *this; s.colorSpec[which] = c; return s;
  }
  IVStyle WithLabelText(const IText& t) const { IVStyle s = *this; s.labelText = t; return s; }
  IVStyle WithValueText(const IText& t) const { IVStyle s = *this; s.valueText = t; return s; }
};

inline const IVStyle DEFAULT_STYLE{};

}  // namespace iplug::igraphics
