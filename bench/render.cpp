// Time to render one full frame of a busy editor-like scene headlessly, at scale 1 and 2. The
// editor redraws its display at 60 frames a second, so a frame must cost well under 16 ms; the
// counter "fps" is the frames a second this machine manages. The text cases draw only labels:
// "same" the same texts every frame (as most of an editor's), "changing" new numbers in every
// label every frame (readouts under automation), "first" the first frame of a new context, which
// makes every glyph's and text's mask.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "framework/igraphics/igraphics.h"
#include "framework/igraphics/ivknob_control.h"
#include "framework/igraphics/resources.h"
#include "framework/igraphics/stock_controls.h"
#include "framework/iplug/editor_delegate.h"

namespace {

using namespace iplug::igraphics;

constexpr int kBands = 206;  // points of the editor's spectrum curve

// A plot like the editor's display: grid with labels, a filled curve, an outline and six nodes.
class PlotControl : public IControl {
 public:
  explicit PlotControl(const IRECT& r) : IControl(r) {}
  bool IsDirty() override { return true; }
  void Draw(IGraphics& g) override {
    const IText label(9.f, IColor(82, 250, 250, 250), "Roboto-Regular", EAlign::Near);
    g.FillRoundRect(IColor(255, 15, 15, 15), mRECT, 3.f);
    for (int i = 1; i < 9; ++i) {
      const float x = mRECT.L + mRECT.W() * i / 9.f;
      g.DrawLine(IColor(15, 250, 250, 250), x, mRECT.T, x, mRECT.B);
      g.DrawText(label, std::to_string(i * 100).c_str(), {x + 3, mRECT.B - 15, x + 40, mRECT.B - 4});
    }
    ++mFrame;
    g.PathClear();
    g.PathMoveTo(mRECT.L, mRECT.B);
    for (int i = 0; i < kBands; ++i) g.PathLineTo(CurveX(i), CurveY(i));
    g.PathLineTo(mRECT.R, mRECT.B);
    g.PathClose();
    g.PathFill(IColor(23, 250, 250, 250));
    g.PathClear();
    g.PathMoveTo(CurveX(0), CurveY(0));
    for (int i = 1; i < kBands; ++i) g.PathLineTo(CurveX(i), CurveY(i));
    g.PathStroke(IColor(97, 250, 250, 250), 1.f);
    for (int n = 0; n < 6; ++n) {
      const float x = mRECT.L + mRECT.W() * (n + 1) / 7.f;
      g.FillCircle(IColor(255, 21, 232, 121), x, mRECT.MH(), 6.f);
      g.DrawText(IText(8.f, COLOR_BLACK, "Roboto-Regular"), std::to_string(n + 1).c_str(),
                 {x - 6, mRECT.MH() - 6, x + 6, mRECT.MH() + 6});
    }
  }

 private:
  // A moving wave standing in for the analyser curve.
  float CurveX(int i) const { return mRECT.L + mRECT.W() * i / (kBands - 1); }
  float CurveY(int i) const { return mRECT.MH() + 0.3f * mRECT.H() * std::sin(0.07f * i + 0.1f * mFrame); }

