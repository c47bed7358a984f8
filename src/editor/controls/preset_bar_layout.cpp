#include "src/editor/controls/preset_bar_layout.h"

#include <algorithm>

#include "src/editor/controls/preset_bar_style.h"

namespace halvorsk::controls {
namespace {

// Proportions, as multiples of the zone height h unless said otherwise.
constexpr float kPadShareOfBar = 0.18f;  // of the bar's height
constexpr float kMinPad = 2.f;           // design pixels
constexpr float kMenuPastInset = 0.27f;  // the menu button reaches this far past the right inset
constexpr float kGapAfterMenu = 0.5f;
constexpr float kLeadIn = 0.28f;         // the previous arrow starts this far before the left inset
constexpr float kArrowGap = 0.5f;        // between the next arrow and Save
constexpr float kButtonWidth = 3.4f;
constexpr float kButtonGap = 0.16f;
// Everything but the name field: two arrows, the gap after them, three buttons and their gaps.
constexpr float kFixedWidth = 2.f + kArrowGap + 3.f * kButtonWidth + 2.f * kButtonGap;  // 13.02
// The name field's width when there is room, before the style's scale.
constexpr float kPreferredNameWidth = 210.f;

}  // namespace

PresetBarLayout GetPresetBarLayout(const IRECT& bounds, const PresetBarStyle& style, bool hasMenuButton) {
  PresetBarLayout layout;
  layout.pad = std::max(kMinPad, kPadShareOfBar * bounds.H());
  const float top = bounds.T + layout.pad;
  const float bottom = bounds.B - layout.pad;
  const float h = bottom - top;

  float right = bounds.R - style.rightInset;
  if (hasMenuButton) {
    layout.zones[kZoneMenu] = {right - (1.f - kMenuPastInset) * h, top, right + kMenuPastInset * h, bottom};
    right = layout.zones[kZoneMenu].L - kGapAfterMenu * h;
  }
  const float x0 = bounds.L + style.leftInset - kLeadIn * h;
  const float t = kFixedWidth * h;
  const float w = std::max(h, std::min(kPreferredNameWidth * style.scale + t, right - x0) - t);

  auto span = [&](float left, float width) { return IRECT{left, top, left + width, bottom}; };
  layout.zones[kZonePrev] = span(x0, h);
  layout.zones[kZoneName] = span(x0 + h, w);
  layout.zones[kZoneNext] = span(layout.zones[kZoneName].R, h);
  layout.zones[kZoneSave] = span(layout.zones[kZoneNext].R + kArrowGap * h, kButtonWidth * h);
  layout.zones[kZoneSaveAs] = span(layout.zones[kZoneSave].L + (kButtonWidth + kButtonGap) * h, kButtonWidth * h);
  layout.zones[kZoneDelete] = span(layout.zones[kZoneSaveAs].L + (kButtonWidth + kButtonGap) * h, kButtonWidth * h);
  return layout;
}

PresetBarZone PresetBarZoneAt(const PresetBarLayout& layout, float x, float y) {
  // In zone order, so that where a narrow bar makes zones overlap the earlier one wins.
  for (int zone = kZonePrev; zone < kNumPresetBarZones; ++zone) {
    if (layout.zones[zone].Contains(x, y)) return static_cast<PresetBarZone>(zone);
  }
  return kZoneNone;
}

}  // namespace halvorsk::controls
