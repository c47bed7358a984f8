#pragma once
// A static layer: what a control draws the same at every frame (a plot's back and grid), drawn
// once into a transparent image of its own device pixels and composited over what lies beneath at
// every frame after, until the device rectangle or the scale changes. IGraphics::DrawStaticLayer
// makes and shows it. (Not to be confused with a control whose whole picture is unchanged,
// IControl::IsPictureUnchanged, whose pixels the frame leaves standing.) [editor] only.

#include <cairo.h>

#include "framework/igraphics/irect.h"

namespace iplug::igraphics {

class StaticLayer {
 public:
  StaticLayer() = default;
  ~StaticLayer() { Invalidate(); }
  StaticLayer(const StaticLayer&) = delete;
  StaticLayer& operator=(const StaticLayer&) = delete;

  // Drops the pixels: the next DrawStaticLayer draws anew (for a layer whose content changed).
  void Invalidate();

  // The pixels hold for this device rectangle (whole pixels) at this scale.
  bool Holds(const IRECT& device, float scale) const;
  // A transparent image for the device rectangle at the scale, in place of the one before; null
  // where no image could be made (the caller then draws directly).
  cairo_surface_t* Renew(const IRECT& device, float scale);
  cairo_surface_t* Surface() const { return mSurface; }
  const IRECT& Device() const { return mDevice; }

  // Once drawn: finds the band of the image's rows that are opaque all across, which shows by
  // copying instead of compositing (most of a plot's back).
  void FindOpaqueRows();
  int OpaqueTop() const { return mOpaqueTop; }
  int OpaqueBottom() const { return mOpaqueBottom; }

 private:
  cairo_surface_t* mSurface = nullptr;
  IRECT mDevice;
  float mScale = 0.f;
  int mOpaqueTop = 0;  // the band [top, bottom) of opaque rows; empty when they are equal
  int mOpaqueBottom = 0;
};

}  // namespace iplug::igraphics