  int mFrame = 0;
};

void BuildScene(IGraphics& g) {
  g.LoadFont("Roboto-Regular", kRobotoRegularFile);
  g.LoadFont("RobotoCondensed-Bold", kRobotoCondensedBoldFile);
  g.AttachPanelBackground(IColor(255, 10, 10, 10));
  g.AttachControl(new IPanelControl({14, 96, 866, 574}, IColor(255, 20, 20, 20)));
  g.AttachControl(new ITextControl({28, 48, 716, 82}, "ULVAREN",
                                   IText(25.f, IColor(255, 250, 250, 250), "RobotoCondensed-Bold", EAlign::Near)));
  g.AttachControl(new PlotControl({28, 144, 852, 360}));
  const IVStyle style = DEFAULT_STYLE.WithShowLabel(false).WithShowValue(false).WithDrawFrame(false)
                            .WithDrawShadows(false).WithColor(kFG, IColor(255, 19, 19, 19))
                            .WithColor(kX1, IColor(255, 21, 232, 121)).WithWidgetFrac(0.92f);
  for (int k = 0; k < 7; ++k) {
    auto* knob = new IVKnobControl({28.f + 82.f * k, 394, 88.f + 82.f * k, 454}, k, "", style);
    knob->SetValue(k / 6.0);
    g.AttachControl(knob);
    g.AttachControl(new ITextControl({18.f + 82.f * k, 464, 98.f + 82.f * k, 480}, "DEPTH",
                                     IText(13.f, IColor(255, 250, 250, 250), "Roboto-Regular")));
  }
  for (int p = 0; p < 6; ++p) {
    const IRECT pill{573.f + 48.f * p, 536, 613.f + 48.f * p, 560};
    g.AttachControl(new IPanelControl(pill, IColor(255, 30, 30, 30)));
    g.AttachControl(new ITextControl(pill, "ACTIVE", IText(10.f, IColor(255, 250, 250, 250), "Roboto-Regular")));
  }
}

// Frames at the scale given in percent; everything redrawn each frame, or only what is dirty.
void RunFrames(benchmark::State& state, bool everything) {
  const float scale = float(state.range(0)) / 100.f;
  iplug::IEditorDelegate delegate(8);
  IGraphics g(delegate, 880, 628, 60, scale);
  BuildScene(g);
  g.DrawFrame();
  for (auto _ : state) {
    if (everything) g.SetAllControlsDirty();
    benchmark::DoNotOptimize(g.DrawFrame());
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void FullFrame(benchmark::State& state) { RunFrames(state, true); }
// Only the always-dirty plot, as in steady use.
void PlotFrame(benchmark::State& state) { RunFrames(state, false); }

constexpr int kLabels = 120;

// Rows of small labels, as a busy editor's readouts; with changing, each shows a new number each frame.
class LabelsControl : public IControl {
 public:
  LabelsControl(const IRECT& r, bool changing) : IControl(r), mChanging(changing) {}
  bool IsDirty() override { return true; }
  void Draw(IGraphics& g) override {
    const IText label(11.f, IColor(255, 250, 250, 250), "Roboto-Regular", EAlign::Near);
    for (int i = 0; i < kLabels; ++i) {
      const float x = mRECT.L + 140.f * (i % 6), y = mRECT.T + 20.f * (i / 6);
      const int value = mChanging ? (37 * i + mFrame) % 20000 : 37 * i;
      g.DrawText(label, ("NODE " + std::to_string(value) + " Hz").c_str(), {x, y, x + 130.f, y + 16.f});
    }
    ++mFrame;
  }

 private:
  bool mChanging;
  int mFrame = 0;
};

void BuildLabels(IGraphics& g, bool changing) {
  g.LoadFont("Roboto-Regular", kRobotoRegularFile);
  g.AttachPanelBackground(IColor(255, 10, 10, 10));
  g.AttachControl(new LabelsControl({20, 20, 860, 420}, changing));
}

void RunTextFrames(benchmark::State& state, bool changing) {
  iplug::IEditorDelegate delegate(8);
  IGraphics g(delegate, 880, 628, 60, float(state.range(0)) / 100.f);
  BuildLabels(g, changing);
  g.DrawFrame();
  for (auto _ : state) benchmark::DoNotOptimize(g.DrawFrame());
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void TextSame(benchmark::State& state) { RunTextFrames(state, false); }
void TextChanging(benchmark::State& state) { RunTextFrames(state, true); }

void TextFirst(benchmark::State& state) {
  iplug::IEditorDelegate delegate(8);
  for (auto _ : state) {
    state.PauseTiming();
    auto g = std::make_unique<IGraphics>(delegate, 880, 628, 60, float(state.range(0)) / 100.f);
    BuildLabels(*g, false);
    state.ResumeTiming();
    benchmark::DoNotOptimize(g->DrawFrame());
    state.PauseTiming();
    g.reset();
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(TextSame)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(TextChanging)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(TextFirst)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(FullFrame)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(PlotFrame)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
