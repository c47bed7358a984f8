// The frame loop of IGraphics: which areas are dirty, and drawing them in attach order.

#include <algorithm>
#include <cmath>

#include "framework/igraphics/igraphics.h"
#include "framework/igraphics/message_box_view.h"
#include "framework/igraphics/popup_menu_view.h"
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

  BeginFrameContext();
  cairo_new_path(mCr);
  for (const IRECT& d : device) ClipToDeviceRect(mCr, d);
  cairo_clip(mCr);
  // The base colour replaces what was there, so translucent controls never pile up.
  SetSourceColor(kDefaultBackground, nullptr);
  cairo_set_operator(mCr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(mCr);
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
  if (mBackground) drawClipped(*mBackground, mBackground.get());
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
