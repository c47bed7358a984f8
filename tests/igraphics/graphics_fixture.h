#pragma once
// A headless editor for the graphics tests: a delegate that records the host gestures it is sent
// and an IGraphics on the image backend, with pixel probes at design points.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/igraphics/igraphics.h"
#include "framework/igraphics/image_backend.h"
#include "framework/iplug/editor_delegate.h"
#include "framework/iplug/param.h"

namespace iplug::igraphics::test {

// Parameters 0..n-1, each 0..100 with a default of 0, shown with one decimal.
class RecordingDelegate : public iplug::IEditorDelegate {
 public:
  explicit RecordingDelegate(int nParams = 8) : iplug::IEditorDelegate(nParams) {
    for (int i = 0; i < nParams; ++i) GetParam(i)->InitDouble("P", 0.0, 0.0, 100.0, 0.1);
  }

  void BeginInformHostOfParamChangeFromUI(int p) override { log.push_back("begin " + std::to_string(p)); }
  void SendParameterValueFromUI(int p, double v) override {
    log.push_back("value " + std::to_string(p) + " " + Format(v));
    iplug::IEditorDelegate::SendParameterValueFromUI(p, v);
  }
  void EndInformHostOfParamChangeFromUI(int p) override { log.push_back("end " + std::to_string(p)); }
  bool ConstrainEditorResize(int& w, int& h) const override {
    ++constrainCalls;
    if (maxWindowWidth > 0 && w > maxWindowWidth) {
      h = int(std::lround(double(h) * maxWindowWidth / w));
      w = maxWindowWidth;
    }
    return true;
  }
  bool EditorResizeFromUI(int w, int h, bool platform) override {
    resizes.push_back({w, h, platform});
    return iplug::IEditorDelegate::EditorResizeFromUI(w, h, platform);
  }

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

// The largest difference of any channel between two images of the same size (255 when the sizes
// differ).
inline int LargestDifference(const std::vector<IColor>& a, const std::vector<IColor>& b) {
  int largest = a.size() == b.size() ? 0 : 255;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    for (int d : {a[i].A - b[i].A, a[i].R - b[i].R, a[i].G - b[i].G, a[i].B - b[i].B})
      largest = std::max(largest, std::abs(d));
  return largest;
}

inline std::filesystem::path RenderPath(const std::string& name) {
  std::filesystem::path dir = IGRAPHICS_RENDER_DIR;
  std::filesystem::create_directories(dir);
  return dir / name;
}

// The first attached control of type T, or null.
template <typename T>
T* FindControl(const IGraphics& g) {
  for (int i = 0; i < g.NControls(); ++i)
    if (auto* c = dynamic_cast<T*>(g.GetControl(i))) return c;
  return nullptr;
}

// Channels within tolerance (antialiasing and rounding at scaled edges).
inline bool Near(const IColor& a, const IColor& b, int tolerance = 3) {
  return std::abs(a.A - b.A) <= tolerance && std::abs(a.R - b.R) <= tolerance &&
         std::abs(a.G - b.G) <= tolerance && std::abs(a.B - b.B) <= tolerance;
}

}  // namespace iplug::igraphics::test
