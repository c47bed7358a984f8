#pragma once
// The Smoother: a spectral resonance suppressor. Every 128 samples it analyses the average of its
// first two channels, measures how far each bin stands above its neighbourhood, turns that into a
// cut shaped by six nodes, and applies the cut through a 512-tap minimum-phase filter, with no
// delay. It computes in single precision: even where it cuts nothing, the output is the input
// rounded to float. All storage is inline (about 300 KB): keep it on the heap. Nothing allocates.
//
// Threads: Prepare runs where the plug-in's reset runs; everything else on the audio thread. The
// owner keeps calls from overlapping; there are no locks.

#include <cstdint>

#include "src/dsp/smoother/smoother_analysis.h"
#include "src/dsp/smoother/smoother_design.h"
#include "src/dsp/smoother/smoother_filter.h"
#include "src/dsp/smoother/smoother_node_curves.h"
#include "src/dsp/smoother/smoother_settings.h"
#include "src/dsp/smoother/smoother_tables.h"

class SmootherProcessor {
 public:
  SmootherProcessor() = default;
  SmootherProcessor(const SmootherProcessor&) = delete;
  SmootherProcessor& operator=(const SmootherProcessor&) = delete;

  // Builds the tables of the sample rate (not finite, or not above 0 in single precision: 48000),
  // makes the next SetSettings rebuild everything, and resets.
  void Prepare(double sampleRate);

  // Silence, the identity kernel, a new hop cycle. Keeps the settings, the tables and the hop count.
  void Reset();

  // Applies a record: non-finite fields take their defaults; returns at once when the record equals
  // the last one given, and otherwise rebuilds only the tables the changed fields shape.
  void SetSettings(const SmootherSettings& settings);

  // Filters channels 0 and 1 (the input and output arrays may be the same); later channels are
  // copied through unchanged. A channel count of 0 or less changes nothing. Samples of channels 0
  // and 1 pass GuardedInput (input_guard.h): damaged ones are filtered and analysed as silence.
  void ProcessBlock(const double* const* inputs, double* const* outputs, std::int32_t channels, std::int32_t frames);

  // Read by the analyser hand-off, on the audio thread, right after ProcessBlock.
  const float* GetKernel() const { return mFilter.Kernel(); }  // 512 taps, reversed (entry 511 is tap 0)
  bool IsKernelIdentity() const { return mFilter.KernelIsIdentity(); }
  const float* GetExcessDb() const { return mAnalysis.Excess(); }  // 1025 bins of the long analysis
  std::uint64_t GetHopCount() const { return mHopCount; }          // cut computations since construction

 private:
  // The hop cycle: analysis at hop position 0, cuts at 32, design at 64, kernel swap at 96.
  static constexpr std::uint64_t kCutsAt = 32;
  static constexpr std::uint64_t kDesignAt = 64;
  static constexpr std::uint64_t kSwapAt = 96;
  static constexpr std::uint64_t kStepSpacing = 32;  // every step stands at a multiple of it
  static constexpr float kMinDesignCutDb = 0.01f;  // below this largest cut the kernel is the identity

  void BuildNodeCurves();
  void UpdateDetailTables();
  void AdvanceHop();
  void UpdateAnalyzerSpectra();
  void ComputeCuts();
  void DesignMinimumPhaseFilter();
  void SwapKernel();

  SmootherSettings mSettings;       // in force: non-finite fields replaced, depth and detail clamped
  SmootherSettings mGivenSettings;  // as last given (non-finite fields replaced), for the early return
  bool mSettingsApplied = false;    // SetSettings has built the tables since the last Prepare
  SmootherRateTables mRate;
  SmootherSettingsTables mShape;
  SmootherNodeCurves mNodeCurves;
  SmootherAnalysis mAnalysis;
  SmootherFilterDesign mDesign;
  SmootherFilter mFilter;
  SimdPath mPath = DefaultSimdPath();  // of the input loops; the sections take theirs too
  std::uint64_t mHopPos = 0;  // samples since the last analysis, 0..127
  std::int32_t mStage = 0;    // 0 waiting for the analysis, 1 analysed, 2 cuts computed, 3 designed
  bool mSkipDesign = true;    // the last design step found no cut
  float mMaxCut = 0.0f;       // dB, of the last cut computation
  std::uint64_t mHopCount = 0;
};
