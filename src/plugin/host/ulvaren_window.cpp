// The editor window's scale and the accent colour of Ulvaren [host-call lock]. Sizes are in window
// pixels, design size x window scale x screen scale, as the framework stores them; the scale the
// menu and the grip set is the window scale.
#include <algorithm>
#include <cmath>

#include "framework/igraphics/igraphics.h"
#include "framework/iplug/screen_scale.h"
#include "src/editor/styles/accent_colors.h"
#include "src/plugin/host/editor_size.h"
#include "src/plugin/host/host_track.h"
#include "src/plugin/product.h"
#include "src/plugin/ulvaren.h"

using namespace ulvaren::plugin;
using iplug::igraphics::IColor;
using iplug::igraphics::IGraphics;

namespace {

static_assert(kAccentColors.size() == static_cast<std::size_t>(kAccentColorCount));
static_assert(kAccentFollowsTrack == kAccentColorCount - 1, "the last row follows the track");

// A change of the draw scale smaller than this is the rounding of a window size, not a new scale.
constexpr float kRescaleTolerance = 0.001f;

// Track colours are lifted or lowered into this range of luma (Rec. 709 weights, 0..255), so the
// highlights neither sink into the dark editor nor glare; below kBlackLuma there is no colour.
constexpr float kBlackLuma = 1.0f;
constexpr float kDarkestLuma = 47.0f;
constexpr float kBrightestLuma = 200.0f;

IColor RowColor(int alpha, const AccentColor& row) { return IColor(alpha, row.red, row.green, row.blue); }

int ScaledChannel(int channel, float factor) {
  return static_cast<int>(std::clamp(static_cast<float>(channel) * factor, 0.0f, 255.0f));
}

}  // namespace

void Ulvaren::SetAccentColorIndex(int index) {
  if (static_cast<unsigned>(index) >= static_cast<unsigned>(kAccentColorCount)) index = 0;
  if (mAccentColorIndex.exchange(index, std::memory_order_relaxed) != index) {
    mAccentColorChanged.store(true, std::memory_order_relaxed);
  }
}

IColor Ulvaren::GetAccentColor(int alpha) const {
  const int index = mAccentColorIndex.load(std::memory_order_relaxed);
  if (static_cast<unsigned>(index) >= static_cast<unsigned>(kAccentColorCount)) return RowColor(alpha, kAccentColors[0]);
  const AccentColor& row = kAccentColors[static_cast<std::size_t>(index)];
  if (index != kAccentFollowsTrack) return RowColor(alpha, row);

  const std::int32_t rgb = TrackColor(mReaperHost, ChannelContextTrack());
  if (rgb < 0) return RowColor(alpha, row);
  const int r = (rgb >> 16) & 0xFF;
  const int g = (rgb >> 8) & 0xFF;
  const int b = rgb & 0xFF;
  const float luma = 0.2126f * static_cast<float>(r) + 0.7152f * static_cast<float>(g) + 0.0722f * static_cast<float>(b);
  if (luma < kBlackLuma) return RowColor(alpha, row);
  float factor = 1.0f;
  if (luma < kDarkestLuma) factor = kDarkestLuma / luma;
  if (luma > kBrightestLuma) factor = kBrightestLuma / luma;
  return IColor(alpha, ScaledChannel(r, factor), ScaledChannel(g, factor), ScaledChannel(b, factor));
}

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
