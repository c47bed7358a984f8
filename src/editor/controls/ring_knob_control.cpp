/*
 * Draws a knob whose whole travel shows as a faint ring. Before the framework draws its own track,
 * an arc in the ring colour is drawn across the full angle range, so the value arc lands on top of
 * it.
 */
#include "src/editor/controls/ring_knob_control.h"

#include "framework/igraphics/igraphics.h"

namespace halvorsk::controls {

using namespace iplug::igraphics;

RingKnobControl::RingKnobControl(const IRECT& bounds, int paramIdx, const char* label, const IVStyle& style,
                                 bool valueIsEditable, bool valueInWidget, float a1, float a2, float aAnchor,
                                 EDirection direction, double gearing, float trackSize, const IColor& ringColor)
    : IVKnobControl(bounds, paramIdx, label, style, valueIsEditable, valueInWidget, a1, a2, aAnchor, direction,
                    gearing, trackSize),
      mRingColor(ringColor) {}

void RingKnobControl::DrawIndicatorTrack(IGraphics& g, float angle, float cx, float cy, float radius) {
  // The ring uses the knob's own track width and blend. It is skipped when the track size is zero
  // or less, and it is drawn first so that the base class's value arc covers it.
  if (mTrackSize > 0.f) g.DrawArc(mRingColor, cx, cy, radius, mAngle1, mAngle2, &mBlend, mTrackSize);
  IVKnobControl::DrawIndicatorTrack(g, angle, cx, cy, radius);
}

}  // namespace halvorsk::controls
