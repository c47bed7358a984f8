#pragma once
// The Smoother display on the headless backend, over its place in the editor, against a delegate
// that holds the six nodes' parameters with the plug-in's ranges and records every host gesture.
// The reading, the DELTA view and the clock are the fixture's own.

#include <cmath>
#include <string>
#include <vector>

#include "src/editor/panels/smoother/smoother_display_control.h"
#include "tests/igraphics/graphics_fixture.h"

namespace smoother_panel::test {

using iplug::igraphics::DrawCall;
using iplug::igraphics::EDrawOp;
using iplug::igraphics::IColor;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IRECT;
using iplug::igraphics::IText;

// The display's place: L 28, T 144, R 852, B 360 (W 824, H 216); 0 dB at 144 + 0.55 x 216.
inline constexpr IRECT kPlot{28.0f, 144.0f, 852.0f, 360.0f};
inline constexpr float kZeroDbY = 262.8f;
inline constexpr int kParamBase = 6;
inline constexpr int kParams = kParamBase + 30;
inline const IColor kAccent{255, 255, 157, 46};
inline const IText kFine{9.0f, {82, 250, 250, 250}, "Roboto-Regular", iplug::igraphics::EAlign::Near};
inline const IText kTiny{8.0f, {255, 250, 250, 250}, "Roboto-Regular"};

// A valid reading with every band at one level and one attenuation.
inline SmootherAnalyzerReading ConstantReading(float spectrumDb, float attenuationDb = 0.0f) {
  SmootherAnalyzerReading r;
  r.spectrum.fill(spectrumDb);
  r.attenuation.fill(attenuationDb);
  r.maxAttenuation = attenuationDb;
  r.valid = true;
  return r;
}

// Node k's parameters, as the plug-in defines them: Freq 20 .. 20000 Hz (exponential), Threshold
// 0 .. 12 dB, Q 0.3 .. 8 (exponential), On, and Depth 0 .. 100 % after the last node.
class NodeParamsDelegate : public iplug::igraphics::test::RecordingDelegate {
 public:
  NodeParamsDelegate() : RecordingDelegate(kParams) {
    const double freqs[] = {100, 300, 800, 2500, 5000, 10000};
    for (int k = 0; k < 6; ++k) {
      GetParam(kParamBase + 4 * k)->InitDouble("Freq", freqs[k], 20.0, 20000.0, 0.1, "", 0, "",
                                                iplug::IParam::ShapeExp());
      GetParam(kParamBase + 4 * k + 1)->InitDouble("Threshold", 12.0, 0.0, 12.0, 0.1);
      GetParam(kParamBase + 4 * k + 2)->InitDouble("Q", 1.0, 0.3, 8.0, 0.01, "", 0, "", iplug::IParam::ShapeExp());
      GetParam(kParamBase + 4 * k + 3)->InitBool("On", true);
      GetParam(kParamBase + 24 + k)->InitDouble("Depth", 100.0, 0.0, 100.0, 0.1);
    }
  }
};

struct DisplayFixture {
  explicit DisplayFixture(float scale = 1.0f, bool withReading = true) : g(delegate, 880, 628, 60, scale) {
    ReadingFunction readingFunc;
    if (withReading) readingFunc = [this] { return reading; };
    display = new SmootherDisplayControl(kPlot, kParamBase, kAccent, kFine, kTiny, &selected, readingFunc,
                                         [this] {
                                           ++deltaCalls;
                                           return deltaView;
                                         },
                                         [this] { return std::llround(now * 1e9); });  // nanoseconds
    g.AttachControl(display);
    g.EnableDrawLog(true);
  }

  void SetNode(int node, double hz, double db, bool on = true) {
    delegate.GetParam(kParamBase + 4 * node)->Set(hz);
    delegate.GetParam(kParamBase + 4 * node + 1)->Set(db);
    delegate.GetParam(kParamBase + 4 * node + 3)->Set(on ? 1.0 : 0.0);
  }
  void AllNodesOff() {
    for (int k = 0; k < 6; ++k) delegate.GetParam(kParamBase + 4 * k + 3)->Set(0.0);
  }
  // One frame's drawing calls of the display.
  std::vector<DrawCall> Frame() {
    g.ClearDrawLog();
    g.DrawFrame();
    std::vector<DrawCall> calls;
    for (const DrawCall& c : g.GetDrawLog())
      if (c.control == display) calls.push_back(c);
    return calls;
  }

  NodeParamsDelegate delegate;
  IGraphics g;
  SmootherDisplayControl* display = nullptr;
  SmootherAnalyzerReading reading;
  bool deltaView = false;
  int deltaCalls = 0;
  int selected = 3;
  double now = 100.0;
};

// A path as the log gives it: the points from PathClear to the fill or stroke that ends it.
struct LoggedPath {
  struct Point {
    bool move;  // PathMoveTo (else PathLineTo)
    float x, y;
  };
  std::vector<Point> points;
  bool closed = false;
  EDrawOp end = EDrawOp::PathFill;
  IColor color;
  float thickness = 0.0f;
};

inline std::vector<LoggedPath> Paths(const std::vector<DrawCall>& calls) {
  std::vector<LoggedPath> paths;
  LoggedPath current;
  for (const DrawCall& c : calls) {
    switch (c.op) {
      case EDrawOp::PathClear: current = {}; break;
      case EDrawOp::PathMoveTo:
      case EDrawOp::PathLineTo: current.points.push_back({c.op == EDrawOp::PathMoveTo, c.args[0], c.args[1]}); break;
      case EDrawOp::PathClose: current.closed = true; break;
      case EDrawOp::PathFill:
      case EDrawOp::PathStroke:
        current.end = c.op;
        current.color = c.color;
        current.thickness = c.thickness;
        paths.push_back(current);
        current = {};
        break;
      default: break;
    }
  }
  return paths;
}

// The paths that end in the given colour.
inline std::vector<LoggedPath> PathsIn(const std::vector<DrawCall>& calls, const IColor& color) {
  std::vector<LoggedPath> out;
  for (const LoggedPath& p : Paths(calls))
    if (p.color == color) out.push_back(p);
  return out;
}

inline std::vector<DrawCall> CallsOf(const std::vector<DrawCall>& calls, EDrawOp op) {
  std::vector<DrawCall> out;
  for (const DrawCall& c : calls)
    if (c.op == op) out.push_back(c);
  return out;
}

// Display point i's x: the 206 points spread evenly over the width.
inline float PointX(int i) { return kPlot.L + kPlot.W() * float(i) / 205.0f; }
// The Part's level axis, for the expected values: +15 dB at T, 0 dB at kZeroDbY, -30 dB at B.
inline double ExpectedY(double db) {
  db = std::fmax(-30.0, std::fmin(15.0, db));
  return db >= 0 ? kZeroDbY - (kZeroDbY - kPlot.T) * db / 15.0 : kZeroDbY - (kPlot.B - kZeroDbY) * db / 30.0;
}
inline double LevelAt(double y) {
  return y <= kZeroDbY ? (kZeroDbY - y) / (kZeroDbY - kPlot.T) * 15.0 : (y - kZeroDbY) / (kPlot.B - kZeroDbY) * -30.0;
}

}  // namespace smoother_panel::test
