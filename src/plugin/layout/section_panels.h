#pragma once
// The three section panels inside the editor's main panel (SMOOTHER across the top, WIDTH and
// LIMITER below it), the dividers between them and the shades that dim a section while it is
// off, each attached in the order it is drawn (and hit last-first). The panels know the plug-in
// only through the bindings below and the parameters' indices. [editor]
//
// Every binding may hold the plug-in: the controls outlive no editor, and the editor never
// outlives the plug-in.

#include <cstdint>
#include <functional>

#include "framework/igraphics/icolor.h"
#include "src/dsp/smoother/smoother_analyzer_reading.h"
#include "src/editor/panels/width/width_decided_readout.h"
#include "src/platform/monotonic_clock.h"

namespace iplug::igraphics {
class IGraphics;
}

namespace ulvaren::plugin {

// What the SMOOTHER panel's live controls read and set.
struct SmootherPanelBinding {
  std::int32_t* selectedNode = nullptr;  // shared by the node controls; outlives every layout
  std::function<SmootherAnalyzerReading()> reading;
  std::function<float()> maxAttenuationDb;
  std::function<bool()> isDeltaView;
  std::function<void(bool)> setDeltaView;
};

// What the LIMITER panel's pills and meters read.
struct LimiterPanelBinding {
  std::function<bool()> isTruePeakOn;  // holds Lookahead on, and shows the note above its pill
  std::function<float()> ceilingDb;    // the output meter's ceiling line
  halvorsk::platform::MonotonicClock clock;  // the meters fall by the instance's clock
};

// Which shades show when the layout runs; from then on SetShadeGroupShown follows the parameters.
struct ShadeStates {
  bool smootherOff = false;
  bool widthOff = false;
  bool limiterOff = false;
  bool bypassed = false;
};

// The shade groups, by the section they dim.
inline constexpr char kSmootherShadeGroup[] = "smoother-shade";
inline constexpr char kWidthShadeGroup[] = "width-shade";
inline constexpr char kLimiterShadeGroup[] = "limiter-shade";
inline constexpr char kBypassShadeGroup[] = "bypass-shade";

void AttachSmootherPanel(iplug::igraphics::IGraphics& graphics, const iplug::igraphics::IColor& accent,
                         const SmootherPanelBinding& binding);
void AttachDividers(iplug::igraphics::IGraphics& graphics);
void AttachLimiterPanel(iplug::igraphics::IGraphics& graphics, const iplug::igraphics::IColor& accent,
                        const LimiterPanelBinding& binding);
// decision: the decision readout's (label, value) of the latest block.
void AttachWidthPanel(iplug::igraphics::IGraphics& graphics, const iplug::igraphics::IColor& accent,
                      width_panel::DecidedTextFunc decision);
// Last, over every section control; they ignore the mouse, so the controls beneath stay usable.
void AttachShades(iplug::igraphics::IGraphics& graphics, const ShadeStates& shown);
// The shades of one of the groups above show (their section dimmed) or hide.
void SetShadeGroupShown(iplug::igraphics::IGraphics& graphics, const char* shadeGroup, bool shown);

}  // namespace ulvaren::plugin
