#pragma once
// Where the zones of the preset bar lie: the previous arrow, the name field, the next arrow, the
// Save, Save as and Delete buttons and the menu button, all of one height, laid out from the
// bar's rectangle and its insets. Design pixels.

#include <array>

#include "framework/igraphics/irect.h"

namespace halvorsk::controls {

using iplug::igraphics::IRECT;

struct PresetBarStyle;

enum PresetBarZone {
  kZoneNone = 0,
  kZonePrev,    // previous arrow
  kZoneName,    // name field
  kZoneNext,    // next arrow
  kZoneSave,
  kZoneSaveAs,
  kZoneDelete,
  kZoneMenu,
  kNumPresetBarZones
};

struct PresetBarLayout {
  // The space above and below the zones; the name text is inset by it on the left and right.
  float pad = 0.f;
  // By zone; kZoneNone, and kZoneMenu without a menu button, are the empty rectangle.
  std::array<IRECT, kNumPresetBarZones> zones{};

  const IRECT& Zone(PresetBarZone zone) const { return zones[zone]; }
};

PresetBarLayout GetPresetBarLayout(const IRECT& bounds, const PresetBarStyle& style, bool hasMenuButton);

// The first zone holding the point (half-open rectangles), kZoneNone when none does.
PresetBarZone PresetBarZoneAt(const PresetBarLayout& layout, float x, float y);

}  // namespace halvorsk::controls
