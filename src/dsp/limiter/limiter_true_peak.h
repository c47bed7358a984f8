#pragma once
// The Limiter's 4x true-peak estimator: three band-limited fractional-delay interpolators that fill
// in the quarter positions between two samples, and a parabola through neighbouring points that
// finds the peak between them.

#include <array>
#include <cstring>

#include "src/dsp/simd/simd_path.h"

inline constexpr int kTruePeakTapCount = 32;
inline constexpr int kTruePeakPhaseCount = 3;  // the positions 1/4, 2/4 and 3/4 between two samples

// filters[j][m] multiplies the m-th oldest of the 32 newest samples (m = 0 oldest); phase j yields
// the band-limited value at window position 15 + (j + 1)/4, between the 16th and 17th oldest.
using TruePeakFilters = std::array<std::array<float, kTruePeakTapCount>, kTruePeakPhaseCount>;

// The last 32 values of one signal. Each value is stored twice, so the window below never wraps.
struct TruePeakHistory {
  float samples[2 * kTruePeakTapCount] = {};
  int newest = 0;  // 0..31

  void Push(float value) {
    newest = (newest + 1) & (kTruePeakTapCount - 1);
    samples[newest] = value;
    samples[newest + kTruePeakTapCount] = value;
  }
  // Pushes count values in order, leaving the window that pushing them one by one leaves (only the
  // last 32 can stay, and where the ring starts does not show).
  void PushRun(const float* values, int count) {
    if (count < kTruePeakTapCount) {
      for (int i = 0; i < count; ++i) Push(values[i]);
      return;
    }
    std::memcpy(samples, values + count - kTruePeakTapCount, sizeof(float) * kTruePeakTapCount);
    std::memcpy(samples + kTruePeakTapCount, samples, sizeof(float) * kTruePeakTapCount);
    newest = kTruePeakTapCount - 1;
  }
  // The last 32 values in time order, oldest first.
  const float* Window() const { return samples + newest + 1; }
};

// Least-squares fits of a fractional delay of 16 - j/4 samples (j = 1, 2, 3) to a band ending at
// 0.875 of the Nyquist frequency, normalised to unity gain at DC. Computes sines: set-up only.
TruePeakFilters DesignTruePeakFilters();

// The estimated true peak (linear, >= 0) over the channels, around window positions 15 to 16 of
// each history. phaseState holds one float per channel (the previous window's last phase) and is
// updated. 0 when numChannels <= 0.
float EstimateTruePeak(const TruePeakFilters& filters, const TruePeakHistory* histories, int numChannels,
                       float* phaseState);

// The same for the 32 values from windows[c] on, the oldest first.
float EstimateTruePeakAt(const TruePeakFilters& filters, const float* const* windows, int numChannels,
                         float* phaseState);

// The taps of the three phases with each one repeated across a row of 16 lanes, for the estimates
// of runs of frames, which multiply every lane by the same tap.
struct TruePeakRunTaps {
  explicit TruePeakRunTaps(const TruePeakFilters& filters);
  DSP_ALIGNED float lanes[kTruePeakPhaseCount][kTruePeakTapCount][16];
};

// The estimates of `frames` consecutive positions at once, the same bits as EstimateTruePeakAt
// called for each in turn: estimates[i] for the windows from windows[c] + i on, phaseState
// carried from one to the next. Reads up to 15 values past the last window.
void EstimateTruePeakRun(SimdPath path, const TruePeakRunTaps& taps, const float* const* windows, int numChannels,
                         int frames, float* phaseState, float* estimates);
