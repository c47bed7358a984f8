#include "tests/support/pink_noise.h"

#include <algorithm>
#include <cmath>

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
  const double scale = largest > 0.0 ? peak / largest : 0.0;
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<float>(samples[i] * scale);
  return out;
}

}  // namespace ulvaren::testing
