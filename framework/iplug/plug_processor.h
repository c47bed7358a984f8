#pragma once
// The processing side of a plug-in: the audio callback the plug-in overrides, and the per-block
// entry the binding calls with the host's buffers.
//
// The binding's order: SetRenderingOffline and PrepareProcessing (sample rate, maximum block size,
// then OnReset) when the host sets up processing; per block, the parameter changes of the block
// (IPlugAPIBase::SetParameterFromHostProcessing), SetBypassed, then ProcessBuffers; ResetProcessing
// when the host stops processing. Values that cross threads (latency, bypass, offline, rate,
// block size, channel counts) are atomics: their getters and setters are [any].

#include <atomic>

#include "framework/iplug/bypass_delay.h"
#include "framework/iplug/channel_io.h"
#include "framework/iplug/config.h"

namespace iplug {

class IPlugProcessor {
 public:
  // The largest latency the bypass delay can follow; SetLatency clips to it.
  static constexpr int kMaxLatency = BypassDelay::kMaxDelayFrames;
  // Sample rate and block size until the host sets up processing.
  static constexpr double kDefaultSampleRate = 48000.0;
  static constexpr int kDefaultBlockSize = 1024;

  explicit IPlugProcessor(const Config& config);
  virtual ~IPlugProcessor();
  IPlugProcessor(const IPlugProcessor&) = delete;
  IPlugProcessor& operator=(const IPlugProcessor&) = delete;

  // --- What the plug-in overrides ---------------------------------------------------------------

  // [audio]: one block of 64-bit samples, NChannelsConnected inputs and outputs (inputs and
  // outputs may be the same buffers). Not called while the host bypasses the plug-in. No lock, no
  // allocation. Also called with no connected output (outputs may then be null). The default
  // passes the inputs through.
  virtual void ProcessBlock(double** inputs, double** outputs, int nFrames);
  // [reset]: when the host sets up processing, after the sample rate and block size are set, and
  // when it stops processing (maybe on its audio thread); never during ProcessBlock.
  virtual void OnReset() {}
  // [audio], for each block the framework passes through itself while the host bypasses
  // the plug-in (ProcessBlock is not called for it). No lock, no allocation.
  virtual void OnBypassedBlock() {}

  // --- What the plug-in reads ---------------------------------------------------------------------

  double GetSampleRate() const { return mSampleRate.load(std::memory_order_relaxed); }
  // The largest block the host announced; ProcessBlock never gets more frames.
  int GetBlockSize() const { return mBlockSize.load(std::memory_order_relaxed); }
  // Connected channels of the current block.
  int NChannelsConnected(ERoute direction) const {
    return (direction == kInput ? mInputsConnected : mOutputsConnected).load(std::memory_order_relaxed);
  }
  bool GetBypassed() const { return mBypassed.load(std::memory_order_relaxed); }
  bool GetRenderingOffline() const { return mRenderingOffline.load(std::memory_order_relaxed); }
  int GetLatency() const { return mLatency.load(std::memory_order_relaxed); }
  // [any]; lock-free and allocation-free. Clipped to 0 .. kMaxLatency. Only the framework's
  // value changes: telling the host is the binding's latency setter.
  void SetLatency(int samples);

  const ChannelIO& GetChannelIO() const { return mChannelIO; }
  bool LegalIO(int nIn, int nOut) const { return mChannelIO.LegalIO(nIn, nOut); }
  int MaxNChannels(ERoute direction) const { return mChannelIO.MaxNChannels(direction); }

  // --- The binding's entry points ---------------------------------------------------------------------

  // [reset]: stores the rate (a rate that is not a positive number keeps the previous one) and the
  // block size, then ResetProcessing.
  void PrepareProcessing(double sampleRate, int maxBlockSize);
  // [reset]: clears the bypass delay, then OnReset.
  void ResetProcessing();
  void SetBypassed(bool bypassed) { mBypassed.store(bypassed, std::memory_order_relaxed); }
  void SetRenderingOffline(bool offline) { mRenderingOffline.store(offline, std::memory_order_relaxed); }

  // [audio], once per block of at most GetBlockSize frames, after the block's parameter
  // changes were applied. Sets the connected channel counts; then, while the host bypasses the
  // plug-in, passes the inputs through delayed by GetLatency, else calls ProcessBlock. Every
  // pointer up to nIn and nOut must hold nFrames samples; null arrays count as no channels.
  void ProcessBuffers(double** inputs, int nIn, double** outputs, int nOut, int nFrames);

 private:
  ChannelIO mChannelIO;
  BypassDelay mBypassDelay;
  std::atomic<double> mSampleRate{kDefaultSampleRate};
  std::atomic<int> mBlockSize{kDefaultBlockSize};
  std::atomic<int> mInputsConnected{0};
  std::atomic<int> mOutputsConnected{0};
  std::atomic<int> mLatency{0};
  std::atomic<bool> mBypassed{false};
  std::atomic<bool> mRenderingOffline{false};
};

}  // namespace iplug
