/*
 * Hands the audio thread's Limiter maxima to the editor's two meters on the idle tick, or throws
 * them away when a reopened editor must start fresh.
 */
#include "src/plugin/layout/limiter_meter_feed.h"

#include "framework/igraphics/igraphics.h"
#include "src/editor/panels/limiter/output_meter_control.h"
#include "src/editor/panels/limiter/reduction_meter_control.h"
#include "src/plugin/handoff/meter_hand_off.h"
#include "src/plugin/layout/control_tags.h"

namespace ulvaren::plugin {

using halvorsk::controls::limiter_panel::OutputMeterControl;
using halvorsk::controls::limiter_panel::ReductionMeterControl;

void FeedLimiterMeters(iplug::igraphics::IGraphics& ui, MeterHandOff& meters) {
  // The take happens only inside a found meter's branch, so with no reduction meter attached its
  // maximum stays in the hand-off for a later tick.
  if (auto* reduction = dynamic_cast<ReductionMeterControl*>(ui.GetControlWithTag(kCtrlTagReductionMeter))) {
    reduction->UpdateReduction(meters.TakeMeterReduction());
  }
  if (auto* output = dynamic_cast<OutputMeterControl*>(ui.GetControlWithTag(kCtrlTagOutputMeter))) {
    output->UpdateLevels(meters.TakeMeterOutputPeak());
  }
}

// Both results are discarded; only the emptying of the two maxima matters here.
void DropLimiterMeterMaxima(MeterHandOff& meters) {
  meters.TakeMeterReduction();
  meters.TakeMeterOutputPeak();
}

}  // namespace ulvaren::plugin
