/*
 * Copies the input channels onto the output buffers for one block, then fills the outputs that
 * have no input.
 */
#include "src/plugin/audio/channel_copy.h"

#include <algorithm>
#include <cstring>

namespace ulvaren::plugin {

void CopyInputsToOutputs(double** inputs, int nIn, double** outputs, int nOut, int nFrames) {
  if (nFrames <= 0 || nOut <= 0 || outputs == nullptr) return;
  const int n = inputs != nullptr ? std::max(0, std::min(nIn, nOut)) : 0;
  const auto bytes = static_cast<std::size_t>(nFrames) * sizeof(double);
  for (int i = 0; i < n; ++i) {
    // memmove, unlike memcpy, also handles overlapping buffers.
    if (inputs[i] != outputs[i]) std::memmove(outputs[i], inputs[i], bytes);
  }
  for (int i = n; i < nOut; ++i) {
    if (n == 0) {
      std::fill(outputs[i], outputs[i] + nFrames, 0.0);
    } else if (outputs[i] != outputs[0]) {
      std::memmove(outputs[i], outputs[0], bytes);
    }
  }
}

}  // namespace ulvaren::plugin
