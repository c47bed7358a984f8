#pragma once
// The Smoother's audio path for its first two channels: the history of input samples, the current
// and the previous 512-tap kernel, and the 128-sample linear cross-fade between them. Samples are
// taken in runs of up to 64 frames that end before each kernel swap (the one hop step that
// changes the kernels), which lets the convolution work on several output samples at once.
// Audio thread only; nothing is allocated.

#include <cstddef>

#include "src/dsp/simd/simd_path.h"
#include "src/dsp/smoother/smoother_tables.h"

class SmootherFilter {
 public:
  static constexpr int kMaxChannels = 2;
  static constexpr int kMaxRun = 64;
  static constexpr int kFadeLength = 128;  // one hop: each new kernel fades in until the next one

  // path: the instruction set of the sums (the same results on each).
  explicit SmootherFilter(SimdPath path = DefaultSimdPath());

  // Silence in the history, the identity in both kernels, no fade.
  void Reset();

  // Opens a run; Store then takes frames 0..kMaxRun-1 of it, or they are written from RunInput on.
  void BeginRun();
  void Store(int channel, int frame, float sample) { mHistory[channel][mHistoryPos + frame] = sample; }
  float* RunInput(int channel) { return mHistory[channel] + mHistoryPos; }

  // Writes the output of the run's first `frames` frames for `channels` channels (1 or 2) to
  // outputs[ch][offset ...], advances the fade and closes the run. Each output is the kernel's
  // sum from tap 511 (oldest sample) to tap 0, in single precision; a non-finite result gives
  // the dry sample.
  void Render(int channels, int frames, double* const* outputs, int offset);

  // Keeps the current kernel as the previous one, starts the cross-fade, and returns the current
  // kernel for the caller to overwrite; SetKernelIsIdentity follows.
  float* BeginKernelSwap();
  void SetKernelIsIdentity(bool identity) { mKernelIsIdentity = identity; }

  const float* Kernel() const { return mKernel; }  // reversed: entry 511 multiplies the newest sample
  bool KernelIsIdentity() const { return mKernelIsIdentity; }

 private:
  static constexpr int kWindow = kSmootherTaps;
  static constexpr std::size_t kHistoryCapacity = 2048;  // compacted when a run would not fit

  // history[mHistoryPos + j] is frame j of the open run; the kWindow - 1 samples before
  // mHistoryPos are the older part of its window. BeginRun keeps kMaxRun frames of room after
  // mHistoryPos, so the vectors of a run never read past the end.
  DSP_ALIGNED float mHistory[kMaxChannels][kHistoryCapacity];
  std::size_t mHistoryPos = kWindow - 1;
  DSP_ALIGNED float mKernel[kSmootherTaps];
  DSP_ALIGNED float mPrevKernel[kSmootherTaps];
  bool mKernelIsIdentity = true;  // the identity from Reset or a skipped design: no convolution
  bool mPrevKernelIsIdentity = true;
  std::size_t mFadePos = kFadeLength;  // 0..128; 128 means no cross-fade
  SimdPath mPath;
};
