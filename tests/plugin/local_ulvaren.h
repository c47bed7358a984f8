#pragma once
// An Ulvaren made in this program (not through the bundle), so that a test can give it a clock,
// call its idle handler and state operations directly, and still drive it through its VST 3
// interfaces with the test host's fakes.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "src/plugin/state/state_chunk.h"
#include "src/plugin/ulvaren.h"
#include "tests/host/component_handler.h"
#include "tests/host/host_context.h"
#include "tests/host/process_block.h"
#include "tests/host/run_loop.h"

namespace ulvaren_local {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace vst3::testhost;

inline std::int64_t gNowNs = 1'000'000'000;
inline std::int64_t FakeClock() { return gNowNs; }
inline constexpr std::int64_t kMs = 1'000'000;

class LocalUlvaren : public ::testing::Test {
 protected:
  // The idle timer runs on a loop ticked by hand, so no other thread ever calls the instance.
  LocalUlvaren() {
    gNowNs = 1'000'000'000;
    context.OfferRunLoop(&loop);
  }
  ~LocalUlvaren() override { Destroy(); }

  // Made, initialised as component and as controller (as Ardour does), with the handler set.
  void Make(FakeHostContext* hostContext = nullptr) {
    Destroy();
    FUnknown* given = (hostContext != nullptr ? hostContext : &context)->Unknown();
    plug = new Ulvaren(iplug::InstanceInfo{}, FakeClock);
    ASSERT_EQ(plug->initialize(given), kResultOk);
    ASSERT_EQ(plug->initialize(given), kResultOk);
    ASSERT_EQ(plug->setComponentHandler(&handler), kResultOk);
  }
  void Destroy() {
    if (plug == nullptr) return;
    plug->setProcessing(false);
    plug->setActive(false);
    plug->setComponentHandler(nullptr);
    plug->terminate();
    plug->terminate();
    plug->release();
    plug = nullptr;
  }
  void Start(double rate = 48000.0, int32 block = 256) {
    ProcessSetup setup{kRealtime, kSample64, block, rate};
    ASSERT_EQ(plug->setupProcessing(&setup), kResultOk);
    ASSERT_EQ(plug->setActive(true), kResultOk);
    ASSERT_EQ(plug->setProcessing(true), kResultOk);
  }
  IAudioProcessor* Processor() { return static_cast<IAudioProcessor*>(plug); }
  void SetPlain(int index, double plain) {
    plug->setParamNormalized(static_cast<ParamID>(index), plug->plainParamToNormalized(static_cast<ParamID>(index), plain));
  }
  double Plain(int index) { return plug->GetParam(index)->Value(); }

  // Blocks of 256 frames, the clock moved by stepNs before each.
  Planar<double> Run(const Planar<double>& in, int32 outChannels = 2, std::int64_t stepNs = 5 * kMs,
                     int32 processMode = kRealtime, ParameterChanges* changes = nullptr) {
    Planar<double> out(static_cast<std::size_t>(outChannels));
    const std::size_t frames = in[0].size();
    for (auto& c : out) c.assign(frames, 0.0);
    for (std::size_t offset = 0; offset < frames; offset += 256) {
      const std::size_t n = std::min<std::size_t>(256, frames - offset);
      Planar<double> blockIn(in.size()), blockOut;
      for (std::size_t c = 0; c < in.size(); ++c) blockIn[c].assign(in[c].begin() + offset, in[c].begin() + offset + n);
      gNowNs += stepNs;
      RenderOptions options{.blockSize = static_cast<int32>(n), .processMode = processMode,
                            .firstBlockChanges = offset == 0 ? changes : nullptr};
      EXPECT_EQ(Render<double>(Processor(), blockIn, outChannels, blockOut, options).firstError, kResultOk);
      for (std::size_t c = 0; c < out.size(); ++c) std::copy(blockOut[c].begin(), blockOut[c].end(), out[c].begin() + offset);
    }
    return out;
  }
  static Planar<double> Constant(int channels, std::size_t frames, double level) {
    return Planar<double>(static_cast<std::size_t>(channels), std::vector<double>(frames, level));
  }
  void Tick() { plug->OnTimerTick(); }

  // The editor size the state chunk stores: width and height after its tag, version and accent.
  std::pair<std::int32_t, std::int32_t> SavedEditorSize() {
    iplug::IByteChunk chunk;
    EXPECT_TRUE(plug->SerializeState(chunk));
    std::int32_t w = 0, h = 0;
    chunk.Get(&w, 12);
    chunk.Get(&h, 16);
    return {w, h};
  }

  // Restores a chunk as another instance saved it: the current parameter values with the given
  // accent, preset name and editor size.
  void Restore(std::int32_t accent, const char* presetName = "", std::int32_t width = 0, std::int32_t height = 0) {
    ulvaren::plugin::PluginStateFields f;
    f.accentColorIndex = accent;
    f.presetName = presetName;
    f.editorWidth = width;
    f.editorHeight = height;
    for (int i = 0; i < kNumParams; ++i) f.values[static_cast<std::size_t>(i)] = plug->GetParam(i)->Value();
    iplug::IByteChunk chunk;
    ASSERT_TRUE(ulvaren::plugin::WriteStateChunk(f, chunk));
    ASSERT_GT(plug->UnserializeState(chunk, 0), 0);
  }

  ManualRunLoop loop;
  FakeHostContext context;
  RecordingComponentHandler handler;
  Ulvaren* plug = nullptr;
};

}  // namespace ulvaren_local
