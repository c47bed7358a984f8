#include "src/dsp/smoother/smoother_processor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "src/dsp/guarded_inputs.h"

namespace {

constexpr float kMinAttackMs = 0.1f;
constexpr float kMinReleaseMs = 1.0f;
constexpr int kLongMinInnerBins = 6;
constexpr int kShortMinInnerBins = 2;

bool SameNodes(const SmootherSettings& a, const SmootherSettings& b) {
  return std::equal(std::begin(a.nodes), std::end(a.nodes), std::begin(b.nodes));
}

using namespace dsp_simd;

// The channel average of frame f (or of the frames from f on): the channels added to 0 in order,
// times gain.
template <class W>
DSP_INLINE W AverageAt(const float* const* samples, int channels, float gain, int f) {
  W sum = Broadcast<W>(0.0f);
  for (int ch = 0; ch < channels; ++ch) sum = sum + Load<W>(samples[ch] + f);
  return sum * gain;
}

}  // namespace

void SmootherProcessor::Prepare(double sampleRate) {
  mRate.Build(SmootherSampleRate(sampleRate));
  mNodeCurves.Invalidate();
  mSettingsApplied = false;
  Reset();
}

void SmootherProcessor::Reset() {
  mAnalysis.Reset();
  mFilter.Reset();
  mHopPos = 0;
  mStage = 0;
  mMaxCut = 0.0f;
}

void SmootherProcessor::SetSettings(const SmootherSettings& settings) {
  const SmootherSettings given = WithFiniteFields(settings);
  if (mSettingsApplied && given == mGivenSettings) return;

  const bool all = !mSettingsApplied;
  const SmootherSettings before = mSettings;
  mGivenSettings = given;
  mSettings = given;
  mSettings.depth = std::clamp(mSettings.depth, 0.0f, 1.0f);
  mSettings.detail = std::clamp(mSettings.detail, 0.0f, 1.0f);

  // The overall depth is read by each cut computation; the other fields shape tables.
  if (all || !SameNodes(mSettings, before)) BuildNodeCurves();
  const float attackMs = std::max(kMinAttackMs, mSettings.attackMs);
  if (all || attackMs != std::max(kMinAttackMs, before.attackMs))
    BuildSmoothingCoefficients(attackMs, mRate.sampleRate, mRate.attackTimeScale, mShape.attackCoef);
  const float releaseMs = std::max(kMinReleaseMs, mSettings.releaseMs);
  if (all || releaseMs != std::max(kMinReleaseMs, before.releaseMs))
    BuildSmoothingCoefficients(releaseMs, mRate.sampleRate, mRate.releaseTimeScale, mShape.releaseCoef);
  if (all || mSettings.detail != before.detail) UpdateDetailTables();
  mSettingsApplied = true;
}

void SmootherProcessor::BuildNodeCurves() {
  mNodeCurves.Build(mSettings.nodes, mRate.log2Freq, mShape.threshold, mShape.nodeDepth);
}

void SmootherProcessor::UpdateDetailTables() {
  BuildNeighbourhood(mSettings.detail, mRate.sampleRate, kLongMinInnerBins, mShape.longBounds);
  BuildNeighbourhood(mSettings.detail, mRate.sampleRate, kShortMinInnerBins, mShape.shortBounds);
}

void SmootherProcessor::ProcessBlock(const double* const* inputs, double* const* outputs, std::int32_t channels,
                                     std::int32_t frames) {
  const int n = std::clamp<std::int32_t>(channels, 0, SmootherFilter::kMaxChannels);
  if (n == 0) return;
  const float g = 1.0f / static_cast<float>(n);

  for (int i = 0; i < frames;) {
    // A run ends before the next kernel swap, so that the kernels of its outputs are those in
    // force after its first frame; the other hop steps need only the analysis ring, which fills
    // frame by frame. All inputs of a run are read before any of its outputs is written.
    const std::uint64_t toSwap = (kSwapAt + kSmootherHop - (mHopPos + 1)) % kSmootherHop;
    const int untilSwap = toSwap == 0 ? kSmootherHop : static_cast<int>(toSwap);
    const int run = std::min({frames - i, untilSwap, SmootherFilter::kMaxRun});
    mFilter.BeginRun();
    float* samples[SmootherFilter::kMaxChannels] = {};
    for (int ch = 0; ch < n; ++ch) samples[ch] = mFilter.RunInput(ch);
    float average[SmootherFilter::kMaxRun];
    RunOnPath(mPath, [&]<class V>() DSP_LOOP {
      for (int ch = 0; ch < n; ++ch) dsp_inputs::ReadGuarded<V>(inputs[ch] + i, samples[ch], run);
      int f = 0;
      for (; f + kLanes<V> <= run; f += kLanes<V>) Store(average + f, AverageAt<V>(samples, n, g, f));
      for (; f < run; ++f) average[f] = AverageAt<float>(samples, n, g, f);
    });
    // Only the hop positions 32, 64, 96 and 128 can start a step: the frames before the next one
    // only join the ring.
    for (int j = 0; j < run;) {
      const std::uint64_t nextStep = (mHopPos / kStepSpacing + 1) * kStepSpacing;
      const int pushed = std::min(run - j, static_cast<int>(nextStep - mHopPos));
      mAnalysis.PushRun(average + j, pushed);
      mHopPos += static_cast<std::uint64_t>(pushed - 1);
      AdvanceHop();
      j += pushed;
    }
    mFilter.Render(n, run, outputs, i);
    i += run;
  }

  for (int ch = n; ch < channels; ++ch)
    if (outputs[ch] != inputs[ch] && frames > 0)
      std::memcpy(outputs[ch], inputs[ch], sizeof(double) * static_cast<std::size_t>(frames));
}

void SmootherProcessor::AdvanceHop() {
  ++mHopPos;
  if (mHopPos == kSmootherHop) {
    mHopPos = 0;
    UpdateAnalyzerSpectra();
    mStage = 1;
  } else if (mStage == 1 && mHopPos == kCutsAt) {
    ComputeCuts();
    mStage = 2;
  } else if (mStage == 2 && mHopPos == kDesignAt) {
    mSkipDesign = mMaxCut < kMinDesignCutDb;
    if (!mSkipDesign) DesignMinimumPhaseFilter();
    mStage = 3;
  } else if (mStage == 3 && mHopPos == kSwapAt) {
    SwapKernel();
    mStage = 0;
  }
}

void SmootherProcessor::UpdateAnalyzerSpectra() { mAnalysis.UpdateSpectra(mRate); }

void SmootherProcessor::ComputeCuts() {
  mMaxCut = mAnalysis.ComputeCuts(mRate, mShape, mSettings.depth);
  ++mHopCount;
}

void SmootherProcessor::DesignMinimumPhaseFilter() { mDesign.Design(mAnalysis.Cut(), mRate.smoothRadius); }

void SmootherProcessor::SwapKernel() {
  float* kernel = mFilter.BeginKernelSwap();
  if (mSkipDesign) {
    MakeIdentityKernel(kernel);
    mFilter.SetKernelIsIdentity(true);
  } else {
    mDesign.BuildKernel(kernel);
    // Also when the taps were not finite and the identity went in: the convolution then runs and
    // passes the dry sample.
    mFilter.SetKernelIsIdentity(false);
  }
}
