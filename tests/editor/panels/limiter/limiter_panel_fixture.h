#pragma once
// A headless editor of the window's design size for the Limiter panel's controls, at a scale, with
// a clock the test moves, and measurements of what the pixels show: how far a fill reaches down a
// column, where a thin line's centre lies, and the runs of a dashed line along a row.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/igraphics/igraphics.h"
#include "src/editor/panels/limiter/meter_ballistics.h"
#include "tests/editor/controls_test_support.h"
#include "tests/editor/panels/limiter/limiter_panel_layout.h"
#include "tests/igraphics/graphics_fixture.h"

namespace halvorsk::controls::limiter_panel::test {

using iplug::igraphics::DrawCall;
using iplug::igraphics::EDrawOp;
using iplug::igraphics::IGraphics;

// The window's design size.
inline constexpr int kDesignWidth = 880;
inline constexpr int kDesignHeight = 628;
inline constexpr IColor kAccent{255, 46, 204, 113};

inline constexpr float kScales[] = {0.75f, 1.0f, 2.0f};
inline constexpr std::int64_t kSecondNs = 1'000'000'000;
inline const std::string kMinus = "\xE2\x88\x92";

struct PanelEditor : iplug::igraphics::test::HeadlessEditor {
  explicit PanelEditor(float scale) : HeadlessEditor(scale, kDesignWidth, kDesignHeight) { g.EnableDrawLog(true); }

  // The clock the meters read; tests move it.
  halvorsk::platform::MonotonicClock Clock() {
    return [this] { return nowNs; };
  }
  void Advance(double seconds) { nowNs += static_cast<std::int64_t>(std::llround(seconds * 1e9)); }
  float Scale() const { return g.GetTotalScale(); }
  IColor Pixel(int x, int y) { return Image().GetPixel(x, y); }

  // A fresh log of one frame; whether anything was drawn.
  bool Frame() {
    g.ClearDrawLog();
    return g.DrawFrame();
  }
  std::vector<DrawCall> Calls(EDrawOp op, const iplug::igraphics::IControl* by) const {
    return halvorsk::controls::test::CallsOf(g, by, op);
  }
  // The texts a control drew, in order.
  std::vector<std::string> Texts(const iplug::igraphics::IControl* by) const {
    std::vector<std::string> out;
    for (const DrawCall& c : Calls(EDrawOp::DrawText, by)) out.push_back(c.text);
    return out;
  }

  // Down device column x from row top to row bottom (exclusive): how many rows' worth look like
  // `on` rather than `off`, by the green channel, each row counted by its share.
  float Coverage(int x, int top, int bottom, const IColor& on, const IColor& off) {
    float rows = 0.0f;
    for (int y = top; y < bottom; ++y) rows += Share(Pixel(x, y), on, off);
    return rows;
  }
  // The centre, in device pixels, of a thin line of colour `on` drawn over `off` across column x,
  // looked for between rows top and bottom.
  float LineCentre(int x, int top, int bottom, const IColor& on, const IColor& off) {
    float weight = 0.0f, moment = 0.0f;
    for (int y = top; y < bottom; ++y) {
      const float w = Share(Pixel(x, y), on, off);
      weight += w;
      moment += w * (static_cast<float>(y) + 0.5f);
    }
    return weight > 0.0f ? moment / weight : -1.0f;
  }
  // Along device row y from column left to right (exclusive): the lengths of the alternating runs
  // of pixels that are mostly `on` and mostly not, starting with an `on` run.
  std::vector<int> Runs(int y, int left, int right, const IColor& on, const IColor& off) {
    std::vector<int> runs;
    bool inOn = true;
    int length = 0;
    for (int x = left; x < right; ++x) {
      const bool isOn = Share(Pixel(x, y), on, off) > 0.5f;
      if (isOn != inOn) {
        runs.push_back(length);
        inOn = isOn;
        length = 0;
      }
      ++length;
    }
    runs.push_back(length);
    return runs;
  }

  static float Share(const IColor& p, const IColor& on, const IColor& off) {
    const float share = static_cast<float>(p.G - off.G) / static_cast<float>(on.G - off.G);
    return std::fmin(1.0f, std::fmax(0.0f, share));
  }

  std::int64_t nowNs = 5 * kSecondNs;
};

// What a colour looks like drawn over another (both as the frame shows them, opaque).
inline IColor Over(const IColor& top, const IColor& under) {
  const float a = static_cast<float>(top.A) / 255.0f;
  auto mix = [a](int t, int u) { return static_cast<int>(std::lround(a * static_cast<float>(t) + (1.0f - a) * static_cast<float>(u))); };
  return {255, mix(top.R, under.R), mix(top.G, under.G), mix(top.B, under.B)};
}
inline constexpr IColor kBlack{255, 0, 0, 0};

// Device pixel of a design coordinate at a scale, and the first whole device row or column
// inside a design edge.
inline int Device(float design, float scale) { return static_cast<int>(std::floor(design * scale)); }
inline int DeviceInside(float design, float scale) { return static_cast<int>(std::ceil(design * scale)); }

}  // namespace halvorsk::controls::limiter_panel::test
