#include "src/dsp/smoother/smoother_filter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "src/dsp/smoother/smoother_design.h"

namespace {

using namespace dsp_simd;

constexpr int kMaxRun = SmootherFilter::kMaxRun;

struct RunSums {
  float sum[2][SmootherFilter::kMaxChannels][kMaxRun];  // [kernel][channel][frame]
};

// Sums of Kernels kernels over the windows of Channels channels, for the frames j0 onwards that
// Vectors vectors hold: window[c] + j is the oldest sample of frame j's window. Every lane
// accumulates from entry 0 of the kernel upwards, exactly as a scalar loop would.
template <class V, int Kernels, int Channels, int Vectors>
DSP_INLINE void SumGroup(const float* const* kernels, const float* const* windows, int j0, RunSums& out) {
  constexpr int kWidth = kLanes<V>;
  V acc[Kernels][Channels][Vectors] = {};
  for (int t = 0; t < kSmootherTaps; ++t)
    for (int c = 0; c < Channels; ++c)
      for (int v = 0; v < Vectors; ++v) {
        V w = Load<V>(windows[c] + j0 + kWidth * v + t);
        KeepInRegister(w);  // one load for both kernels
        // kernel[t] - 0 is a broadcast of kernel[t] (x - 0 is x, -0 included).
        for (int k = 0; k < Kernels; ++k) acc[k][c][v] = acc[k][c][v] + (kernels[k][t] - V{}) * w;
      }
  for (int k = 0; k < Kernels; ++k)
    for (int c = 0; c < Channels; ++c)
      for (int v = 0; v < Vectors; ++v) Store(out.sum[k][c] + j0 + kWidth * v, acc[k][c][v]);
}

// The run in groups of as many vectors as keep Kernels * Channels * Vectors accumulators in the
// registers (16 of them with AVX-512, 8 otherwise), then in pairs and single vectors. A run is
// not a multiple of the lanes: its last vector may reach past the last frame, up to kMaxRun (a
// multiple of every lane count), which BeginRun keeps inside the history and RunSums holds; the
// sums of those extra frames are not used.
template <class V, int Kernels, int Channels>
DSP_INLINE void SumRun(const float* const* kernels, const float* const* windows, int frames, RunSums& out) {
  constexpr int kWidth = kLanes<V>;
  constexpr int kAccumulators = kWidth == 16 ? 16 : 8;
  constexpr int kVectors = std::min(kAccumulators / (Kernels * Channels), kMaxRun / kWidth);
  static_assert(kMaxRun % kWidth == 0);
  int j0 = 0;
  for (; j0 + kWidth * kVectors <= frames; j0 += kWidth * kVectors)
    SumGroup<V, Kernels, Channels, kVectors>(kernels, windows, j0, out);
  if constexpr (kVectors > 2)
    for (; frames - j0 > kWidth; j0 += 2 * kWidth) SumGroup<V, Kernels, Channels, 2>(kernels, windows, j0, out);
  for (; j0 < frames; j0 += kWidth) SumGroup<V, Kernels, Channels, 1>(kernels, windows, j0, out);
}

template <class V>
DSP_INLINE void SumRunOf(int kernelCount, int channels, const float* const* kernels, const float* const* windows,
                         int frames, RunSums& out) {
  if (kernelCount == 1)
    channels == 1 ? SumRun<V, 1, 1>(kernels, windows, frames, out) : SumRun<V, 1, 2>(kernels, windows, frames, out);
  else
    channels == 1 ? SumRun<V, 2, 1>(kernels, windows, frames, out) : SumRun<V, 2, 2>(kernels, windows, frames, out);
}

}  // namespace

SmootherFilter::SmootherFilter(SimdPath path) : mHistory{}, mKernel{}, mPrevKernel{}, mPath(path) {}

void SmootherFilter::Reset() {
  std::memset(mHistory, 0, sizeof mHistory);
  mHistoryPos = kWindow - 1;
  MakeIdentityKernel(mKernel);
  MakeIdentityKernel(mPrevKernel);
  mKernelIsIdentity = mPrevKernelIsIdentity = true;
  mFadePos = kFadeLength;
}

void SmootherFilter::BeginRun() {
  if (mHistoryPos + kMaxRun <= kHistoryCapacity) return;
  for (auto& history : mHistory)
    std::memmove(history, history + mHistoryPos - (kWindow - 1), sizeof(float) * (kWindow - 1));
  mHistoryPos = kWindow - 1;
}

float* SmootherFilter::BeginKernelSwap() {
  std::memcpy(mPrevKernel, mKernel, sizeof mKernel);
  mPrevKernelIsIdentity = mKernelIsIdentity;
  mFadePos = 0;
  return mKernel;
}

void SmootherFilter::Render(int channels, int frames, double* const* outputs, int offset) {
  // The fade weight of each frame: 0, 1/128, ..., 127/128 from the swap sample on.
  bool fading[kMaxRun];
  float weight[kMaxRun];
  bool anyFade = false;
  for (int j = 0; j < frames; ++j) {
    fading[j] = mFadePos < kFadeLength;
    weight[j] = static_cast<float>(mFadePos) / static_cast<float>(kFadeLength);
    if (fading[j]) ++mFadePos;
    anyFade = anyFade || fading[j];
  }

  const float* kernels[2] = {};
  int kernelCount = 0;
  const int current = mKernelIsIdentity ? -1 : kernelCount;
  if (!mKernelIsIdentity) kernels[kernelCount++] = mKernel;
  const bool usePrev = anyFade && !mPrevKernelIsIdentity;
  const int previous = usePrev ? kernelCount : -1;
  if (usePrev) kernels[kernelCount++] = mPrevKernel;

  const float* windows[kMaxChannels] = {};
  for (int ch = 0; ch < channels; ++ch) windows[ch] = mHistory[ch] + mHistoryPos - (kWindow - 1);
  RunSums sums;
  if (kernelCount > 0)
    RunOnPath(mPath, [&]<class V>() DSP_LOOP { SumRunOf<V>(kernelCount, channels, kernels, windows, frames, sums); });

  for (int ch = 0; ch < channels; ++ch) {
    const float* dry = mHistory[ch] + mHistoryPos;
    double* out = outputs[ch] + offset;
    for (int j = 0; j < frames; ++j) {
      const float x = dry[j];
      float y = current >= 0 ? sums.sum[current][ch][j] : x;
      if (fading[j]) {
        const float e = previous >= 0 ? sums.sum[previous][ch][j] : x;
        y = (y - e) * weight[j] + e;
      }
      if (!std::isfinite(y)) y = x;
      out[j] = static_cast<double>(y);
    }
  }
  mHistoryPos += static_cast<std::size_t>(frames);
}
