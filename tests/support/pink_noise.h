#pragma once
// Deterministic pink noise (power falling 3 dB per octave) for tests and benchmarks: white noise
// from a seeded generator through a weighted bank of one-pole filters whose sum approximates a
// 1/f spectrum within about 0.05 dB from 10 Hz to the Nyquist frequency at 44.1 kHz.

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace ulvaren::testing {

class PinkNoise {
 public:
  explicit PinkNoise(std::uint32_t seed);

  // The next sample, of roughly unit peak.
  double Next();

 private:
  std::mt19937 mRandom;
  std::uniform_real_distribution<double> mWhite{-1.0, 1.0};
  double mPoles[7] = {};
};

// count samples of pink noise scaled so that the largest |sample| is peak.
std::vector<float> MakePinkNoise(std::size_t count, std::uint32_t seed, double peak = 1.0);

// The same noise with nothing above edgeHz at sampleRate (a Blackman-windowed sinc of 255 taps,
// more than 60 dB down one transition width past the edge), scaled after the filter so that the
// largest |sample| is peak.
std::vector<float> MakeBandLimitedPinkNoise(std::size_t count, std::uint32_t seed, double sampleRate, double edgeHz,
                                            double peak = 1.0);

}  // namespace ulvaren::testing
