// The audio callback [audio] and the reset handler [reset] of Ulvaren.
#include "src/plugin/audio/channel_copy.h"
#include "src/plugin/audio/floating_point_scope.h"
#include "src/plugin/audio/settings_builders.h"
#include "src/plugin/ulvaren.h"

using namespace ulvaren::plugin;

void Ulvaren::ProcessBlock(double** inputs, double** outputs, int nFrames) {
  if (nFrames <= 0) return;  // not a block: nothing processed, the pause clock not moved
  const ScopedFlushDenormals flushDenormals;
  const int nIn = NChannelsConnected(iplug::kInput);
  const int nOut = NChannelsConnected(iplug::kOutput);
  CopyInputsToOutputs(inputs, nIn, outputs, nOut, nFrames);

  const ParameterValues values = ReadParameterValues(*this);
  BlockContext context;
  context.values = &values;
  context.nIn = inputs != nullptr ? nIn : 0;
  context.nOut = nOut;
  context.renderingOffline = GetRenderingOffline();
  context.editorOpen = mEditorOpen.load(std::memory_order_relaxed);
  context.deltaView = mDeltaView.load(std::memory_order_relaxed);
  mChain.Process(outputs, nFrames, context);
}

void Ulvaren::OnBypassedBlock() {
  // The first block after the host's bypass ends starts from fresh sections, as after a pause.
  mChain.RequestReset();
}

void Ulvaren::OnReset() {
  const ParameterValues values = ReadParameterValues(*this);
  const int lookahead = mChain.Prepare(GetSampleRate(), values);
  mLimiterLatency.store(lookahead, std::memory_order_relaxed);
  // From the parameters, as the idle handler computes it, so the two never disagree.
  const int latency = LatencyFor(values, lookahead);
  if (latency != GetLatency()) {
    // Only stored here: the idle handler tells the host, outside the host's set-up call.
    IPlugProcessor::SetLatency(latency);
    mLatencyChanged.store(true, std::memory_order_relaxed);
  }
}
