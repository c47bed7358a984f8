#pragma once
// The two texts of the Width section's decision readout: a label and a value.

#include <string>
#include <utility>

namespace ulvaren::plugin {

// lastOutputChannels and decidedMode as the latest block left them, mode the "Width Mode"
// parameter (a WidthMode). A decided mode that is no WidthMode counts as stereo.
std::pair<std::string, std::string> DescribeWidthDecision(int lastOutputChannels, int mode, int decidedMode);

}  // namespace ulvaren::plugin
