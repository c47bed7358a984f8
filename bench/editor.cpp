// Frames of the real editor: an in-process Ulvaren with its whole layout on the headless backend,
// at the window scales a user can choose. "Full" redraws every control (a rebuild, an exposure);
// "steady" draws what the controls ask for at an ordinary frame (the live display and readouts).
// "first" is a full frame with no stored shape mask, as the first frame after opening the editor
// or changing its scale draws.
// The counter "fps" is the frames a second this machine manages; the editor asks for 60. "meters"
// feeds the layout's Limiter meters before each frame as the idle tick does, with a steady level
// or one that moves at every frame. The preset bar's cases move the pointer over the layout's bar
// every frame, so each steady frame also redraws the bar. "display" is the steady frame with a
// live reading: the Smoother display takes it through the plug-in (with the 2048-point transform
// of the kernel) every frame, the panel beneath redrawn inside its clip; the reading stands still
// here, so the display is made to draw it every frame as it draws one that moves.
// "display_stopped" is the same frame as the editor draws it: the unchanged reading keeps the
// display's last pixels, as with the transport stopped, and the frame costs its dirty checks.
// "node_controls" is the
// steady frame with the SMOOTHER panel's node readout, CUT readout, DELTA latch and node chips (the
// readouts and the latch redraw every frame, the chips when their nodes moved); with "hidden" the
// same editor without them: the difference is their share of the frame. With "moving" a node's
// frequency changes every frame, as a host's automation would move it, so the chips redraw every
// frame too.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "framework/igraphics/igraphics.h"
#include "src/editor/controls/preset_bar_control.h"
#include "src/editor/panels/smoother/cut_readout_control.h"
#include "src/editor/panels/smoother/latch_button_control.h"
#include "src/editor/panels/smoother/node_chips_control.h"
#include "src/editor/panels/smoother/node_readout_control.h"
#include "src/plugin/layout/limiter_meter_feed.h"
#include "src/plugin/handoff/meter_hand_off.h"
#include "src/plugin/state/state_chunk.h"
#include "src/plugin/ulvaren.h"
#include "tests/host/host_context.h"
#include "tests/host/process_block.h"
#include "tests/support/pink_noise.h"
#include "tests/support/test_environment.h"

namespace {

using halvorsk::controls::PresetBarControl;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IRECT;

// The instance's clock (it times the meters too): a sixtieth of a second a frame where a case
// moves it.
std::int64_t gNowNs = 1'000'000'000;
std::int64_t BenchClock() { return gNowNs; }
// The Smoother display's held curve falls by the real clock, by at most the whole range in a
// couple of seconds: the stopped cases wait this long at most for it to settle.
constexpr auto kMaxSettleTime = std::chrono::seconds(3);

// One instance with its editor open at a window scale; closed and released at the end.
class OpenEditor {
 public:
  explicit OpenEditor(float windowScale) : mPlug(new Ulvaren(iplug::InstanceInfo{}, BenchClock)) {
    mPlug->SetEditorSize(static_cast<int>(880 * windowScale), static_cast<int>(628 * windowScale));
    mPlug->OpenWindow(nullptr);
  }
  ~OpenEditor() {
    mPlug->CloseWindow();
    mPlug->release();
  }
  OpenEditor(const OpenEditor&) = delete;
  OpenEditor& operator=(const OpenEditor&) = delete;

  Ulvaren& Plug() { return *mPlug; }
  IGraphics* UI() { return mPlug->GetUI(); }

