/*
 * Generates repeatable pink noise for tests. PinkNoise filters seeded uniform white noise one
 * sample at a time, and MakePinkNoise collects a run of it and rescales it to a chosen peak.
 * MakeBandLimitedPinkNoise passes that run through a windowed-sinc low-pass filter and rescales
 * again. With a given standard library, the same seed gives the same samples, since the seeded
 * generator is the only source of randomness.
 */
#include "tests/support/pink_noise.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace ulvaren::testing {

PinkNoise::PinkNoise(std::uint32_t seed) : mRandom(seed) {}

double PinkNoise::Next() {
  const double white = mWhite(mRandom);
  // Paul Kellet's refined filter bank: six poles spread over the audio band plus a direct path.
  mPoles[0] = 0.99886 * mPoles[0] + white * 0.0555179;
  mPoles[1] = 0.99332 * mPoles[1] + white * 0.0750759;
  mPoles[2] = 0.96900 * mPoles[2] + white * 0.1538520;
  mPoles[3] = 0.86650 * mPoles[3] + white * 0.3104856;
  mPoles[4] = 0.55000 * mPoles[4] + white * 0.5329522;
  mPoles[5] = -0.7616 * mPoles[5] - white * 0.0168980;
  // Here mPoles[6] still holds the previous sample's scaled white value, so that term enters the
  // sum one sample late before being replaced below.
  const double pink = mPoles[0] + mPoles[1] + mPoles[2] + mPoles[3] + mPoles[4] + mPoles[5] + mPoles[6] +
                      white * 0.5362;
  mPoles[6] = white * 0.115926;
  // The bank's gain is about 9 for uniform white noise of unit peak.
  return pink * 0.11;
}

std::vector<float> MakePinkNoise(std::size_t count, std::uint32_t seed, double peak) {
  PinkNoise noise(seed);
  std::vector<double> samples(count);
  double largest = 0.0;
  for (double& s : samples) {
    s = noise.Next();
    largest = std::max(largest, std::fabs(s));
  }
  std::vector<float> out(count);
  // The scale is worked out only after every sample is known; an all-zero run, or a count of 0,
  // keeps the scale at 0 instead of dividing by zero.
  const double scale = largest > 0.0 ? peak / largest : 0.0;
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<float>(samples[i] * scale);
  return out;
}

std::vector<float> MakeBandLimitedPinkNoise(std::size_t count, std::uint32_t seed, double sampleRate, double edgeHz,
                                            double peak) {
  constexpr int kTaps = 255;
  constexpr int kHalf = kTaps / 2;
  std::vector<double> taps(kTaps);
  // fc is the edge as a fraction of the sample rate; for example, 11025 Hz at 44100 Hz gives 0.25,
  // so the centre tap is 2 fc = 0.5.
  const double fc = edgeHz / sampleRate;
  for (int i = 0; i < kTaps; ++i) {
    const int n = i - kHalf;
    // The n == 0 case is the sinc's limit, which avoids 0/0 at the centre tap.
    const double sinc = n == 0 ? 2.0 * fc : std::sin(2.0 * std::numbers::pi * fc * n) / (std::numbers::pi * n);
    // Blackman window over the 255 taps; at i = 0 it is 0.42 - 0.5 + 0.08 = 0, so both ends fall
    // to zero.
    const double w = 0.42 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (kTaps - 1)) +
                     0.08 * std::cos(4.0 * std::numbers::pi * i / (kTaps - 1));
    taps[static_cast<std::size_t>(i)] = sinc * w;
  }
  const std::vector<float> x = MakePinkNoise(count, seed);
  std::vector<float> y(count);
  double largest = 0.0;
  for (std::size_t t = 0; t < count; ++t) {
    double sum = 0.0;
    for (int i = 0; i < kTaps; ++i) {
      // The taps are centred on t, so the output lines up with the input with no delay; samples
      // beyond either end count as zero.
      const auto k = static_cast<std::ptrdiff_t>(t) - i + kHalf;
      if (k >= 0 && k < static_cast<std::ptrdiff_t>(count))
        sum += taps[static_cast<std::size_t>(i)] * x[static_cast<std::size_t>(k)];
    }
    y[t] = static_cast<float>(sum);
    largest = std::max(largest, std::fabs(static_cast<double>(y[t])));
  }
  // Rescales after filtering, because the filter changes the peak.
  for (float& v : y) v = static_cast<float>(v / largest * peak);
  return y;
}

}  // namespace ulvaren::testing
