#pragma once
// Signals and a block runner shared by the Limiter's tests.

#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <numbers>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "src/dsp/limiter/limiter_processor.h"

namespace limiter_test {

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;  // the plug-in's chunk size

struct Stereo {
  std::vector<double> ch[2];
  int Frames() const { return static_cast<int>(ch[0].size()); }
};

inline Stereo Silence(int frames) { return {{std::vector<double>(frames), std::vector<double>(frames)}}; }

inline double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

// The three configurations the processor can run in.
struct Configuration {
  const char* name;
  bool lookahead;
  bool truePeak;
};
inline constexpr Configuration kUndelayed{"Undelayed", false, false};
inline constexpr Configuration kLookahead{"Lookahead", true, false};
inline constexpr Configuration kTruePeak{"TruePeak", false, true};
inline constexpr Configuration kConfigurations[] = {kUndelayed, kLookahead, kTruePeak};

// Names the configuration in test names and failure messages.
inline void PrintTo(const Configuration& config, std::ostream* os) { *os << config.name; }

inline LimiterSettings Settings(const Configuration& config, float thresholdDb, float ceilingDb) {
  return {thresholdDb, ceilingDb, config.lookahead, config.truePeak};
}

// A processor prepared at `rate` with the settings applied at once.
inline std::unique_ptr<LimiterProcessor> MakeLimiter(const LimiterSettings& settings, double rate = kRate) {
  auto limiter = std::make_unique<LimiterProcessor>();
  limiter->SetSettings(settings);
  limiter->Prepare(rate);
  return limiter;
}

struct Result {
  Stereo out;
  Stereo dry;
  std::vector<LimiterMeterPeaks> meters;  // taken after every block
};

// Called before each block with its first frame, like the plug-in's audio callback.
using BlockHook = std::function<void(int firstFrame, LimiterProcessor&)>;

// Runs `in` through the processor in blocks of kBlock frames, as the plug-in does, taking the
// meter peaks after every block.
inline Result Process(LimiterProcessor& limiter, const Stereo& in, const BlockHook& beforeBlock = {},
                  bool inactive = false, int channels = 2) {
  Result r{Silence(in.Frames()), Silence(in.Frames()), {}};
  for (int start = 0; start < in.Frames(); start += kBlock) {
    if (beforeBlock) beforeBlock(start, limiter);
    const int n = std::min(kBlock, in.Frames() - start);
    const double* inputs[2] = {in.ch[0].data() + start, in.ch[1].data() + start};
    double* outputs[2] = {r.out.ch[0].data() + start, r.out.ch[1].data() + start};
    double* dry[2] = {r.dry.ch[0].data() + start, r.dry.ch[1].data() + start};
    if (inactive)
      limiter.ProcessInactive(inputs, outputs, channels, n);
    else
      limiter.ProcessBlock(inputs, outputs, channels, n, dry);
    r.meters.push_back(limiter.TakeMeterPeaks());
  }
  return r;
}

inline std::vector<float> ToFloat(const std::vector<double>& x) { return {x.begin(), x.end()}; }

// ---- Signals, 48 kHz unless the rate is given -------------------------------------------------

inline std::vector<double> Sine(int frames, double hz, double amplitude, double phase = 0.0,
                                double rate = kRate) {
  std::vector<double> x(frames);
  for (int i = 0; i < frames; ++i) x[i] = amplitude * std::sin(2.0 * std::numbers::pi * hz * i / rate + phase);
  return x;
}

// Uniform white noise with the given peak.
inline std::vector<double> WhiteNoise(int frames, double peak, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> uniform(-peak, peak);
  std::vector<double> x(frames);
  for (double& v : x) v = uniform(rng);
  return x;
}

// A sum of sines at random frequencies in 20 Hz..20 kHz with random phases: noise with nothing
// above 20 kHz, scaled so that its largest sample is `peak`.
inline std::vector<double> BandLimitedNoise(int frames, double peak, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> frequency(20.0, 20000.0), phase(0.0, 2.0 * std::numbers::pi);
  std::vector<double> x(frames, 0.0);
  for (int k = 0; k < 200; ++k) {
    const double w = 2.0 * std::numbers::pi * frequency(rng) / kRate, p = phase(rng);
    for (int i = 0; i < frames; ++i) x[i] += std::sin(w * i + p);
  }
  double largest = 0.0;
  for (double v : x) largest = std::max(largest, std::fabs(v));
  for (double& v : x) v *= peak / largest;
  return x;
}

// Exponential sweep from f0 to f1 over the whole signal.
inline std::vector<double> Sweep(int frames, double f0, double f1, double amplitude) {
  std::vector<double> x(frames);
  const double duration = frames / kRate, k = std::log(f1 / f0);
  for (int i = 0; i < frames; ++i) {
    const double t = i / kRate;
    x[i] = amplitude * std::sin(2.0 * std::numbers::pi * f0 * duration / k * (std::exp(t / duration * k) - 1.0));
  }
  return x;
}

// Multiplies the first `frames` samples by a raised-cosine fade-in, so an onset adds no content
// above the band of the signal.
inline std::vector<double> FadedIn(std::vector<double> x, int frames) {
  for (int i = 0; i < frames && i < static_cast<int>(x.size()); ++i)
    x[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * i / frames);
  return x;
}

// The same signal a few samples later and a little quieter, so the channels peak apart.
inline Stereo Spread(const std::vector<double>& left, int shift = 7, double scale = 0.8) {
  Stereo s{{left, std::vector<double>(left.size(), 0.0)}};
  for (std::size_t i = shift; i < left.size(); ++i) s.ch[1][i] = scale * left[i - shift];
  return s;
}

}  // namespace limiter_test
