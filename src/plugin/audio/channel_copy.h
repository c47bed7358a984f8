#pragma once
// The first step of the audio callback: inputs copied to the outputs, so that every later step
// works in place. [audio]; no allocation.

namespace ulvaren::plugin {

// Nothing when nFrames <= 0, nOut <= 0 or outputs is null. With n = min(nIn, nOut) (0 without
// inputs), output i < n takes input i (unless both are one buffer); every further output is a
// copy of output 0, or silence when n = 0.
void CopyInputsToOutputs(double** inputs, int nIn, double** outputs, int nOut, int nFrames);

}  // namespace ulvaren::plugin
