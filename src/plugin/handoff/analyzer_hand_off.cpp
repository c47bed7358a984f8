/*
 * Carries the Smoother's analysis from the audio thread to the editor through relaxed atomics.
 * SetBands fixes which bins feed each display band. Update condenses the excess bins per band and
 * copies the kernel whenever the Smoother has a new hop. Read turns the copied kernel into
 * per-band attenuation through a 2048-point transform. SetLastHop after each preparation makes
 * Update wait for a fresh analysis.
 */
#include "src/plugin/handoff/analyzer_hand_off.h"

#include <algorithm>
#include <cmath>

namespace ulvaren::plugin {
namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;
// Keeps the logarithm finite where the kernel's response is exactly zero.
constexpr float kPowerFloor = 1e-20f;

}  // namespace

// Every atomic is zeroed here, so a Read before any Update shows zero levels and no kernel.
AnalyzerHandOff::AnalyzerHandOff() {
  for (auto& v : mBandFirstBin) v.store(0, kRelaxed);
  for (auto& v : mBandLastBin) v.store(0, kRelaxed);
  for (auto& v : mDisplaySpectrum) v.store(0.0f, kRelaxed);
  for (auto& v : mDisplayKernel) v.store(0.0f, kRelaxed);
}

void AnalyzerHandOff::SetBands(const AnalyzerBands& bands) {
  for (int i = 0; i < kAnalyzerBandCount; ++i) {
    const auto b = static_cast<std::size_t>(i);
    mBandFirstBin[b].store(bands.firstBin[b], kRelaxed);
    mBandLastBin[b].store(bands.lastBin[b], kRelaxed);
  }
}

void AnalyzerHandOff::Update(const SmootherAnalysisView& smoother, bool editorOpen) {
  mAnalyzerFresh.store(true, kRelaxed);
  // Fresh is set even while the editor is closed, but the display arrays are refreshed only while
  // it is open.
  if (!editorOpen) return;
  if (smoother.hopCount == mLastAnalyzerHop) return;  // nothing analysed since the last copy
  mLastAnalyzerHop = smoother.hopCount;

  for (std::size_t i = 0; i < kAnalyzerBandCount; ++i) {
    const int first = std::max(0, mBandFirstBin[i].load(kRelaxed));
    const int last = std::min(kExcessBins - 1, mBandLastBin[i].load(kRelaxed));
    // Bins are clamped to the excess range. A band whose first bin lies past its last keeps
    // kNoBandLevelDb.
    float level = kNoBandLevelDb;
    for (int k = first; k <= last; ++k) level = std::max(level, smoother.excessDb[k]);
    mDisplaySpectrum[i].store(level, kRelaxed);
  }

  const bool identity = smoother.kernelIsIdentity;
  // An identity kernel is not copied; the cleared flag alone tells Read to skip the transform.
  if (!identity) {
    for (std::size_t t = 0; t < kKernelTaps; ++t) mDisplayKernel[t].store(smoother.kernel[t], kRelaxed);
  }
  mDisplayKernelValid.store(!identity, kRelaxed);
}

SmootherAnalyzerReading AnalyzerHandOff::Read() {
  SmootherAnalyzerReading reading;
  for (std::size_t i = 0; i < kAnalyzerBandCount; ++i) reading.spectrum[i] = mDisplaySpectrum[i].load(kRelaxed);
  reading.valid = mAnalyzerFresh.load(kRelaxed);

  if (reading.valid && mDisplayKernelValid.load(kRelaxed)) {
    constexpr int kBins = RealFFT2048::kBins;
    float x[RealFFT2048::kSize] = {};
    // Reverses the stored kernel into tap order, so entry 511 becomes tap 0. The rest of x stays
    // zero as padding.
    for (int t = 0; t < kKernelTaps; ++t) x[t] = mDisplayKernel[static_cast<std::size_t>(kKernelTaps - 1 - t)].load(kRelaxed);
    float re[kBins];
    float im[kBins];
    mDisplayFFT.Forward(x, re, im);

    float attenuation[kBins];
    // The DC bin always shows no attenuation.
    attenuation[0] = 0.0f;
    for (int k = 1; k < kBins; ++k) {
      const float power = re[k] * re[k] + im[k] * im[k] + kPowerFloor;
      // Turns power into a non-negative cut in dB. A power of 0.01 gives 20 dB, and the floor caps
      // an exact zero at 200 dB.
      attenuation[k] = std::max(0.0f, -10.0f * std::log10(power));
      reading.maxAttenuation = std::max(reading.maxAttenuation, attenuation[k]);
    }
    for (std::size_t i = 0; i < kAnalyzerBandCount; ++i) {
      const int first = std::max(0, mBandFirstBin[i].load(kRelaxed));
      const int last = std::min(kBins - 1, mBandLastBin[i].load(kRelaxed));
      for (int k = first; k <= last; ++k) reading.attenuation[i] = std::max(reading.attenuation[i], attenuation[k]);
    }
  }
  // Stored on every Read, so GetMaxAttenuationDb follows the latest reading, valid or not.
  mMaxAttenuationDb.store(reading.maxAttenuation, kRelaxed);
  return reading;
}

}  // namespace ulvaren::plugin
