// The decorrelation network and its high-pass, observed through WidthProcessor: in MONO at +100 %
// a mid-only input comes out with side = 0.75 * decorrelated mid from the first frame on.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "src/dsp/width/width_processor.h"
#include "tests/dsp/width/width_test_support.h"

namespace {

using namespace width_test;

const WidthSettings kMonoWidest = {1.0f, kWidthModeMono};

std::vector<double> SideOf(const Stereo& s) {
  std::vector<double> side(s.Frames());
  for (int i = 0; i < s.Frames(); ++i) side[i] = s.Side(i);
  return side;
}

std::vector<double> ImpulseThenNoise(int n) {
  std::vector<double> mid = Noise(n, 31, 0.3);
  std::fill(mid.begin(), mid.begin() + 3000, 0.0);
  mid[0] = 1.0;
  return mid;
}

TEST(WidthDecorrelator, MatchesTheReferenceNetworkWithTheDelaysOfEachRate) {
  struct Case {
    double rate;
    std::array<int, 4> delays;
    double cutoffHz;
  };
  const Case kCases[] = {
      {48000, {23, 53, 89, 131}, 120},
      {44100, {21, 49, 82, 120}, 120},
      {96000, {46, 106, 178, 262}, 120},
      {384000, {184, 424, 712, 1023}, 120},  // the longest reaches the ring's limit
      {8000, {4, 9, 15, 22}, 120},
      {1000, {1, 1, 2, 3}, 120},  // the shortest is held at one sample
      {200, {1, 1, 1, 1}, 98},    // the cutoff stays below Nyquist
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.rate);
    const std::vector<double> mid = ImpulseThenNoise(8000);
    auto p = MakeProcessor(c.rate, kMonoWidest);
    const std::vector<double> side = SideOf(Process(*p, FromMidSide(mid, {})));
    const std::vector<double> y = ReferenceDecorrelation(mid, c.delays, c.rate, c.cutoffHz);
    for (size_t i = 0; i < mid.size(); ++i) ASSERT_NEAR(side[i], 0.75 * y[i], 2e-6) << "frame " << i;
  }
}

TEST(WidthDecorrelator, HighPassHasItsButterworthResponse) {
  struct Case {
    double rate, toneHz, gain;  // gain: 1 / sqrt(1 + (120 / f)^4)
  };
  const Case kCases[] = {
      {48000, 120, std::sqrt(0.5)},
      {48000, 30, 1 / std::sqrt(257.0)},
      {48000, 1200, 1 / std::sqrt(1.0001)},
      {44100, 60, 1 / std::sqrt(17.0)},
      {96000, 240, 1 / std::sqrt(1.0625)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz rate, " + std::to_string(c.toneHz) + " Hz tone");
    const int frames = static_cast<int>(c.rate * 2);
    std::vector<double> mid(frames);
    for (int i = 0; i < frames; ++i) mid[i] = 0.5 * std::sin(2 * std::numbers::pi * c.toneHz * i / c.rate);
    auto p = MakeProcessor(c.rate, kMonoWidest);
    const std::vector<double> side = SideOf(Process(*p, FromMidSide(mid, {})));
    // RMS over the second half, a whole number of periods away from the start-up.
    double in = 0, out = 0;
    for (int i = frames / 2; i < frames; ++i) {
      in += mid[i] * mid[i];
      out += side[i] * side[i];
    }
    EXPECT_NEAR(std::sqrt(out / in) / 0.75, c.gain, 0.01 * c.gain);
  }
}

TEST(WidthDecorrelator, StartsFromSilenceWhenWideningResumes) {
  // Widen, glide back to 0 until the decorrelation has snapped to 0, widen again: the network
  // then starts as fresh as after ClearDecorrelator.
  const double rate = 48000;
  const Stereo first = DualMono(24000, 41), pause = DualMono(48000, 42), again = DualMono(24000, 43);
  auto resumed = MakeProcessor(rate, kMonoWidest);
  auto cleared = MakeProcessor(rate, kMonoWidest);
  for (auto* p : {resumed.get(), cleared.get()}) {
    Process(*p, first);
    p->SetSettings({0.0f, kWidthModeMono});
    Process(*p, pause);
    p->SetSettings(kMonoWidest);
  }
  cleared->ClearDecorrelator();
  const Stereo a = Process(*resumed, again), b = Process(*cleared, again);
  EXPECT_TRUE(BitwiseEqual(a, b, 0, again.Frames()));

  // And a network cleared in mid-flight differs from one left running: the clear is real.
  auto running = MakeProcessor(rate, kMonoWidest);
  auto interrupted = MakeProcessor(rate, kMonoWidest);
  Process(*running, first);
  Process(*interrupted, first);
  interrupted->ClearDecorrelator();
  EXPECT_FALSE(BitwiseEqual(Process(*running, again), Process(*interrupted, again), 0, 2000));
}

}  // namespace
