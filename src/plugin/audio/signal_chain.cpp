/*
 * Runs one instance's audio in place through three sections in a fixed order: Smoother, then
 * Width, then Limiter. Each section works over chunks of at most kChunkFrames frames and shares
 * one two-channel dry buffer with the others. A section is on only when its own active parameter
 * is set and the global bypass is not, and a SectionRamp fades it in and out. While a ramp is
 * between off and on, the section's output is cross-faded frame by frame against the dry copy.
 * Prepare runs on the reset thread for a new rate. Process resets the sections on request or after
 * a pause, then publishes width readouts, analyser data and meter values.
 */
#include "src/plugin/audio/signal_chain.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "src/plugin/audio/settings_builders.h"

namespace ulvaren::plugin {
namespace {

constexpr double kDefaultSampleRate = 48000.0;

// Looks up a parameter by its enum index, which must lie inside ParameterValues.
double At(const ParameterValues& values, int index) { return values[static_cast<std::size_t>(index)]; }

// The global bypass parameter turns every section off, whatever its own active switch says.
bool SectionOn(const ParameterValues& values, int activeIndex) {
  return !IsOn(At(values, kBypass)) && IsOn(At(values, activeIndex));
}

// Copies with memcpy, so from and to must not overlap; callers pass distinct buffers or skip
// identical ones.
void CopyFrames(const double* from, double* to, int n) {
  std::memcpy(to, from, static_cast<std::size_t>(n) * sizeof(double));
}

}  // namespace

// A null clock falls back to the steady clock, so mClock can be called from Process without a
// check.
SignalChain::SignalChain(halvorsk::platform::MonotonicClock clock)
    : mClock(clock ? std::move(clock) : halvorsk::platform::SteadyClockNanoseconds),
      mSmoother(std::make_unique<SmootherProcessor>()) {
  // DELTA listening starts off: nothing asked for it yet.
  mDeltaRamp.SetTo(false);
  // The processors start prepared for 48 kHz. mPreparedSampleRate starts at 0, so the first
  // Prepare still prepares them again, even at 48 kHz.
  mSmoother->Prepare(kDefaultSampleRate);
  mWidth.Prepare(kDefaultSampleRate);
  mLimiter.Prepare(kDefaultSampleRate);
}

int SignalChain::Prepare(double sampleRate, const ParameterValues& values) {
  if (!(sampleRate == mPreparedSampleRate)) {  // a NaN rate is never the prepared one
    // Everything in this branch runs only on a rate change. A second call with the same rate keeps
    // ramp positions, processor state and the pause clock.
    mPreparedSampleRate = sampleRate;
    mSmoother->Prepare(sampleRate);
    // All four ramps get one step, so every cross-fade lasts the same time at this rate.
    const double step = SectionRamp::StepFor(sampleRate);
    for (SectionRamp* ramp : {&mSmootherRamp, &mDeltaRamp, &mWidthRamp, &mLimiterRamp}) ramp->step = step;
    // Ramps jump straight to their targets here instead of fading, since Prepare never overlaps
    // Process.
    mSmootherRamp.SetTo(SectionOn(values, kSmootherActive));
    mDeltaRamp.SetTo(false);
    // Lines up the hand-off's last copied hop with the Smoother's count, so Update copies nothing
    // until the Smoother analyses again.
    mAnalyzer.SetLastHop(mSmoother->GetHopCount());
    mWidth.SetSettings(BuildWidthSettings(values));
    mWidth.Prepare(sampleRate);
    mWidthRamp.SetTo(SectionOn(values, kWidthActive));
    // Settings go in before Prepare, so the lookahead returned below follows the current
    // parameters.
    mLimiter.SetSettings(BuildLimiterSettings(values));
    mLimiter.Prepare(sampleRate);
    mLimiterRamp.SetTo(SectionOn(values, kLimiterActive));
    mLastBlockTime = 0;  // the first block after a new preparation is never a gap
  }
  // The bands are rebuilt on every call, even when the rate is unchanged.
  mAnalyzer.SetBands(BuildAnalyzerBands(sampleRate));
  // OnReset stores this as the Limiter latency and derives the host latency from it.
  return mLimiter.GetLookaheadLength();
}

void SignalChain::ResetSections() {
  // Runs in Process before any section touches the block. Only the Width section's decorrelator is
  // cleared, so its settings and mono decision stay.
  mSmoother->Reset();
  mWidth.ClearDecorrelator();
  mLimiter.Reset();
  mLimiter.MuteUntilRefilled();
}

void SignalChain::Process(double** outputs, int nFrames, const BlockContext& context) {
  // Returns before the clock is read, so the pause is still measured from the last real block.
  if (nFrames <= 0 || context.values == nullptr) return;

  const std::int64_t now = mClock();
  // Example: a block ends at 1.00 s and the next starts at 1.25 s. The 250 ms pause exceeds 200
  // ms, so the sections reset. Offline rendering never counts as a gap, and a zero mLastBlockTime
  // means there was no earlier block.
  const bool gap = mLastBlockTime != 0 && !context.renderingOffline && now - mLastBlockTime > kGapNanoseconds;
  // The exchange clears the request as it reads it, so any number of requests raised before this
  // block cause a single reset.
  const bool requested = mResetRequest.exchange(false, std::memory_order_relaxed);
  if (requested || gap) ResetSections();

  // With no output array every section sees zero output channels, and each Run then never indexes
  // outputs.
  const int nOut = outputs != nullptr ? std::max(0, context.nOut) : 0;
  BlockContext c = context;
  c.nOut = nOut;
  c.nIn = std::max(0, context.nIn);
  RunSmoother(outputs, nFrames, c);
  mLastInputChannels.store(c.nIn, std::memory_order_relaxed);
  mLastOutputChannels.store(nOut, std::memory_order_relaxed);
  RunWidth(outputs, nFrames, c);
  RunLimiter(outputs, nFrames, c);

  // Read after processing, so the gap test measures the idle time between blocks, not this block's
  // own work.
  mLastBlockTime = mClock();
}

// Processes at most two channels, the smaller of the input and output counts. Any further output
// channels then receive copies of channel 0.
void SignalChain::RunSmoother(double** outputs, int nFrames, const BlockContext& context) {
  const ParameterValues& values = *context.values;
  const int ch = std::min({context.nIn, context.nOut, 2});
  const bool active = SectionOn(values, kSmootherActive);
  const SectionRamp::BlockStart start = mSmootherRamp.StartBlock(active);
  // With the Smoother off, or no channel to process, DELTA drops at once without a fade and the
  // analyser's next reading becomes invalid.
  if (!start.running || ch <= 0) {
    mDeltaRamp.SetTo(false);
    mAnalyzer.MarkStale();
    return;
  }

  // On the block where the ramp starts running, the Smoother begins from cleared state.
  if (start.first) mSmoother->Reset();
  mSmoother->SetSettings(BuildSmootherSettings(values));
  // DELTA applies only while the Smoother is on. Its ramp keeps running while the value is above
  // 0, so leaving DELTA fades out instead of cutting.
  const bool delta = active && context.deltaView;
  mDeltaRamp.active = delta;
  mDeltaRamp.running = delta || mDeltaRamp.value > 0.0;

  // Settled fully on without DELTA, the output is the processed signal: no dry copy, no fade.
  const bool settled = mSmootherRamp.IsFullyOn() && mDeltaRamp.IsFullyOff();
  double* chunk[2] = {};
  // Example: 600 frames run as chunks of 256, 256 and 88, so each dry copy fits mDryBuffer.
  for (int offset = 0; offset < nFrames; offset += kChunkFrames) {
    const int n = std::min(kChunkFrames, nFrames - offset);
    for (int c = 0; c < ch; ++c) {
      chunk[c] = outputs[c] + offset;
      // The dry copy must be taken before ProcessBlock, which overwrites chunk in place.
      if (!settled) CopyFrames(chunk[c], mDryBuffer[c], n);
    }
    mSmoother->ProcessBlock(chunk, chunk, ch, n);
    if (settled) continue;
    for (int i = 0; i < n; ++i) {
      // Each ramp advances once per frame and is shared by both channels, so the channels stay in
      // step.
      const double m = mSmootherRamp.Advance();
      const double d = mDeltaRamp.Advance();
      for (int c = 0; c < ch; ++c) {
        const double dry = mDryBuffer[c][i];
        // m fades from dry to processed while the Smoother switches. d then fades that result
        // toward the part the Smoother removes.
        const double y = CrossFade(dry, chunk[c][i], m);
        chunk[c][i] = CrossFade(y, dry - y, d);  // dry - y: what the Smoother removes
      }
    }
  }
  for (int c = ch; c < context.nOut; ++c) {
    // Skipped when the host passes the same buffer twice, which memcpy must not be given.
    if (outputs[c] != outputs[0]) CopyFrames(outputs[0], outputs[c], nFrames);
  }

  const SmootherProcessor& s = *mSmoother;
  // Reached only when the Smoother stage ran; the early return above handles the other case with
  // MarkStale.
  mAnalyzer.Update({s.GetHopCount(), s.GetExcessDb(), s.IsKernelIdentity(), s.GetKernel()}, context.editorOpen);
}

void SignalChain::RunWidth(double** outputs, int nFrames, const BlockContext& context) {
  const ParameterValues& values = *context.values;
  const bool stereoOut = context.nOut >= 2;
  // Width needs a stereo output. With fewer than two outputs its ramp is started as inactive and
  // the audio is left untouched.
  const SectionRamp::BlockStart start = mWidthRamp.StartBlock(SectionOn(values, kWidthActive) && stereoOut);
  if (start.running && stereoOut) {
    // Fewer than two connected inputs count as a mono input, which resolves Auto mode to mono
    // below.
    mWidth.SetInputIsMono(context.nIn < 2);
    mWidth.SetSettings(BuildWidthSettings(values));
    if (start.first) mWidth.Reset();
    // Fully on, the processor writes straight into the outputs. Otherwise each chunk is saved dry
    // first and faded against its processed result.
    const bool settled = mWidthRamp.IsFullyOn();
    for (int offset = 0; offset < nFrames; offset += kChunkFrames) {
      const int n = std::min(kChunkFrames, nFrames - offset);
      double* chunk[2] = {outputs[0] + offset, outputs[1] + offset};
      if (settled) {
        mWidth.ProcessBlock(chunk, chunk, n);
        continue;
      }
      CopyFrames(chunk[0], mDryBuffer[0], n);
      CopyFrames(chunk[1], mDryBuffer[1], n);
      mWidth.ProcessBlock(chunk, chunk, n);
      for (int i = 0; i < n; ++i) {
        const double v = mWidthRamp.Advance();
        chunk[0][i] = CrossFade(mDryBuffer[0][i], chunk[0][i], v);
        chunk[1][i] = CrossFade(mDryBuffer[1][i], chunk[1][i], v);
      }
    }
  }

  // Published in every block, even when Width did not run. A fixed mode is published as set; Auto
  // resolves to mono for a mono input and otherwise to the detector's decision.
  int decided = mWidth.GetSettings().mode;
  if (decided == kWidthModeAuto) decided = mWidth.GetInputIsMono() ? kWidthModeMono : mWidth.GetDetectorDecision();
  mWidthDecidedMode.store(decided, std::memory_order_relaxed);
}

void SignalChain::RunLimiter(double** outputs, int nFrames, const BlockContext& context) {
  const ParameterValues& values = *context.values;
  // With one output, both chunk pointers address channel 0, and only chunk[0] is used since chL is
  // 1.
  const int chL = std::min(context.nOut, 2);
  const SectionRamp::BlockStart start = mLimiterRamp.StartBlock(SectionOn(values, kLimiterActive));
  const bool metering = context.editorOpen;
  // Also while off, so that the delay follows Lookahead and True Peak at all times.
  mLimiter.SetSettings(BuildLimiterSettings(values));
  mLimiter.SetMeteringActive(metering);

  // These stay 0, and are published as such, when there is no output channel, or when the Limiter
  // is off and no meter is shown.
  float reduction = 0.0f;
  float peak = 0.0f;
  if (chL > 0) {
    if (start.running && start.first) mLimiter.Reset();
    const bool settled = mLimiterRamp.IsFullyOn();
    double* dry[2] = {mDryBuffer[0], mDryBuffer[1]};
    for (int offset = 0; offset < nFrames; offset += kChunkFrames) {
      const int n = std::min(kChunkFrames, nFrames - offset);
      double* chunk[2] = {outputs[0] + offset, outputs[chL - 1] + offset};
      // While off, the Limiter still passes audio through ProcessInactive, so its delay stays the
      // same.
      if (!start.running) {
        mLimiter.ProcessInactive(chunk, chunk, chL, n);
        continue;
      }
      if (settled) {
        mLimiter.ProcessBlock(chunk, chunk, chL, n);
        continue;
      }
      // Against the Limiter's own delayed input, so switching it never changes the delay.
      mLimiter.ProcessBlock(chunk, chunk, chL, n, dry);
      for (int i = 0; i < n; ++i) {
        const double v = mLimiterRamp.Advance();
        for (int c = 0; c < chL; ++c) chunk[c][i] = CrossFade(dry[c][i], chunk[c][i], v);
      }
    }
    // Taken in every block, but while the Limiter is off these peaks are discarded.
    const LimiterMeterPeaks peaks = mLimiter.TakeMeterPeaks();
    if (start.running) {
      reduction = peaks.reductionDb;
      peak = peaks.outputPeak;
    } else if (metering) {
      // While off, the output peak is measured straight from the outputs over the whole block.
      for (int c = 0; c < chL; ++c) {
        for (int i = 0; i < nFrames; ++i) peak = std::max(peak, std::fabs(static_cast<float>(outputs[c][i])));
      }
    }
  }
  // Published in every block, so the host's reduction query reads 0 while the Limiter is off.
  mMeters.Publish(reduction, peak, metering);
}

}  // namespace ulvaren::plugin
