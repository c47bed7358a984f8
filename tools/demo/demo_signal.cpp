#include "tools/demo/demo_signal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace ulvaren::tools {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kBeatsPerSecond = 2.0;
constexpr int kBeatsPerBar = 4;
// Am, F, C, G: root (for the bass) and the three pad notes of each bar, in Hz.
constexpr double kBassRoots[] = {55.0, 43.65, 65.41, 49.0};
constexpr double kChords[][3] = {{220.0, 261.63, 329.63}, {174.61, 220.0, 261.63}, {261.63, 329.63, 392.0}, {196.0, 246.94, 293.66}};
// The pad's two voices per note are detuned apart by this ratio, one per side: width that
// collapses gently to mono.
constexpr double kDetune = 1.004;
// A narrow ring riding on the pad, the kind of resonance a smoother pulls down.
constexpr double kResonanceHz = 2800.0;

// A small generator of its own, so the material is identical on every system.
class Noise {
 public:
  double Next() {
    mState ^= mState << 13;
    mState ^= mState >> 7;
    mState ^= mState << 17;
    return static_cast<double>(mState >> 11) / static_cast<double>(1ull << 53) * 2.0 - 1.0;
  }

 private:
  std::uint64_t mState = 0x9E3779B97F4A7C15ull;
};

// Saw with its discontinuity smoothed over one sample each side (polyBLEP): free of the worst
// aliasing at a fraction of the cost of additive synthesis.
class Saw {
 public:
  double Next(double hz, double rate) {
    const double step = hz / rate;
    double value = 2.0 * mPhase - 1.0;
    if (mPhase < step) {
      const double t = mPhase / step;
      value -= t + t - t * t - 1.0;
    } else if (mPhase > 1.0 - step) {
      const double t = (mPhase - 1.0) / step;
      value -= t * t + t + t + 1.0;
    }
    mPhase += step;
    if (mPhase >= 1.0) mPhase -= 1.0;
    return value;
  }

 private:
  double mPhase = 0.0;
};

class OnePoleLowpass {
 public:
  OnePoleLowpass(double cutoffHz, double rate) : mCoefficient(std::exp(-kTwoPi * cutoffHz / rate)) {}
  double Next(double x) { return mState = x + mCoefficient * (mState - x); }

 private:
  double mCoefficient;
  double mState = 0.0;
};

double Decay(double t, double seconds) { return t >= 0.0 ? std::exp(-t / seconds) : 0.0; }

}  // namespace

std::vector<float> MakeDemoSignal(int sampleRateHz, double seconds) {
  const double rate = sampleRateHz;
  const auto frames = static_cast<std::size_t>(std::max(0.0, seconds * rate));
  std::vector<double> left(frames), right(frames);
  Noise noise;
  Saw bass;
  Saw pad[3][2];
  OnePoleLowpass bassTone(400.0, rate), padTone[2] = {{3000.0, rate}, {3000.0, rate}};
  double hatHistory = 0.0;
  double kickPhase = 0.0;

  for (std::size_t i = 0; i < frames; ++i) {
    const double t = i / rate;
    const double beats = t * kBeatsPerSecond;
    const auto beat = static_cast<int>(beats);
    const double sinceBeat = (beats - beat) / kBeatsPerSecond;
    const double sinceEighth = std::fmod(beats, 0.5) / kBeatsPerSecond;
    const int bar = (beat / kBeatsPerBar) % 4;

    // Kick on every beat: a falling sine.
    kickPhase += kTwoPi * (45.0 + 75.0 * Decay(sinceBeat, 0.03)) / rate;
    const double kick = 0.9 * std::sin(kickPhase) * Decay(sinceBeat, 0.25);
    // Snare on beats 2 and 4: noise and a body tone.
    const bool snareBeat = beat % 2 == 1;
    const double white = noise.Next();
    const double snare = snareBeat ? (0.45 * white + 0.3 * std::sin(kTwoPi * 190.0 * sinceBeat)) * Decay(sinceBeat, 0.12) : 0.0;
    // Hi-hats on the eighths, alternating sides: first-differenced noise is mostly treble.
    const double hat = 0.25 * (white - hatHistory) * Decay(sinceEighth, 0.035);
    hatHistory = white;
    const bool hatLeft = static_cast<int>(beats * 2.0) % 2 == 0;
    // Bass on the eighths, following the chord's root.
    const double bassNote = bassTone.Next(bass.Next(kBassRoots[bar], rate)) * (0.3 + 0.2 * Decay(sinceEighth, 0.08));
    // The pad swells in over each bar.
    const double sinceBar = std::fmod(beats, double(kBeatsPerBar)) / kBeatsPerSecond;
    const double swell = 0.12 * (1.0 - Decay(sinceBar, 0.3));
    double padSide[2] = {0.0, 0.0};
    for (int note = 0; note < 3; ++note) {
      padSide[0] += pad[note][0].Next(kChords[bar][note] / kDetune, rate);
      padSide[1] += pad[note][1].Next(kChords[bar][note] * kDetune, rate);
    }
    const double ring = 0.06 * std::sin(kTwoPi * kResonanceHz * t) * (1.0 - Decay(sinceBar, 0.3));

    const double centre = kick + bassNote + ring;
    left[i] = centre + 0.9 * snare + (hatLeft ? hat : 0.3 * hat) + swell * padTone[0].Next(padSide[0]);
    right[i] = centre + 0.8 * snare + (hatLeft ? 0.3 * hat : hat) + swell * padTone[1].Next(padSide[1]);
  }

  double peak = 0.0;
  for (std::size_t i = 0; i < frames; ++i) peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
  const double gain = peak > 0.0 ? std::pow(10.0, kDemoPeakDbfs / 20.0) / peak : 0.0;
  std::vector<float> interleaved(2 * frames);
  for (std::size_t i = 0; i < frames; ++i) {
    interleaved[2 * i] = static_cast<float>(left[i] * gain);
    interleaved[2 * i + 1] = static_cast<float>(right[i] * gain);
  }
  return interleaved;
}

}  // namespace ulvaren::tools
