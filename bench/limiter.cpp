// Real-time factor of LimiterProcessor at 48 kHz stereo, in 256-frame blocks as the plug-in runs
// it, for each configuration with metering off and on; and, with true peak, how far the output of
// pink noise band-limited to 20 kHz and peaking 12 dB over full scale rises over a -1 dB ceiling
// at 44.1, 48 and 96 kHz, by the tests' reference meter.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/simd_context.h"
#include "src/dsp/limiter/limiter_processor.h"
#include "tests/support/pink_noise.h"
#include "tests/support/true_peak_meter.h"

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;

struct Configuration {
  bool lookahead;
  bool truePeak;
};
constexpr Configuration kConfigurations[] = {{false, false}, {true, false}, {false, true}};

// Two channels of independent pink noise peaking at 0 dBFS, or band-limited and at a given peak.
struct Noise {
  std::vector<double> ch[2];
  explicit Noise(int frames) {
    for (int c = 0; c < 2; ++c) {
      const std::vector<float> x = ulvaren::testing::MakePinkNoise(frames, 17 + c);
      ch[c].assign(x.begin(), x.end());
    }
  }
  Noise(int frames, double rate, double edgeHz, double peak) {
    for (int c = 0; c < 2; ++c) {
      const std::vector<float> x = ulvaren::testing::MakeBandLimitedPinkNoise(frames, 100 + c, rate, edgeHz, peak);
      ch[c].assign(x.begin(), x.end());
    }
  }
  int Frames() const { return static_cast<int>(ch[0].size()); }
};

// Processes the whole signal block by block, taking the meters after each block like the plug-in.
void ProcessAll(LimiterProcessor& limiter, const Noise& in, std::vector<double> (&out)[2]) {
  for (int start = 0; start + kBlock <= in.Frames(); start += kBlock) {
    const double* inputs[2] = {in.ch[0].data() + start, in.ch[1].data() + start};
    double* outputs[2] = {out[0].data() + start, out[1].data() + start};
    limiter.ProcessBlock(inputs, outputs, 2, kBlock);
    benchmark::DoNotOptimize(limiter.TakeMeterPeaks());
  }
}

std::unique_ptr<LimiterProcessor> MakeLimiter(const Configuration& config, float thresholdDb, float ceilingDb,
                                              double rate = kRate) {
  auto limiter = std::make_unique<LimiterProcessor>();
  limiter->SetSettings({thresholdDb, ceilingDb, config.lookahead, config.truePeak});
  limiter->Prepare(rate);
  return limiter;
}

// args: configuration index, metering (0/1). Threshold -6 dB keeps the limiter working.
void RealTime(benchmark::State& state) {
  const Configuration config = kConfigurations[state.range(0)];
  static const Noise noise(2 * static_cast<int>(kRate));
  auto limiter = MakeLimiter(config, -6.0f, -1.0f);
  limiter->SetMeteringActive(state.range(1) != 0);
  std::vector<double> out[2] = {std::vector<double>(noise.Frames()), std::vector<double>(noise.Frames())};
  for (auto _ : state) {
    ProcessAll(*limiter, noise, out);
    benchmark::ClobberMemory();
  }
  const double seconds = static_cast<double>(noise.Frames() / kBlock * kBlock) / kRate;
  state.counters["rtf"] = benchmark::Counter(seconds * state.iterations(), benchmark::Counter::kIsRate);
}

// Not a speed: the output true peak (dBTP) of 4 s of pink noise band-limited to 20 kHz and
// peaking at +12 dBFS, through true peak at threshold 0 dB and ceiling -1 dB, and how far it lies
// above the ceiling; the sample rate in Hz is the argument.
void TruePeakOverCeiling(benchmark::State& state) {
  const double rate = static_cast<double>(state.range(0));
  constexpr double kBandEdgeHz = 20000.0;
  const Noise noise(static_cast<int>(4 * rate), rate, kBandEdgeHz, std::pow(10.0, 12.0 / 20.0));
  std::vector<double> out[2] = {std::vector<double>(noise.Frames()), std::vector<double>(noise.Frames())};
  double truePeak = 0.0;
  for (auto _ : state) {
    auto limiter = MakeLimiter(kConfigurations[2], 0.0f, -1.0f, rate);
    ProcessAll(*limiter, noise, out);
    const std::size_t begin = static_cast<std::size_t>(limiter->GetLookaheadLength());
    for (int c = 0; c < 2; ++c) {
      const std::vector<float> x(out[c].begin(), out[c].end());
      const std::size_t end = noise.Frames() / kBlock * kBlock - 2 * ulvaren::testing::TruePeakMeter::kHalfLength;
      truePeak = std::max(truePeak, ulvaren::testing::TruePeak(x, begin, end));
    }
  }
  state.counters["true_peak_dBTP"] = ulvaren::testing::ToDb(truePeak);
  state.counters["over_ceiling_dB"] = ulvaren::testing::ToDb(truePeak) + 1.0;
}

void ConfigurationArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"config", "metering"});
  for (int config = 0; config < 3; ++config)
    for (int metering = 0; metering < 2; ++metering) b->Args({config, metering});
}

}  // namespace

// config 0 undelayed, 1 lookahead, 2 true peak.
BENCHMARK(RealTime)->Apply(ConfigurationArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(TruePeakOverCeiling)
    ->ArgName("rate")
    ->Arg(44100)
    ->Arg(48000)
    ->Arg(96000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunDspBenchmarks(argc, argv); }
