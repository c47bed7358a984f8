// Frames of the real editor: an in-process Ulvaren with its layout on the headless backend, at the
// window scales a user can choose. "Full" redraws every control (a rebuild, an exposure); "steady"
// draws what the controls ask for at an ordinary frame (the live display and readouts). The
// counter "fps" is the frames a second this machine manages; the editor asks for 60.

#include <benchmark/benchmark.h>

#include "framework/igraphics/igraphics.h"
#include "src/plugin/ulvaren.h"
#include "tests/support/test_environment.h"

namespace {

using iplug::igraphics::IGraphics;

// One instance with its editor open at a window scale; closed and released at the end.
class OpenEditor {
 public:
  explicit OpenEditor(float windowScale) : mPlug(new Ulvaren(iplug::InstanceInfo{})) {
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

void Frames(benchmark::State& state, float windowScale, bool full) {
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
    benchmark::DoNotOptimize(ui->DrawFrame());
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK_CAPTURE(Frames, full_0_75, 0.75f, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Frames, full_1, 1.0f, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Frames, full_2, 2.0f, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Frames, steady_1, 1.0f, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Frames, steady_2, 2.0f, false)->Unit(benchmark::kMillisecond)->UseRealTime();

// Instances get a private data folder holding "updates-off", as in the tests: no network.
int main(int argc, char** argv) {
  ulvaren::testing::PrepareTestEnvironment();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ulvaren::testing::RemoveTestEnvironment();
  return 0;
}
