#pragma once
// A headless editor for the graphics tests: a delegate that records the host gestures it is sent
// and an IGraphics on the image backend, with pixel probes at design points.

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/igraphics/igraphics.h"
#include "framework/igraphics/image_backend.h"

namespace iplug::igraphics::test {

struct FakeParam {
  double defaultNormalized = 0.0;
  std::string label;
};

class RecordingDelegate : public IGraphicsDelegate {
 public:
  explicit RecordingDelegate(int nParams = 8) : mParams(nParams) {}

  void BeginInformHostOfParamChangeFromUI(int p) override { log.push_back("begin " + std::to_string(p)); }
  void SendParameterValueFromUI(int p, double v) override {
    log.push_back("value " + std::to_string(p) + " " + Format(v));
  }
  void EndInformHostOfParamChangeFromUI(int p) override { log.push_back("end " + std::to_string(p)); }
  int NParams() const override { return int(mParams.size()); }
  double GetParamDefaultNormalized(int p) const override { return mParams[p].defaultNormalized; }
  std::string GetParamDisplayText(int p, double v, bool withLabel) const override {
    std::string s = Format(v * 100.0, 1);
    if (withLabel && !mParams[p].label.empty()) s += " " + mParams[p].label;
    return s;
  }
  bool ConstrainEditorResize(int& w, int& h) const override {
    ++constrainCalls;
    if (maxWindowWidth > 0 && w > maxWindowWidth) {
      h = int(std::lround(double(h) * maxWindowWidth / w));
      w = maxWindowWidth;
    }
    return true;
  }
  void EditorResizeFromUI(int w, int h, bool platform) override {
    resizes.push_back({w, h, platform});
  }

  FakeParam& Param(int p) { return mParams[p]; }

  static std::string Format(double v, int decimals = 4) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
  }

  struct Resize {
    int w, h;
    bool platform;
  };
  std::vector<std::string> log;
  std::vector<Resize> resizes;
  mutable int constrainCalls = 0;
  int maxWindowWidth = 0;

 private:
  std::vector<FakeParam> mParams;
};

struct HeadlessEditor {
  explicit HeadlessEditor(float scale = 1.f, int w = 400, int h = 300)
      : g(delegate, w, h, 60, scale) {}

  ImageBackend& Image() { return static_cast<ImageBackend&>(g.GetBackend()); }
  // The pixel under a design point at the current scale.
  IColor Probe(float x, float y) {
    const float s = g.GetTotalScale();
    return Image().GetPixel(int(std::floor(x * s)), int(std::floor(y * s)));
  }
  template <typename T>
  T* Attach(T* control, int tag = kNoTag, const char* group = "") {
    g.AttachControl(control, tag, group);
    return control;
  }

  RecordingDelegate delegate;
  IGraphics g;
};

inline std::filesystem::path RenderPath(const std::string& name) {
  std::filesystem::path dir = IGRAPHICS_RENDER_DIR;
  std::filesystem::create_directories(dir);
  return dir / name;
}

// Channels within tolerance (antialiasing and rounding at scaled edges).
inline bool Near(const IColor& a, const IColor& b, int tolerance = 3) {
  return std::abs(a.A - b.A) <= tolerance && std::abs(a.R - b.R) <= tolerance &&
         std::abs(a.G - b.G) <= tolerance && std::abs(a.B - b.B) <= tolerance;
}

}  // namespace iplug::igraphics::test
