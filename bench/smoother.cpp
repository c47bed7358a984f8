// Real-time factor of SmootherProcessor::ProcessBlock at 48 kHz stereo in 256-frame blocks:
// nothing cut, cutting hard, and cutting hard with the settings changing every 64 samples.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "bench/simd_context.h"
#include "src/dsp/smoother/smoother_processor.h"

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;
constexpr int kAutomationBlock = 64;
constexpr int kSignalFrames = 48000;  // one second, looped

// A 0.3-amplitude 1 kHz tone plus noise at -40 dB, slightly different per channel.
struct Signal {
  std::vector<double> left, right;
  Signal() : left(kSignalFrames), right(kSignalFrames) {
    std::mt19937 rng(3);
    std::normal_distribution<double> noise(0.0, 0.01);
    for (int i = 0; i < kSignalFrames; ++i) {
      const double tone = 0.3 * std::sin(2.0 * std::numbers::pi * 1000.0 * i / kRate);
      left[i] = tone + noise(rng);
      right[i] = tone + noise(rng);
    }
  }
};

SmootherSettings CuttingHard() {
  SmootherSettings s;
  s.depth = 1.0f;
  for (SmootherNode& node : s.nodes) node.on = false;
  s.nodes[0] = SmootherNode{1000.0f, 0.0f, 1.0f, true, 1.0f};
  return s;
}

enum class Scenario { kNothingCut, kCuttingHard, kAutomated };

void Run(benchmark::State& state, Scenario scenario) {
  const Signal signal;
  std::vector<double> outLeft(kBlock), outRight(kBlock);
  auto smoother = std::make_unique<SmootherProcessor>();
  smoother->Prepare(kRate);
  SmootherSettings settings = scenario == Scenario::kNothingCut ? SmootherSettings{} : CuttingHard();
  smoother->SetSettings(settings);

  int position = 0;
  long automationStep = 0;
  const auto processBlock = [&] {
    const int step = scenario == Scenario::kAutomated ? kAutomationBlock : kBlock;
    for (int offset = 0; offset < kBlock; offset += step) {
      if (scenario == Scenario::kAutomated) {
        // A slow sweep of a node, the depth and the attack, as a host automating three lanes.
        const float phase = static_cast<float>(automationStep++ % 3000) / 3000.0f;
        settings.depth = 0.8f + 0.2f * phase;
        settings.nodes[0].freqHz = 900.0f + 200.0f * phase;
        settings.attackMs = 20.0f + 30.0f * phase;
        smoother->SetSettings(settings);
      }
      const double* in[2] = {signal.left.data() + position + offset, signal.right.data() + position + offset};
      double* out[2] = {outLeft.data() + offset, outRight.data() + offset};
      smoother->ProcessBlock(in, out, 2, step);
    }
    position = (position + kBlock) % (kSignalFrames - kBlock);
    benchmark::DoNotOptimize(outLeft.data());
    benchmark::ClobberMemory();
  };

  for (int i = 0; i < 2 * kSignalFrames / kBlock; ++i) processBlock();  // let the cut settle
  for (auto _ : state) processBlock();
  state.counters["rtf"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBlock / kRate,
                                             benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(Run, nothing_cut, Scenario::kNothingCut);
BENCHMARK_CAPTURE(Run, cutting_hard, Scenario::kCuttingHard);
BENCHMARK_CAPTURE(Run, cutting_hard_automated, Scenario::kAutomated);

}  // namespace

int main(int argc, char** argv) { return RunDspBenchmarks(argc, argv); }
