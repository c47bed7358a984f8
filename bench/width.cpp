// Real-time factor of the Width section at 48 kHz stereo, in 256-frame blocks as the plug-in runs
// it: widening (decorrelation network and AUTO detector running) and narrowing (side gain only).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "bench/simd_context.h"
#include "src/dsp/width/width_processor.h"

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;
constexpr int kFrames = 48000;  // one second of noise, looped

void RunWidth(benchmark::State& state, WidthSettings settings) {
  auto width = std::make_unique<WidthProcessor>();
  width->SetSettings(settings);
  width->Prepare(kRate);
  width->Reset();
  std::mt19937 rng(1);
  std::uniform_real_distribution<double> uniform(-0.5, 0.5);
  std::vector<double> left(kFrames), right(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    left[i] = uniform(rng);
    right[i] = 0.6 * left[i] + 0.4 * uniform(rng);
  }
  std::vector<double> outL(kBlock), outR(kBlock);
  int offset = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    const double* ins[2] = {left.data() + offset, right.data() + offset};
    double* outs[2] = {outL.data(), outR.data()};
    width->ProcessBlock(ins, outs, kBlock);
    benchmark::DoNotOptimize(outL.data());
    benchmark::DoNotOptimize(outR.data());
    offset = (offset + kBlock) % (kFrames - kBlock);
    frames += kBlock;
  }
  // Seconds of audio per second of processing.
  state.counters["rtf"] = benchmark::Counter(static_cast<double>(frames) / kRate, benchmark::Counter::kIsRate);
}

void Widen(benchmark::State& state) { RunWidth(state, {1.0f, kWidthModeAuto}); }
void Narrow(benchmark::State& state) { RunWidth(state, {-0.5f, kWidthModeAuto}); }

BENCHMARK(Widen);
BENCHMARK(Narrow);

}  // namespace

int main(int argc, char** argv) { return RunDspBenchmarks(argc, argv); }
