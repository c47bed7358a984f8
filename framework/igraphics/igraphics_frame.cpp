// The frame loop of IGraphics: which areas are dirty, and drawing them in attach order.

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "framework/igraphics/igraphics.h"
#include "framework/igraphics/message_box_view.h"
#include "framework/igraphics/popup_menu_view.h"
#include "framework/igraphics/stock_controls.h"
#include "framework/igraphics/text_entry.h"

namespace iplug::igraphics {
namespace {

// Past this many separate dirty areas one rectangle around them all is cheaper to clip to.
constexpr std::size_t kMaxDirtyRects = 32;

// Background when the layout set none.
constexpr IColor kDefaultBackground = COLOR_BLACK;

IRECT ToDevice(const IRECT& design, float scale, const IRECT& surface) {
  return design.GetScaled(scale).GetPixelAligned().Intersect(surface);
}

bool MeetsAny(const IRECT& r, const std::vector<IRECT>& areas) {
  return std::any_of(areas.begin(), areas.end(), [&r](const IRECT& a) { return r.Intersects(a); });
}

void ClipToDeviceRect(cairo_t* cr, const IRECT& r) {
  cairo_rectangle(cr, r.L, r.T, r.W(), r.H());
}

// The whole device pixels that a visible stock panel of one opaque colour, drawn at full weight,
// covers entirely (its edge pixels may be partly covered); nothing drawn before it shows there.
// Empty for any other control (a class derived from the panel may draw otherwise).
IRECT OpaqueInside(const IControl& c, float scale, const IRECT& surface) {
  if (typeid(c) != typeid(IPanelControl)) return {};
  const auto& panel = static_cast<const IPanelControl&>(c);
  const IBlend& blend = c.GetBlend();
  if (c.IsHidden() || panel.GetColor().A < 255 || blend.mMethod != EBlend::Default || blend.mWeight < 1.f) return {};
  const IRECT r = c.GetRECT().GetScaled(scale);
  const IRECT inside{std::ceil(r.L), std::ceil(r.T), std::floor(r.R), std::floor(r.B)};
  return inside.W() > 0.f && inside.H() > 0.f ? inside.Intersect(surface) : IRECT{};
}

cairo_rectangle_int_t ToCairoRect(const IRECT& r) {
  return {int(r.L), int(r.T), int(r.W()), int(r.H())};
}

// Clips to the dirty areas (whole device pixels) less the covered ones.
void ClipToUncovered(cairo_t* cr, const std::vector<IRECT>& dirty, const std::vector<IRECT>& covered) {
  cairo_region_t* region = cairo_region_create();
  for (const IRECT& d : dirty) {
    const cairo_rectangle_int_t r = ToCairoRect(d);
    cairo_region_union_rectangle(region, &r);
  }
  for (const IRECT& c : covered) {
    const cairo_rectangle_int_t r = ToCairoRect(c);
    cairo_region_subtract_rectangle(region, &r);
  }
  cairo_new_path(cr);
  for (int i = 0; i < cairo_region_num_rectangles(region); ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(region, i, &r);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  }
  cairo_region_destroy(region);
  cairo_clip(cr);
}

}  // namespace

void IGraphics::BeginFrameContext() {
  mCr = cairo_create(mBackend->GetSurface());
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(mCr, options);
  cairo_font_options_destroy(options);
}

void IGraphics::EndFrameContext() {
  cairo_surface_flush(cairo_get_target(mCr));
  cairo_destroy(mCr);
  mCr = nullptr;
}

bool IGraphics::DrawFrame() {
  if (mCr) return false;  // a frame asked for from inside drawing

  std::vector<IRECT> dirty = std::move(mExtraDirty);
  mExtraDirty.clear();
  if (mBackground && mBackground->IsDirty()) {
    dirty.push_back(mBackground->GetRECT());
    mBackground->SetClean();
  }
  // Every control is asked, hidden ones too: the question itself may do work (polling).
  for (const auto& c : mControls) {
    if (c->IsDirty()) {
      dirty.push_back(c->GetRECT());
      c->SetClean();
    }
  }
  if (mTextEntry && mTextEntry->TakeDirty()) dirty.push_back(mTextEntry->GetRECT());
  if (mPopupMenu && mPopupMenu->TakeDirty()) dirty.push_back(mPopupMenu->GetRECT());
  if (mMessageBox && mMessageBox->TakeDirty()) dirty.push_back(GetBounds());

  const float scale = GetTotalScale();
  const IRECT whole{0.f, 0.f, float(mSurfaceWidth), float(mSurfaceHeight)};
  std::vector<IRECT> device;
  if (mRedrawAll) {
    device.push_back(whole);
  } else {
    for (const IRECT& r : dirty) {
      const IRECT d = ToDevice(r, scale, whole);
      if (d.W() > 0.f && d.H() > 0.f) device.push_back(d);
    }
    if (device.size() > kMaxDirtyRects) {
      IRECT all;
      for (const IRECT& d : device) all = all.Union(d);
      device = {all};
    }
  }
  mRedrawAll = false;
  if (device.empty()) return false;

  // Whole-window fills are the most of a full frame at large scales: the base colour and the
  // background are left out where an opaque panel will cover them, and the base colour also where
  // an opaque background does. Every pixel ends as it would otherwise.
  std::vector<IRECT> covered;
  for (const auto& c : mControls) {
    const IRECT inside = OpaqueInside(*c, scale, whole);
    if (inside.W() > 0.f) covered.push_back(inside);
  }
  BeginFrameContext();
  {
    std::vector<IRECT> underBackground = covered;
    if (mBackground) {
      const IRECT inside = OpaqueInside(*mBackground, scale, whole);
      if (inside.W() > 0.f) underBackground.push_back(inside);
    }
    cairo_save(mCr);
    ClipToUncovered(mCr, device, underBackground);
    // The base colour replaces what was there, so translucent controls never pile up.
    SetSourceColor(kDefaultBackground, nullptr);
    cairo_set_operator(mCr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(mCr);
    cairo_restore(mCr);
  }
  cairo_new_path(mCr);
  for (const IRECT& d : device) ClipToDeviceRect(mCr, d);
  cairo_clip(mCr);
  cairo_set_operator(mCr, CAIRO_OPERATOR_OVER);
  cairo_scale(mCr, scale, scale);

  auto drawClipped = [&](IControl& c, const IControl* logAs) {
    const IRECT d = ToDevice(c.GetRECT(), scale, whole);
    if (!(d.W() > 0.f && d.H() > 0.f) || !MeetsAny(d, device)) return;
    cairo_save(mCr);
    cairo_identity_matrix(mCr);
    cairo_new_path(mCr);
    ClipToDeviceRect(mCr, d);
    cairo_clip(mCr);
    cairo_scale(mCr, scale, scale);
    mDrawingControl = logAs;
    c.Draw(*this);
    mDrawingControl = nullptr;
    cairo_new_path(mCr);
    cairo_restore(mCr);
  };
  if (mBackground) {
    cairo_save(mCr);
    cairo_identity_matrix(mCr);
    ClipToUncovered(mCr, device, covered);
    cairo_scale(mCr, scale, scale);
    drawClipped(*mBackground, mBackground.get());
    cairo_restore(mCr);
  }
  for (const auto& c : mControls)
    if (!c->IsHidden()) drawClipped(*c, c.get());

  // Overlays over everything, unclipped by any control.
  if (mTextEntry) mTextEntry->Draw(*this);
  if (mPopupMenu) mPopupMenu->Draw(*this);
  if (mMessageBox) mMessageBox->Draw(*this);
  EndFrameContext();
  mBackend->Present(device);
  return true;
}

}  // namespace iplug::igraphics
