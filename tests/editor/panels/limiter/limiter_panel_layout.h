#pragma once
// The Limiter panel's controls where the editor's layout puts them: the rectangles, the text
// styles (small dim, small white, fine far, as the editor names them) and the tags, and one
// function that attaches the padlock and the two meters to a graphics context as the layout does.
// The headless tests of these controls use it on a context of their own; tests through the
// plug-in use the layout's controls.

#include <functional>

#include "framework/igraphics/igraphics.h"
#include "src/editor/panels/limiter/link_lock_control.h"
#include "src/editor/panels/limiter/output_meter_control.h"
#include "src/editor/panels/limiter/reduction_meter_control.h"
#include "src/editor/styles/editor_styles.h"

namespace halvorsk::controls::limiter_panel::test {

using iplug::igraphics::EAlign;
using iplug::igraphics::EVAlign;
using iplug::igraphics::IColor;
using iplug::igraphics::IRECT;
using iplug::igraphics::IText;

inline constexpr IRECT kReductionBounds{782, 422, 810, 560};
inline constexpr IRECT kReductionBar{790, 426, 802, 531};
inline constexpr IRECT kOutputBounds{805, 422, 866, 560};
inline constexpr IRECT kOutputBar{836, 426, 850, 531};
inline constexpr IRECT kLockBounds{652, 440, 684, 468};

inline constexpr int kLinkParam = 44;              // "Limiter Link"
inline constexpr int kReductionMeterTag = 2;       // as the plug-in's idle tick looks for them
inline constexpr int kOutputMeterTag = 3;

inline const IText kSmallDim = editor_styles::kSmallDimText;
inline const IText kSmallWhite = editor_styles::kSmallWhiteText;
inline const IText kFineFar = editor_styles::kFineFarText;

struct AttachedPanel {
  LinkLockControl* lock = nullptr;
  ReductionMeterControl* reduction = nullptr;
  OutputMeterControl* output = nullptr;
};

// The padlock, then the reduction and the output meter with their tags, as the layout attaches them.
inline AttachedPanel AttachLimiterPanel(iplug::igraphics::IGraphics& g, const IColor& accent,
                                        std::function<float()> ceilingDb, const halvorsk::platform::MonotonicClock& clock = halvorsk::platform::SteadyClockNanoseconds) {
  AttachedPanel p;
  p.lock = new LinkLockControl(kLockBounds, kLinkParam, accent);
  p.reduction = new ReductionMeterControl(kReductionBounds, kReductionBar, kSmallDim, kSmallWhite, clock);
  p.output = new OutputMeterControl(kOutputBounds, kOutputBar, accent, kSmallDim, kSmallWhite, kFineFar,
                                    std::move(ceilingDb), clock);
  g.AttachControl(p.lock);
  g.AttachControl(p.reduction, kReductionMeterTag);
  g.AttachControl(p.output, kOutputMeterTag);
  return p;
}

}  // namespace halvorsk::controls::limiter_panel::test
