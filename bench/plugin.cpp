// Real-time factor of the whole plug-in as a host runs it: the built Ulvaren.vst3 loaded through
// the test host, every section on and cutting (Smoother at full depth with all nodes cutting,
// Width widening, Limiter with True Peak driven into reduction), editor closed, 48 kHz stereo in
// 256-frame process calls of 32-bit (the hosts' usual) or 64-bit samples; and, as the fixed cost,
// every section off with Lookahead and True Peak off. The module takes the SIMD path that this
// program names (the same processor, the same ULVAREN_SIMD).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/simd_context.h"
#include "tests/host/component_handler.h"
#include "tests/host/host_context.h"
#include "tests/host/loaded_module.h"
#include "tests/host/plugin_instance.h"
#include "tests/host/process_block.h"
#include "tests/support/pink_noise.h"
#include "tests/support/test_environment.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace vst3::testhost;

constexpr double kRate = 48000.0;
constexpr int32 kBlock = 256;
constexpr int kSeconds = 4;
constexpr Uid kCid = MakeUid(0xF2AEE70D, 0x00DE4F4E, 0x486C766B, 0x486C556C);

// Pink noise with a loud 1 kHz resonance on top: the Smoother has something to cut.
template <class Sample>
std::vector<std::vector<Sample>> Signal(int frames) {
  std::vector<std::vector<Sample>> x(2);
  for (int c = 0; c < 2; ++c) {
    const std::vector<float> noise = ulvaren::testing::MakePinkNoise(static_cast<std::size_t>(frames), 5 + c, 0.5);
    x[c].resize(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
      x[c][i] = static_cast<Sample>(noise[i] + 0.4 * std::sin(2.0 * 3.141592653589793 * 1000.0 * i / kRate));
    }
  }
  return x;
}

enum class Sections { kAllCutting, kAllOff };

template <class Sample>
void RealTime(benchmark::State& state, Sections sections) {
  std::string error;
  auto module = LoadedModule::Load(ULVAREN_BUNDLE, &error);
  if (!module) {
    state.SkipWithError(error.c_str());
    return;
  }
  FakeHostContext context;
  RecordingComponentHandler handler;
  auto instance = PluginInstance::Create(module->Factory(), kCid, context.Unknown(), &handler, &error);
  if (!instance) {
    state.SkipWithError(error.c_str());
    return;
  }
  IEditController* controller = instance->Controller();
  const auto set = [controller](ParamID id, double plain) {
    controller->setParamNormalized(id, controller->plainParamToNormalized(id, plain));
  };
  if (sections == Sections::kAllCutting) {
    set(2, 100.0);                                                    // Smoother Depth
    set(4, 5.0);                                                      // Smoother Attack
    for (ParamID node = 0; node < 6; ++node) set(7 + 4 * node, 2.0);  // every node threshold low
    set(37, 50.0);                                                    // Width: widening, the decorrelator on
    set(40, -9.0);                                                    // Limiter Threshold
    set(41, -1.0);                                                    // Limiter Ceiling
    set(42, 1.0);                                                     // True Peak
  } else {
    for (ParamID active : {1, 36, 39}) set(active, 0.0);  // Smoother, Width and Limiter Active
    set(42, 0.0);                                         // True Peak
    set(43, 0.0);                                         // Lookahead
  }
  const int32 sampleSize = sizeof(Sample) == sizeof(float) ? kSample32 : kSample64;
  if (instance->Start({kRealtime, sampleSize, kBlock, kRate}) != kResultOk) {
    state.SkipWithError("processing could not be set up");
    return;
  }

  const int frames = kSeconds * static_cast<int>(kRate);
  auto input = Signal<Sample>(frames);
  std::vector<std::vector<Sample>> output(2, std::vector<Sample>(static_cast<std::size_t>(frames)));
  Sample* ins[2] = {};
  Sample* outs[2] = {};
  AudioBusBuffers inBus{}, outBus{};
  inBus.numChannels = outBus.numChannels = 2;
  ProcessData data{};
  data.processMode = kRealtime;
  data.symbolicSampleSize = sampleSize;
  data.numSamples = kBlock;
  data.numInputs = data.numOutputs = 1;
  data.inputs = &inBus;
  data.outputs = &outBus;
  if constexpr (sizeof(Sample) == sizeof(float)) {
    inBus.channelBuffers32 = ins;
    outBus.channelBuffers32 = outs;
  } else {
    inBus.channelBuffers64 = ins;
    outBus.channelBuffers64 = outs;
  }

  IAudioProcessor* processor = instance->Processor();
  for (auto _ : state) {
    for (int start = 0; start + kBlock <= frames; start += kBlock) {
      for (int c = 0; c < 2; ++c) {
        ins[c] = input[c].data() + start;
        outs[c] = output[c].data() + start;
      }
      processor->process(&data);
    }
    benchmark::ClobberMemory();
  }
  state.counters["rtf"] = benchmark::Counter(static_cast<double>(frames / kBlock * kBlock) / kRate *
                                                 static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate);
}

void Process32(benchmark::State& state) { RealTime<float>(state, Sections::kAllCutting); }
void Process64(benchmark::State& state) { RealTime<double>(state, Sections::kAllCutting); }
void AllOffProcess32(benchmark::State& state) { RealTime<float>(state, Sections::kAllOff); }

BENCHMARK(Process32)->Name("Ulvaren/process32")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Process64)->Name("Ulvaren/process64")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AllOffProcess32)->Name("Ulvaren/all_off_process32")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Instances get a private data folder holding "updates-off", as in the tests.
int main(int argc, char** argv) {
  ulvaren::testing::PrepareTestEnvironment();
  AddSimdPathContext();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ulvaren::testing::RemoveTestEnvironment();
  return 0;
}
