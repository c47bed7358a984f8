// The editor window's scale of Ulvaren [host-call lock]. Sizes are in window pixels, design size
// x window scale x screen scale, as the framework stores them; the scale the menu and the grip
// set is the window scale.
#include <algorithm>
#include <cmath>

#include "framework/igraphics/igraphics.h"
#include "framework/iplug/screen_scale.h"
#include "src/plugin/host/editor_size.h"
#include "src/plugin/product.h"
#include "src/plugin/ulvaren.h"

using namespace ulvaren::plugin;
using iplug::igraphics::IGraphics;

namespace {

// A change of the draw scale smaller than this is the rounding of a window size, not a new scale.
constexpr float kRescaleTolerance = 0.001f;

}  // namespace

void Ulvaren::OnParentWindowResize(int width, int height) {
  IGraphics* ui = Editor();
  if (ui == nullptr) return;
  const float screen = ui->GetPlatformWindowScale();
  mScreenScale = screen;
  ConstrainEditorResize(width, height);
  const float scale = std::min(static_cast<float>(height) / (screen * kEditorDesignHeight),
                               static_cast<float>(width) / (screen * kEditorDesignWidth));
  // The host's window has the size already: only the drawing follows.
  if (std::fabs(scale - ui->GetDrawScale()) > kRescaleTolerance) {
    ui->Resize(kEditorDesignWidth, kEditorDesignHeight, scale, false);
  }
  SetEditorSize(width, height);
}

float Ulvaren::GetWindowScale() const {
  if (const IGraphics* ui = Editor()) {
    return std::trunc(kEditorDesignWidth * ui->GetDrawScale()) / kEditorDesignWidth;
  }
  if (GetEditorWidth() > 0) {
    return static_cast<float>(GetEditorWidth()) / (iplug::UsableScreenScale(mScreenScale) * kEditorDesignWidth);
  }
  return 1.0f;
}

void Ulvaren::OnScreenScaleBeforeOpening(float screenScale) {
  if (Editor() != nullptr) return;  // the open editor follows its own screen
  const float next = iplug::UsableScreenScale(screenScale);
  const float before = iplug::UsableScreenScale(mScreenScale);
  mScreenScale = next;
  if (next == before) return;
  const EditorSize design = StateEditorSize(false, 1.0f, GetEditorWidth(), GetEditorHeight(), before);
  if (design.width > 0 && design.height > 0) StoreDesignSizeForOpening(design.width, design.height);
}

void Ulvaren::StoreDesignSizeForOpening(std::int32_t width, std::int32_t height) {
  const EditorSize window = WindowSizeForRestoredSize(width, height, mScreenScale);
  int windowWidth = window.width;
  int windowHeight = window.height;
  ConstrainEditorResize(windowWidth, windowHeight);
  SetEditorSize(windowWidth, windowHeight);
}

void Ulvaren::SetWindowScale(float scale) {
  // Rounding 880 x NaN to whole pixels has no meaning; such a scale changes nothing. 0 and below
  // round to an empty window, which the size rules lift to the smallest.
  if (!std::isfinite(scale)) return;
  IGraphics* ui = Editor();
  if (ui == nullptr) return;
  const EditorSize design = DesignSizeAtScale(scale);
  int width = design.width;
  int height = design.height;
  ConstrainEditorResize(width, height);
  ui->Resize(kEditorDesignWidth, kEditorDesignHeight,
             std::min(static_cast<float>(height) / kEditorDesignHeight, static_cast<float>(width) / kEditorDesignWidth),
             true);
}
