// The accent colour of Ulvaren's editor [host-call lock]: the index the menu and the state set, and
// the colour the layout draws its highlights in (the track's, for "DAW color").
#include <algorithm>

#include "src/editor/styles/accent_colors.h"
#include "src/plugin/host/host_track.h"
#include "src/plugin/product.h"
#include "src/plugin/ulvaren.h"

using namespace ulvaren::plugin;
using iplug::igraphics::IColor;

namespace {

static_assert(kAccentColors.size() == static_cast<std::size_t>(kAccentColorCount));
static_assert(kAccentFollowsTrack == kAccentColorCount - 1, "the last row follows the track");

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
