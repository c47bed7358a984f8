#pragma once
// The audio path of one instance: Smoother, Width and Limiter in series over chunks of at most
// 256 frames, each with a 20 ms cross-fade when it is switched, the DELTA listening fade, resets
// on request or after a pause, the Limiter's delay kept while it is off, and the hand-offs of the
// analyser, the meters and the width readouts.
//
// Threads: Process on the host's audio thread (no lock, no allocation, no system call); Prepare
// where the host sets up or stops processing, never during Process; RequestReset and the
// readouts on any thread.

#include <atomic>
#include <cstdint>
#include <memory>

#include "src/dsp/limiter/limiter_processor.h"
#include "src/dsp/smoother/smoother_processor.h"
#include "src/dsp/width/width_processor.h"
#include "src/plugin/analyzer_reading.h"
#include "src/plugin/meter_hand_off.h"
#include "src/plugin/params.h"
#include "src/plugin/section_ramp.h"

namespace ulvaren::plugin {

// Monotonic time in nanoseconds; tests give their own.
using MonotonicClock = std::int64_t (*)();
std::int64_t SteadyClockNanoseconds();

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
  explicit SignalChain(MonotonicClock clock = SteadyClockNanoseconds);
  SignalChain(const SignalChain&) = delete;
  SignalChain& operator=(const SignalChain&) = delete;

  // The reset handler. On a rate other than the prepared one (a rate that is not a number always
  // is): prepares the processors, sets the ramp steps and puts each ramp fully on or off as the
  // parameters say. Always rebuilds the analyser bands. Returns the Limiter's lookahead length.
  int Prepare(double sampleRate, const ParameterValues& values);

  // Any thread: the next block resets the Smoother and the Limiter, clears the Width section's
  // decorrelator (keeping its mono decision) and mutes the Limiter until it holds fresh samples.
  void RequestReset() { mResetRequest.store(true, std::memory_order_relaxed); }

  // Audio thread: one block in place on the outputs, which already hold the inputs (the first
  // min(nIn, nOut) channels) or copies of output 0. A block of no frames changes nothing.
  void Process(double** outputs, int nFrames, const BlockContext& context);

  // Read by the editor's width readout without a lock.
  int GetWidthDecidedMode() const { return mWidthDecidedMode.load(std::memory_order_relaxed); }
  int GetLastInputChannels() const { return mLastInputChannels.load(std::memory_order_relaxed); }
  int GetLastOutputChannels() const { return mLastOutputChannels.load(std::memory_order_relaxed); }

  // The instance's monotonic clock; the editor's meters time their fall by it too.
  MonotonicClock Clock() const { return mClock; }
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

  const MonotonicClock mClock;
  std::unique_ptr<SmootherProcessor> mSmoother;
  SectionRamp mSmootherRamp;
  SectionRamp mDeltaRamp;
  double mDryBuffer[2][kChunkFrames] = {};
  AnalyzerHandOff mAnalyzer;
  WidthProcessor mWidth;
  SectionRamp mWidthRamp;
  std::atomic<int> mWidthDecidedMode{kWidthModeAuto};
  std::atomic<int> mLastInputChannels{2};
  std::atomic<int> mLastOutputChannels{2};
  LimiterProcessor mLimiter;
  SectionRamp mLimiterRamp;
  MeterHandOff mMeters;
  // Set by the idle handler (main thread) or the bypass path, taken by exchange in Process.
  std::atomic<bool> mResetRequest{false};
  std::int64_t mLastBlockTime = 0;  // at the end of the latest block; 0 = none since Prepare
  double mPreparedSampleRate = 0.0;
};

}  // namespace ulvaren::plugin
