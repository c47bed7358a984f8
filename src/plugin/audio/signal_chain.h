#pragma once
// The audio path of one instance: Smoother, Width and Limiter in series over chunks of at most
// 256 frames, each with a 20 ms cross-fade when it is switched, the DELTA listening fade, resets
// on request or after a pause, the Limiter's delay kept while it is off, and the hand-offs of the
// analyser, the meters and the width readouts.
//
// Threads, in the plug-in's vocabulary (framework/vst3/plug_vst3.h): Process [audio], with no
// lock, no allocation and no system call; Prepare [reset], never during Process; RequestReset and
// the readouts [any].

#include <atomic>
#include <cstdint>
#include <memory>

#include "src/dsp/limiter/limiter_processor.h"
#include "src/dsp/smoother/smoother_processor.h"
#include "src/dsp/width/width_processor.h"
#include "src/platform/monotonic_clock.h"
#include "src/plugin/audio/section_ramp.h"
#include "src/plugin/handoff/analyzer_hand_off.h"
#include "src/plugin/handoff/meter_hand_off.h"
#include "src/plugin/params/params.h"

namespace ulvaren::plugin {

// What one block brings besides its audio.
struct BlockContext {
  const ParameterValues* values = nullptr;  // read once at the start of the block
  int nIn = 0;                              // connected channels
  int nOut = 0;
  bool renderingOffline = false;
  bool editorOpen = false;  // feed the meters and the analyser
  bool deltaView = false;   // the editor's DELTA latch
};

class SignalChain {
 public:
  // The sections run over chunks of this many frames, the size of the dry buffer.
  static constexpr int kChunkFrames = 256;
  // A pause between blocks longer than this resets the sections, outside offline rendering.
  static constexpr std::int64_t kGapNanoseconds = 200'000'000;

  // Every processor prepared for 48 kHz; the ramps on, running, with the 48 kHz step.
  explicit SignalChain(halvorsk::platform::MonotonicClock clock = halvorsk::platform::SteadyClockNanoseconds);
  SignalChain(const SignalChain&) = delete;
  SignalChain& operator=(const SignalChain&) = delete;

  // [reset] On a rate other than the prepared one (a rate that is not a number always
  // is): prepares the processors, sets the ramp steps and puts each ramp fully on or off as the
  // parameters say. Always rebuilds the analyser bands. Returns the Limiter's lookahead length.
  int Prepare(double sampleRate, const ParameterValues& values);

  // [any] The next block resets the Smoother and the Limiter, clears the Width section's
  // decorrelator (keeping its mono decision) and mutes the Limiter until it holds fresh samples.
  void RequestReset() { mResetRequest.store(true, std::memory_order_relaxed); }

  // [audio] One block in place on the outputs, which already hold the inputs (the first
  // min(nIn, nOut) channels) or copies of output 0. A block of no frames changes nothing.
  void Process(double** outputs, int nFrames, const BlockContext& context);

  // [any] The latest block's width readouts, read by the editor without a lock.
  int GetWidthDecidedMode() const { return mWidthDecidedMode.load(std::memory_order_relaxed); }
  int GetLastInputChannels() const { return mLastInputChannels.load(std::memory_order_relaxed); }
  int GetLastOutputChannels() const { return mLastOutputChannels.load(std::memory_order_relaxed); }

  // The instance's monotonic clock, fixed at construction; the editor's meters time their fall by
  // it too.
  const halvorsk::platform::MonotonicClock& Clock() const { return mClock; }
  MeterHandOff& Meters() { return mMeters; }
  AnalyzerHandOff& Analyzer() { return mAnalyzer; }
  const AnalyzerHandOff& Analyzer() const { return mAnalyzer; }
  const SmootherProcessor& Smoother() const { return *mSmoother; }
  const LimiterProcessor& Limiter() const { return mLimiter; }

 private:
  void ResetSections();
  void RunSmoother(double** outputs, int nFrames, const BlockContext& context);
  void RunWidth(double** outputs, int nFrames, const BlockContext& context);
  void RunLimiter(double** outputs, int nFrames, const BlockContext& context);

  const halvorsk::platform::MonotonicClock mClock;
  // [audio] and [reset] only, never at once: the sections, their ramps and the dry buffer.
  std::unique_ptr<SmootherProcessor> mSmoother;
  SectionRamp mSmootherRamp;
  SectionRamp mDeltaRamp;
  double mDryBuffer[2][kChunkFrames] = {};
  AnalyzerHandOff mAnalyzer;  // [audio] -> [editor]
  WidthProcessor mWidth;
  SectionRamp mWidthRamp;
  // [audio] -> [any]: written after each block.
  std::atomic<int> mWidthDecidedMode{kWidthModeAuto};
  std::atomic<int> mLastInputChannels{2};
  std::atomic<int> mLastOutputChannels{2};
  LimiterProcessor mLimiter;
  SectionRamp mLimiterRamp;
  MeterHandOff mMeters;  // [audio] -> [any] (the host's query) and [host-call lock] (the meters)
  // [any] -> [audio]: raised by RequestReset (today only from the framework's pass-through path
  // while the host bypasses, on the audio thread), taken by exchange in Process.
  std::atomic<bool> mResetRequest{false};
  // [audio] and [reset]: at the end of the latest block; 0 = none since Prepare.
  std::int64_t mLastBlockTime = 0;
  double mPreparedSampleRate = 0.0;
};

}  // namespace ulvaren::plugin
