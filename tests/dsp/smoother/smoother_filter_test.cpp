/*
 * Compares SmootherFilter, on every SIMD path, bit for bit with ReferenceFilter. ReferenceFilter
 * is a scalar model with a history per channel and a 128-frame linear fade from the previous
 * kernel after each swap. It uses the dry sample for an identity kernel and wherever the output is
 * not finite. Each run stores its frames sample by sample with Store and then renders them in one
 * Render call. Kernels are swapped only between runs: random ones, the identity, or one with an
 * infinite tap. Runs vary in length up to kMaxRun.
 */
#include "src/dsp/smoother/smoother_filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "src/dsp/smoother/smoother_design.h"
#include "tests/dsp/simd/simd_paths.h"

namespace {

// The obvious filter: one output at a time, each sum from kernel entry 0 (the oldest sample of the
// window) upwards, the cross-fade and the dry fallback as plain scalar code.
class ReferenceFilter {
 public:
  // The history starts with kSmootherTaps - 1 zeros, so the first window is full and reads silence
  // before the signal begins.
  explicit ReferenceFilter(int channels) : mHistory(channels, std::vector<float>(kSmootherTaps - 1, 0.0f)) {
    MakeIdentityKernel(mKernel);
    MakeIdentityKernel(mPrev);
  }

  // The current kernel becomes the previous one, and the fade restarts from 0.
  void Swap(const float* kernel, bool identity) {
    std::memcpy(mPrev, mKernel, sizeof mKernel);
    mPrevIdentity = mIdentity;
    std::memcpy(mKernel, kernel, sizeof mKernel);
    mIdentity = identity;
    mFadePos = 0;
  }

  // One frame: the channels' samples in, their outputs back.
  std::vector<double> Frame(const std::vector<float>& x) {
    // mFadePos starts at 128, so nothing fades before the first swap. On the first frame after a
    // swap c is 0 and the output is still entirely the previous kernel's. At position 64 the mix
    // is half and half. From the 129th frame on, only the new kernel is heard.
    const bool fading = mFadePos < 128;
    const float c = static_cast<float>(mFadePos) / 128.0f;
    if (fading) ++mFadePos;
    std::vector<double> y(x.size());
    for (size_t ch = 0; ch < x.size(); ++ch) {
      std::vector<float>& h = mHistory[ch];
      h.push_back(x[ch]);
      // w points at the newest kSmootherTaps samples, with w[0] the oldest. The history grows by
      // one sample per frame and is never trimmed.
      const float* w = h.data() + h.size() - kSmootherTaps;
      float out = mIdentity ? x[ch] : Sum(mKernel, w);
      if (fading) {
        const float e = mPrevIdentity ? x[ch] : Sum(mPrev, w);
        // The mix is computed in float in this exact order, because the filter has to match it to
        // the bit.
        out = (out - e) * c + e;
      }
      // A NaN input or an infinite tap makes the sum non-finite, and such a frame falls back to
      // its own dry input.
      if (!std::isfinite(out)) out = x[ch];
      y[ch] = out;
    }
    return y;
  }

 private:
  static float Sum(const float* kernel, const float* w) {
    float acc = 0.0f;
    for (int t = 0; t < kSmootherTaps; ++t) acc += kernel[t] * w[t];
    return acc;
  }

  std::vector<std::vector<float>> mHistory;
  float mKernel[kSmootherTaps], mPrev[kSmootherTaps];
  bool mIdentity = true, mPrevIdentity = true;
  int mFadePos = 128;
};

enum class Swap { kNone, kRandom, kIdentity, kNonFinite };

TEST(SmootherFilter, RunsEqualTheScalarReferenceBitForBit) {
  struct Case {
    int channels;
    unsigned seed;
    std::vector<Swap> swaps;  // one per run, cycling
  };
  const Case kCases[] = {
      {2, 1, {Swap::kRandom, Swap::kNone, Swap::kNone, Swap::kNone, Swap::kNone, Swap::kRandom, Swap::kNone}},
      {1, 2, {Swap::kRandom, Swap::kNone, Swap::kNone, Swap::kRandom}},
      {2,
       3,
       {Swap::kRandom, Swap::kNone, Swap::kIdentity, Swap::kNone, Swap::kNone, Swap::kNone, Swap::kNone, Swap::kNone,
        Swap::kIdentity, Swap::kNone, Swap::kRandom, Swap::kNone}},
      {2, 4, {Swap::kNonFinite, Swap::kNone, Swap::kRandom, Swap::kNone}},
      {1, 5, {Swap::kNone}},
  };
  dsp_test::ForEachSimdPath([&](SimdPath) {
    for (const Case& c : kCases) {
      SCOPED_TRACE("seed " + std::to_string(c.seed));
      std::mt19937 rng(c.seed);
      std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
      std::uniform_int_distribution<int> runLength(1, SmootherFilter::kMaxRun);
      auto filter = std::make_unique<SmootherFilter>();
      filter->Reset();
      ReferenceFilter reference(c.channels);
      std::vector<std::vector<double>> out(c.channels, std::vector<double>(SmootherFilter::kMaxRun));
      std::vector<double*> outs(c.channels);
      for (int ch = 0; ch < c.channels; ++ch) outs[ch] = out[ch].data();

      int frames = 0, mismatches = 0;
      for (int run = 0; frames < 6000; ++run) {
        const Swap swap = c.swaps[run % c.swaps.size()];
        if (swap != Swap::kNone) {
          float kernel[kSmootherTaps];
          // The taps are random but small (|v| <= 0.05), so sums of 512 inputs in [-1, 1] stay
          // finite.
          for (float& v : kernel) v = sample(rng) * 0.05f;
          if (swap == Swap::kIdentity) MakeIdentityKernel(kernel);
          // One infinite tap makes every sum non-finite, so while that kernel is current or
          // previous, every frame falls back to dry.
          if (swap == Swap::kNonFinite) kernel[200] = std::numeric_limits<float>::infinity();
          std::memcpy(filter->BeginKernelSwap(), kernel, sizeof kernel);
          filter->SetKernelIsIdentity(swap == Swap::kIdentity);
          reference.Swap(kernel, swap == Swap::kIdentity);
        }
        // Every ninth run has the full length kMaxRun, so the longest run is always covered.
        const int length = run % 9 == 0 ? SmootherFilter::kMaxRun : runLength(rng);
        std::vector<std::vector<double>> expected;
        filter->BeginRun();
        for (int j = 0; j < length; ++j) {
          std::vector<float> x(c.channels);
          for (int ch = 0; ch < c.channels; ++ch) {
            // A NaN lands at every frame index congruent to 1000 mod 1777, which exercises the dry
            // fallback at scattered positions inside runs.
            x[ch] = (frames + j) % 1777 == 1000 ? std::numeric_limits<float>::quiet_NaN() : sample(rng);
            filter->Store(ch, j, x[ch]);
          }
          expected.push_back(reference.Frame(x));
        }
        filter->Render(c.channels, length, outs.data(), 0);
        for (int j = 0; j < length; ++j)
          for (int ch = 0; ch < c.channels; ++ch) {
            const double got = out[ch][j], want = expected[j][ch];
            // The doubles are compared as bits, so a NaN output matches only an identical NaN, and
            // -0 does not match +0.
            if (std::memcmp(&got, &want, sizeof got) != 0) ++mismatches;
          }
        frames += length;
      }
      EXPECT_EQ(mismatches, 0);
    }
  });
}

}  // namespace
