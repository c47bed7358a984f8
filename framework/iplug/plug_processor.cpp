/*
 * Carries each host block either through ProcessBlock or, while the host bypasses the plug-in,
 * through the bypass delay, and keeps rate, block size, latency and connected channel counts in
 * relaxed atomics. ProcessBuffers stores the block's channel counts before anything else, so
 * NChannelsConnected inside ProcessBlock describes that block. PrepareProcessing and
 * ResetProcessing both clear the delay before OnReset.
 */
#include "framework/iplug/plug_processor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace iplug {

IPlugProcessor::IPlugProcessor(const Config& config) : mChannelIO(config.channelIOStr) {
  // Prepare gets the larger of the declared maximum input and output channel counts.
  mBypassDelay.Prepare(std::max(mChannelIO.MaxNChannels(kInput), mChannelIO.MaxNChannels(kOutput)));
  SetLatency(config.latency);
}

IPlugProcessor::~IPlugProcessor() = default;

void IPlugProcessor::ProcessBlock(double** inputs, double** outputs, int nFrames) {
  // A null inputs array counts as no inputs, so every output is zeroed; with 2 inputs and 4
  // outputs, outputs 0-1 copy and 2-3 get silence.
  const int nIn = inputs != nullptr ? NChannelsConnected(kInput) : 0;
  const int nOut = NChannelsConnected(kOutput);
  for (int c = 0; c < nOut; ++c) {
    if (c < nIn) {
      // memmove, not memcpy, because the host may hand overlapping buffers; identical pointers are
      // skipped.
      if (outputs[c] != inputs[c]) std::memmove(outputs[c], inputs[c], sizeof(double) * static_cast<std::size_t>(nFrames));
    } else {
      std::fill_n(outputs[c], nFrames, 0.0);
    }
  }
}

void IPlugProcessor::SetLatency(int samples) {
  // A negative latency becomes 0.
  mLatency.store(std::clamp(samples, 0, kMaxLatency), std::memory_order_relaxed);
}

void IPlugProcessor::PrepareProcessing(double sampleRate, int maxBlockSize) {
  if (std::isfinite(sampleRate) && sampleRate > 0.0) mSampleRate.store(sampleRate, std::memory_order_relaxed);
  if (maxBlockSize > 0) mBlockSize.store(maxBlockSize, std::memory_order_relaxed);
  ResetProcessing();
}

void IPlugProcessor::ResetProcessing() {
  mBypassDelay.Clear();
  OnReset();
}

void IPlugProcessor::ProcessBuffers(double** inputs, int nIn, double** outputs, int nOut, int nFrames) {
  nIn = inputs != nullptr ? std::max(nIn, 0) : 0;
  nOut = outputs != nullptr ? std::max(nOut, 0) : 0;
  mInputsConnected.store(nIn, std::memory_order_relaxed);
  mOutputsConnected.store(nOut, std::memory_order_relaxed);
  // The counts are stored even for an empty block, so they never describe an earlier block.
  if (nFrames <= 0) return;

  if (GetBypassed()) {
    mBypassDelay.Process(inputs, outputs, nIn, nOut, nFrames, GetLatency());
    return;
  }
  // Fed before ProcessBlock, which may overwrite inputs that share the outputs' buffers.
  mBypassDelay.Feed(inputs, nIn, nFrames);
  // A zero count passes a null array, which ProcessBlock must accept for outputs.
  ProcessBlock(nIn > 0 ? inputs : nullptr, nOut > 0 ? outputs : nullptr, nFrames);
}

}  // namespace iplug