 private:
  Ulvaren* mPlug;
};

void Frames(benchmark::State& state, float windowScale, bool full, bool first = false) {
  OpenEditor editor(windowScale);
  IGraphics* ui = editor.UI();
  if (ui == nullptr) {
    state.SkipWithError("the editor did not open");
    return;
  }
  editor.Plug().OnTimerTick();  // the first tick fills the title and the status line
  ui->SetAllControlsDirty();
  ui->DrawFrame();
  for (auto _ : state) {
    if (full) ui->SetAllControlsDirty();
    if (first) {
      ui->EnableShapeMasks(false);  // drops the stored ones
      ui->EnableShapeMasks(true);
    }
    benchmark::DoNotOptimize(ui->DrawFrame());
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The layout's Limiter meters fed at every frame: a steady 6 dB of reduction at the ceiling, or a
// reduction between 1 and 11 dB and an output between −6.3 and −0.3 dB swinging at 0.5 Hz. The
// meters' clock moves a sixtieth of a second a frame.
void MeterFrames(benchmark::State& state, float windowScale, bool moving) {
  OpenEditor editor(windowScale);
  IGraphics* ui = editor.UI();
  if (ui == nullptr) {
    state.SkipWithError("the editor did not open");
    return;
  }
  constexpr std::int64_t kFrameNs = 1'000'000'000 / 60;
  constexpr int kFramesPerSwing = 120;
  Ulvaren& plug = editor.Plug();
  ulvaren::plugin::MeterHandOff meters;
  plug.OnTimerTick();
  ui->SetAllControlsDirty();
  ui->DrawFrame();
  long frame = 0;
  for (auto _ : state) {
    gNowNs += kFrameNs;
    const float phase = static_cast<float>(frame++ % kFramesPerSwing) / kFramesPerSwing;
    const float swing = moving ? std::sin(2.0f * std::numbers::pi_v<float> * phase) : 0.0f;
    const float outputDb = -3.3f + 3.0f * swing;
    meters.Publish(6.0f + 5.0f * swing, std::pow(10.0f, outputDb / 20.0f), true);
    ulvaren::plugin::FeedLimiterMeters(*ui, meters);
    benchmark::DoNotOptimize(ui->DrawFrame());
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// A 400-byte name of words with an umlaut in each, ending in `last`.
std::string LongPresetName(char last) {
  constexpr std::size_t kBytes = 400;
  const std::string word = "Mastering bus, w\xC3\xA4rm ";
  std::string name;
  while (name.size() + word.size() < kBytes) name += word;
  name.resize(kBytes - 1, 'x');
  return name + last;
}

// A host's restore of the instance's own values under another preset name, marked modified.
void RestorePresetName(Ulvaren& plug, const std::string& name) {
  ulvaren::plugin::PluginStateFields fields;
  fields.accentColorIndex = plug.GetAccentColorIndex();  // the same accent: no rebuild
  fields.presetName = name;
  fields.modified = true;
  for (int i = 0; i < kNumParams; ++i) fields.values[static_cast<std::size_t>(i)] = plug.GetParam(i)->Value();
  iplug::IByteChunk chunk;
  ulvaren::plugin::WriteStateChunk(fields, chunk);
  plug.UnserializeState(chunk, 0);
}

// The layout's preset bar showing a 400-byte name with the modified mark, the pointer moving
// between the name field and Save every frame, so every frame redraws the bar. The name's fitting
// is cached; with forceFit a restore between frames (not timed) alternates between two names that
// differ in their last byte, so the bar fits its name anew every frame.
void PresetBarRedraw(benchmark::State& state, float windowScale, bool forceFit) {
  OpenEditor editor(windowScale);
  IGraphics* ui = editor.UI();
  PresetBarControl* bar = nullptr;
  for (int i = 0; ui != nullptr && i < ui->NControls() && bar == nullptr; ++i)
    bar = dynamic_cast<PresetBarControl*>(ui->GetControl(i));
  if (bar == nullptr) {
    state.SkipWithError("the editor has no preset bar");
    return;
  }
  const std::string names[2] = {LongPresetName('a'), LongPresetName('b')};
  RestorePresetName(editor.Plug(), names[0]);
  editor.Plug().OnTimerTick();
  const IRECT hovered[2] = {bar->GetLayout().Zone(halvorsk::controls::kZoneName),
                            bar->GetLayout().Zone(halvorsk::controls::kZoneSave)};
  ui->SetAllControlsDirty();
  ui->DrawFrame();
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    if (forceFit) {
      state.PauseTiming();
      RestorePresetName(editor.Plug(), names[frame & 1]);
      state.ResumeTiming();
    }
    ui->OnMouseOver(hovered[frame & 1].MW(), hovered[frame & 1].MH(), {});
    benchmark::DoNotOptimize(ui->DrawFrame());
  }
}

// The steady frame with the layout's Smoother display fed by a second of a loud 1 kHz tone in noise
// that node 4 cuts at full depth, so the reading is valid and the kernel is not the identity.
void DisplayFrames(benchmark::State& state, float windowScale, bool keepPictures, bool live = false) {
  using namespace Steinberg;
  using namespace Steinberg::Vst;
  OpenEditor editor(windowScale);
  Ulvaren& plug = editor.Plug();
  IGraphics* ui = editor.UI();
  vst3::testhost::FakeHostContext context;
  ProcessSetup setup{kRealtime, kSample64, 256, 48000.0};
  if (ui == nullptr || plug.initialize(context.Unknown()) != kResultOk || plug.setupProcessing(&setup) != kResultOk ||
      plug.setActive(true) != kResultOk || plug.setProcessing(true) != kResultOk) {
    state.SkipWithError("the plug-in did not start");
    return;
  }
  const auto set = [&plug](int index, double plain) {
    plug.setParamNormalized(static_cast<ParamID>(index), plug.plainParamToNormalized(static_cast<ParamID>(index), plain));
  };
  set(kSmootherDepth, 100.0);
  set(ulvaren::plugin::NodeFreqParam(3), 1000.0);
  set(ulvaren::plugin::NodeThresholdParam(3), 0.0);

  const std::vector<float> noise = ulvaren::testing::MakePinkNoise(48000, 3, 0.1);
  vst3::testhost::Planar<double> input(2, std::vector<double>(noise.size())), output;
  for (std::size_t i = 0; i < noise.size(); ++i)
    input[0][i] = input[1][i] = 0.3 * std::sin(2.0 * 3.141592653589793 * 1000.0 * double(i) / 48000.0) + noise[i];
  vst3::testhost::Render<double>(static_cast<IAudioProcessor*>(&plug), input, 2, output);
  if (!plug.GetSmootherAnalyzerReading().valid || plug.GetMaxAttenuation() <= 0.0f) {
    state.SkipWithError("the Smoother did not cut");
    return;
  }

  ui->EnablePictureKeeping(keepPictures);
  ui->SetAllControlsDirty();
  ui->DrawFrame();
  // Stopped: the held curve falls by the clock, so the frames are timed once it has settled (a
  // frame drew nothing), as in an editor left open a second or so after the transport stopped.
  if (keepPictures && !live) {
    const auto settled = std::chrono::steady_clock::now() + kMaxSettleTime;
    while (ui->DrawFrame() && std::chrono::steady_clock::now() < settled) {
    }
  }
  // Live: a frame's worth of the signal goes through the plug-in before each frame (not timed).
  constexpr std::size_t kFrameSamples = 48000 / 60;
  vst3::testhost::Planar<double> block(2, std::vector<double>(kFrameSamples));
  std::size_t position = 0;
  const std::size_t pathsBefore = ui->GraphPathsDrawn();
  for (auto _ : state) {
    if (live) {
      state.PauseTiming();
      for (std::size_t i = 0; i < kFrameSamples; ++i, position = (position + 1) % noise.size())
        block[0][i] = block[1][i] = input[0][position];
      vst3::testhost::Render<double>(static_cast<IAudioProcessor*>(&plug), block, 2, output);
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(ui->DrawFrame());
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // The curves the own rasteriser drew a frame (the rest went to Cairo).
  state.counters["own_paths"] = double(ui->GraphPathsDrawn() - pathsBefore) / double(std::max<std::int64_t>(state.iterations(), 1));
  plug.setProcessing(false);
  plug.setActive(false);
  plug.terminate();
}

// The layout's four controls; hidden: none of them drawn; moving: node 1 between 100 and 110 Hz
// every frame.
void NodeControlFrames(benchmark::State& state, float windowScale, bool hidden, bool moving) {
  OpenEditor editor(windowScale);
  Ulvaren& plug = editor.Plug();
  IGraphics* ui = editor.UI();
  if (ui == nullptr) {
    state.SkipWithError("the editor did not open");
    return;
  }
  const auto isNodeControl = [](iplug::igraphics::IControl* c) {
    return dynamic_cast<smoother_panel::NodeReadoutControl*>(c) || dynamic_cast<smoother_panel::CutReadoutControl*>(c) ||
           dynamic_cast<smoother_panel::LatchButtonControl*>(c) ||
           dynamic_cast<smoother_panel::NodeChipsControl*>(c);
  };
  int found = 0;
  for (int i = 0; i < ui->NControls(); ++i) found += isNodeControl(ui->GetControl(i));
  if (found != 4) {
    state.SkipWithError("the layout has not the four node controls");
    return;
  }
  for (int i = 0; i < ui->NControls(); ++i)
    if (isNodeControl(ui->GetControl(i))) ui->GetControl(i)->Hide(hidden);
  plug.OnTimerTick();
  ui->SetAllControlsDirty();
  ui->DrawFrame();
  iplug::IParam* node1Freq = plug.GetParam(ulvaren::plugin::NodeFreqParam(0));
  long frame = 0;
  for (auto _ : state) {
    if (moving) node1Freq->Set(++frame % 2 == 0 ? 100.0 : 110.0);
    benchmark::DoNotOptimize(ui->DrawFrame());
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK_CAPTURE(Frames, full_0_75, 0.75f, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Frames, full_1, 1.0f, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Frames, full_2, 2.0f, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Frames, first_1, 1.0f, true, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Frames, first_2, 2.0f, true, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Frames, steady_1, 1.0f, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Frames, steady_2, 2.0f, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(MeterFrames, steady_meters_1, 1.0f, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(MeterFrames, steady_meters_2, 2.0f, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(MeterFrames, moving_meters_1, 1.0f, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(MeterFrames, moving_meters_2, 2.0f, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(PresetBarRedraw, cached_1, 1.0f, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(PresetBarRedraw, cached_2, 2.0f, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(PresetBarRedraw, fitted_2, 2.0f, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(DisplayFrames, display_1, 1.0f, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(DisplayFrames, display_2, 2.0f, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(DisplayFrames, display_live_1, 1.0f, true, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(DisplayFrames, display_live_2, 2.0f, true, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(DisplayFrames, display_stopped_1, 1.0f, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(DisplayFrames, display_stopped_2, 2.0f, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(NodeControlFrames, node_controls_1, 1.0f, false, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(NodeControlFrames, node_controls_2, 2.0f, false, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(NodeControlFrames, node_controls_moving_2, 2.0f, false, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(NodeControlFrames, node_controls_hidden_2, 2.0f, true, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Instances get a private data folder holding "updates-off", as in the tests: no network.
int main(int argc, char** argv) {
  ulvaren::testing::PrepareTestEnvironment();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ulvaren::testing::RemoveTestEnvironment();
  return 0;
}
