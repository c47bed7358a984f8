#include "src/dsp/smoother/smoother_filter.h"

#include <algorithm>
#include <cfloat>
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

// The output of the frames at j (one, or a vector of them): the current kernel's sum, faded from
// the previous kernel's by the weight while fading, the dry sample where that is not finite. The
// sums of an identity kernel are the dry samples themselves.
template <class W>
DSP_INLINE W OutputAt(const float* dry, const float* current, const float* previous, bool fading, float fadeStart,
                      int j) {
  const W x = Load<W>(dry + j);
  W y = Load<W>(current + j);
  if (fading) {
    const W e = Load<W>(previous + j);
    const W weight = (fadeStart + ToFloat<W>(Iota<W>(j))) / static_cast<float>(SmootherFilter::kFadeLength);
    y = (y - e) * weight + e;
  }
  return Select(Magnitude(y) <= FLT_MAX, y, x);  // false for NaN and infinity
}

// out[j] for the frames from `from` to `to` (in double precision).
template <class V>
DSP_INLINE void WriteOutputs(const float* dry, const float* current, const float* previous, bool fading,
                             float fadeStart, int from, int to, double* out) {
  constexpr int kHalf = kLanes<V> / 2;
  int j = from;
  for (; j + kLanes<V> <= to; j += kLanes<V>) {
    const V y = OutputAt<V>(dry, current, previous, fading, fadeStart, j);
    const auto low = LowToDouble(y), high = HighToDouble(y);
    std::memcpy(out + j, &low, sizeof low);
    std::memcpy(out + j + kHalf, &high, sizeof high);
  }
  for (; j < to; ++j) out[j] = static_cast<double>(OutputAt<float>(dry, current, previous, fading, fadeStart, j));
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
  // The first frames of the run fade, with the weights 0, 1/128, ..., 127/128 from the swap sample
  // on (the fade position, and then one more each frame).
  const int fadeFrames =
      static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(frames), kFadeLength - mFadePos));
  const float fadeStart = static_cast<float>(mFadePos);
  mFadePos += static_cast<std::size_t>(fadeFrames);
  const bool anyFade = fadeFrames > 0;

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
    const float* currentSums = current >= 0 ? sums.sum[current][ch] : dry;
    const float* previousSums = previous >= 0 ? sums.sum[previous][ch] : dry;
    double* out = outputs[ch] + offset;
    RunOnPath(mPath, [&]<class V>() DSP_LOOP {
      WriteOutputs<V>(dry, currentSums, previousSums, true, fadeStart, 0, fadeFrames, out);
      WriteOutputs<V>(dry, currentSums, previousSums, false, fadeStart, fadeFrames, frames, out);
    });
  }
  mHistoryPos += static_cast<std::size_t>(frames);
}
