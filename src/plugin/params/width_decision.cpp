/*
 * Turns the output channel count, the mode parameter and the decided mode into the readout's label
 * and value, checked in that order.
 */
#include "src/plugin/params/width_decision.h"

#include "src/dsp/width/width_settings.h"

namespace ulvaren::plugin {

std::pair<std::string, std::string> DescribeWidthDecision(int lastOutputChannels, int mode, int decidedMode) {
  // One output: the Width section never runs.
  if (lastOutputChannels < 2) return {"mono track:", "inert"};
  // A fixed mode shows a label only, chosen by the decided mode.
  if (mode != kWidthModeAuto) return {decidedMode == kWidthModeMono ? "from mono" : "narrow or wide", ""};
  if (decidedMode == kWidthModeAuto) return {"listening", ""};
  return {"chose", decidedMode == kWidthModeMono ? "MONO" : "STEREO"};
}

}  // namespace ulvaren::plugin
