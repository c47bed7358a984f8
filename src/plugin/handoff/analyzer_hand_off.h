#pragma once
// The analyser hand-off from the audio thread to the editor's Smoother display: after each
// Smoother block the audio thread condenses the Smoother's per-bin excess into the display bands
// and copies its filter kernel; the editor turns them into a SmootherAnalyzerReading.
//
// [audio] -> [editor]: every shared value is a relaxed atomic, written by Update and MarkStale on
// the audio thread and read by Read in the editor's frames, with no lock and no copy protocol. A
// reading may mix two analyses or hold a half-copied kernel; it is drawn only, and the next frame
// corrects it.

#include <array>
#include <atomic>
#include <cstdint>

#include "src/dsp/fft/real_fft.h"
#include "src/dsp/smoother/analyzer_bands.h"
#include "src/dsp/smoother/smoother_analyzer_reading.h"

namespace ulvaren::plugin {

inline constexpr int kKernelTaps = 512;
inline constexpr int kExcessBins = 1025;
// The level shown for a band that holds no bin.
inline constexpr float kNoBandLevelDb = -100.0f;

// What the hand-off reads of the Smoother, right after its block (SmootherProcessor's accessors).
struct SmootherAnalysisView {
  std::uint64_t hopCount = 0;
  const float* excessDb = nullptr;  // kExcessBins values
  bool kernelIsIdentity = true;
  const float* kernel = nullptr;    // kKernelTaps values, reversed: entry 511 is tap 0
};

class AnalyzerHandOff {
 public:
  AnalyzerHandOff();
  AnalyzerHandOff(const AnalyzerHandOff&) = delete;
  AnalyzerHandOff& operator=(const AnalyzerHandOff&) = delete;

  // [reset] The new band table, and the hop count the Smoother stands at.
  void SetBands(const AnalyzerBands& bands);
  void SetLastHop(std::uint64_t hopCount) { mLastAnalyzerHop = hopCount; }

  // [audio] After each block in which the Smoother stage ran. The display arrays change only
  // while the editor is open and the Smoother has analysed again since the last copy.
  void Update(const SmootherAnalysisView& smoother, bool editorOpen);
  // [audio] In each block in which the Smoother stage did not run: the next reading is invalid.
  void MarkStale() { mAnalyzerFresh.store(false, std::memory_order_relaxed); }

  // [editor] The reading, with the kernel's attenuation per band from a 2048-point transform.
  SmootherAnalyzerReading Read();
  // [editor] The maxAttenuation of the latest reading (0 while there is no cut).
  float GetMaxAttenuationDb() const { return mMaxAttenuationDb.load(std::memory_order_relaxed); }

 private:
  std::array<std::atomic<std::int32_t>, kAnalyzerBandCount> mBandFirstBin;
  std::array<std::atomic<std::int32_t>, kAnalyzerBandCount> mBandLastBin;
  std::uint64_t mLastAnalyzerHop = 0;  // [audio] and [reset] only
  std::array<std::atomic<float>, kAnalyzerBandCount> mDisplaySpectrum;
  std::array<std::atomic<float>, kKernelTaps> mDisplayKernel;
  std::atomic<bool> mDisplayKernelValid{false};  // the copy holds a real (non-identity) kernel
  std::atomic<bool> mAnalyzerFresh{false};
  RealFFT2048 mDisplayFFT;  // [editor] only
  std::atomic<float> mMaxAttenuationDb{0.0f};
};

}  // namespace ulvaren::plugin
