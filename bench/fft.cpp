// Times our RealFFT against FFTW's single-precision real transform of the same size, and prints
// the ratio ours / FFTW after the table (of the medians, when the runs are repeated).

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/simd_context.h"
#include "src/dsp/fft/real_fft.h"

namespace {

std::vector<float> Noise(int n) {
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
  std::vector<float> x(n);
  for (float& v : x) v = uniform(rng);
  return x;
}

// The arrays of one transform, aligned as the chain's own (DSP_ALIGNED members) and FFTW's
// (fftwf_alloc) are, so that both sides are timed on the buffers they get in use.
template <int N>
struct AlignedSignal {
  DSP_ALIGNED float x[N];
  DSP_ALIGNED float re[N / 2 + 1];
  DSP_ALIGNED float im[N / 2 + 1];
  DSP_ALIGNED float out[N];
  AlignedSignal() : x{}, re{}, im{}, out{} {
    const std::vector<float> noise = Noise(N);
    std::copy(noise.begin(), noise.end(), x);
  }
};

template <int N>
void OursForward(benchmark::State& state) {
  auto fft = std::make_unique<RealFFT<N>>();
  auto signal = std::make_unique<AlignedSignal<N>>();
  for (auto _ : state) {
    fft->Forward(signal->x, signal->re, signal->im);
    benchmark::DoNotOptimize(signal->re);
    benchmark::ClobberMemory();
  }
}

void OursInverse(benchmark::State& state) {
  auto fft = std::make_unique<RealFFT2048>();
  auto signal = std::make_unique<AlignedSignal<2048>>();
  fft->Forward(signal->x, signal->re, signal->im);
  for (auto _ : state) {
    fft->Inverse(signal->re, signal->im, signal->out);
    benchmark::DoNotOptimize(signal->out);
    benchmark::ClobberMemory();
  }
}

template <int N>
void FftwForward(benchmark::State& state) {
  float* in = fftwf_alloc_real(N);
  fftwf_complex* out = fftwf_alloc_complex(N / 2 + 1);
  fftwf_plan plan = fftwf_plan_dft_r2c_1d(N, in, out, FFTW_MEASURE);
  const std::vector<float> x = Noise(N);
  std::copy(x.begin(), x.end(), in);
  for (auto _ : state) {
    fftwf_execute(plan);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  fftwf_destroy_plan(plan);
  fftwf_free(in);
  fftwf_free(out);
}

void FftwInverse(benchmark::State& state) {
  fftwf_complex* in = fftwf_alloc_complex(1025);
  float* out = fftwf_alloc_real(2048);
  fftwf_plan plan = fftwf_plan_dft_c2r_1d(2048, in, out, FFTW_MEASURE);
  for (int k = 0; k < 1025; ++k) in[k][0] = in[k][1] = 0.001f * k;
  for (auto _ : state) {
    fftwf_execute(plan);  // c2r may overwrite its input; the timing does not depend on the values
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  fftwf_destroy_plan(plan);
  fftwf_free(in);
  fftwf_free(out);
}

BENCHMARK(OursForward<2048>)->Name("Forward2048/ours");
BENCHMARK(FftwForward<2048>)->Name("Forward2048/fftw");
BENCHMARK(OursForward<512>)->Name("Forward512/ours");
BENCHMARK(FftwForward<512>)->Name("Forward512/fftw");
BENCHMARK(OursInverse)->Name("Inverse2048/ours");
BENCHMARK(FftwInverse)->Name("Inverse2048/fftw");

// Keeps the console table and remembers each benchmark's time (its median when the runs are
// repeated) so the ratios can follow it.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}  // plain text, for logs
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (median || run.run_type == Run::RT_Iteration) mNanoseconds[run.run_name.str()] = run.GetAdjustedRealTime();
    }
  }
  void PrintRatios() const {
    for (const char* name : {"Forward2048", "Forward512", "Inverse2048"}) {
      const auto ours = mNanoseconds.find(std::string(name) + "/ours");
      const auto fftw = mNanoseconds.find(std::string(name) + "/fftw");
      if (ours != mNanoseconds.end() && fftw != mNanoseconds.end())
        std::printf("%-12s ours/FFTW = %.2f\n", name, ours->second / fftw->second);
    }
  }

 private:
  std::map<std::string, double> mNanoseconds;
};

}  // namespace

int main(int argc, char** argv) {
  AddSimdPathContext();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
