// The Width section's decision as the editor's readout shows it.

#include "src/plugin/ulvaren.h"
#include "src/plugin/width_decision.h"

std::pair<std::string, std::string> Ulvaren::GetWidthDecision() const {
  // Two integers the audio thread writes after each block, read without a lock: a stale pair
  // shows for one frame at most.
  return ulvaren::plugin::DescribeWidthDecision(mChain.GetLastOutputChannels(), GetParam(kWidthMode)->Int(),
                                                mChain.GetWidthDecidedMode());
}
