// The frame loop of IGraphics: which areas are dirty, and drawing them in attach order.

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

#include "framework/igraphics/igraphics.h"
#include "framework/igraphics/message_box_view.h"
#include "framework/igraphics/pixel_areas.h"
#include "framework/igraphics/popup_menu_view.h"
#include "framework/igraphics/stock_controls.h"
#include "framework/igraphics/text_entry.h"

namespace iplug::igraphics {
namespace {

// Past this many separate dirty areas one rectangle around them all is cheaper to clip to.
constexpr std::size_t kMaxDirtyRects = 32;

// Background when the layout set none.
constexpr IColor kDefaultBackground = COLOR_BLACK;
// The base colour replaces what was there, so translucent controls never pile up.
constexpr IBlend kReplace{EBlend::Clobber};

IRECT ToDevice(const IRECT& design, float scale, const IRECT& surface) {
  return design.GetScaled(scale).GetPixelAligned().Intersect(surface);
}

// The whole device pixels that a visible control covers entirely with opaque pixels (its edge
// pixels may be partly covered); nothing drawn before it shows there. A stock panel of one opaque
// colour drawn at full weight covers its rectangle; another control what it says it covers (a
// class derived from the panel may draw otherwise).
IRECT OpaqueInside(const IControl& c, float scale, const IRECT& surface) {
  if (c.IsHidden()) return {};
  IRECT opaque = c.GetOpaqueBounds();
  if (typeid(c) == typeid(IPanelControl)) {
    const auto& panel = static_cast<const IPanelControl&>(c);
    const IBlend& blend = c.GetBlend();
    if (panel.GetColor().A < 255 || blend.mMethod != EBlend::Default || blend.mWeight < 1.f) return {};
    opaque = c.GetRECT();
  }
  if (!(opaque.W() > 0.f && opaque.H() > 0.f)) return {};
  const IRECT r = opaque.GetScaled(scale);
  const IRECT inside{std::ceil(r.L), std::ceil(r.T), std::floor(r.R), std::floor(r.B)};
  return inside.W() > 0.f && inside.H() > 0.f ? inside.Intersect(surface) : IRECT{};
}

}  // namespace

bool IGraphics::DrawFrame() {
  if (mPainter.InFrame()) return false;  // a frame asked for from inside drawing
  if (!mBackend->ReadyForFrame()) return false;  // nothing is asked or drawn: the next frame does it

  std::vector<IRECT> dirty = std::move(mExtraDirty);
  mExtraDirty.clear();
  if (mBackground && mBackground->IsDirty()) {
    dirty.push_back(mBackground->GetRECT());
    mBackground->SetClean();
  }
  // Every control takes its frame first, hidden ones too, then is asked. While the drawing log is
  // on every dirty control draws, so that the log shows each frame whole.
  for (const auto& c : mControls) c->OnFrame();
  const bool keepPictures = mPictureKeeping && !mRedrawAll && !mLogEnabled;
  for (const auto& c : mControls) {
    const bool wasShown = std::exchange(c->mShownInLastFrame, !c->IsHidden());
    if (c->IsDirty()) {
      c->SetClean();
      // Asked in every frame it is dirty, so that it compares each frame with the last; heeded
      // where its last pixels still stand.
      const bool keeps = !c->IsHidden() && c->IsPictureUnchanged();
      if (keeps && keepPictures && wasShown) continue;
      dirty.push_back(c->GetRECT());
    }
  }
  if (mTextEntry && mTextEntry->TakeDirty()) dirty.push_back(mTextEntry->GetDrawnRECT());
  if (mPopupMenu && mPopupMenu->TakeDirty()) dirty.push_back(mPopupMenu->GetDrawnRECT());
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
  std::vector<std::size_t> coveredBy;  // the control of each covered area
  for (std::size_t i = 0; i < mControls.size(); ++i) {
    const IRECT inside = OpaqueInside(*mControls[i], scale, whole);
    if (inside.W() > 0.f) {
      covered.push_back(inside);
      coveredBy.push_back(i);
    }
  }
  mPainter.BeginFrame(mBackend->GetSurface());
  {
    std::vector<IRECT> underBackground = covered;
    if (mBackground) {
      const IRECT inside = OpaqueInside(*mBackground, scale, whole);
      if (inside.W() > 0.f) underBackground.push_back(inside);
    }
    mPainter.PushClip(DisjointPixelAreas(device, underBackground), 1.f);
    mPainter.FillClip(kDefaultBackground, &kReplace);
    mPainter.PopClip();
  }
  // Every drawing is clipped once, to the whole pixels it may change, as rectangles that do not
  // overlap: Cairo fills a soft edge under a clip of several rectangles by another route than
  // under one, with other coverage, so a clip nested in another (which reaches Cairo in pieces
  // even where together they make one rectangle) would make a picture depend on what else was
  // dirty in its frame.
  std::vector<IRECT> within;
  auto areasOf = [&](const IRECT& d, const std::vector<IRECT>& taken) {
    within.clear();
    for (const IRECT& a : device) {
      const IRECT part = a.Intersect(d);
      if (part.W() > 0.f && part.H() > 0.f) within.push_back(part);
    }
    if (within.size() == 1 && taken.empty()) return within;
    return within.empty() ? within : DisjointPixelAreas(within, taken);
  };
  auto drawInside = [&](const std::vector<IRECT>& areas, const IControl* logAs, auto& drawable) {
    if (areas.empty()) return;
    mPainter.PushClip(areas, scale);
    mDrawingControl = logAs;
    drawable.Draw(*this);
    mDrawingControl = nullptr;
    mPainter.PopClip();
  };
  if (mBackground) drawInside(areasOf(whole, covered), mBackground.get(), *mBackground);

  // A control is also left out where an opaque control attached after it covers it, unless the
  // drawing log is on (so that the log shows every control the dirty areas meet).
  std::vector<IRECT> above;
  for (std::size_t i = 0; i < mControls.size(); ++i) {
    IControl& c = *mControls[i];
    if (c.IsHidden()) continue;
    const IRECT d = ToDevice(c.GetRECT(), scale, whole);
    if (!(d.W() > 0.f && d.H() > 0.f)) continue;
    above.clear();
    for (std::size_t k = 0; k < covered.size() && !mLogEnabled; ++k)
      if (coveredBy[k] > i && covered[k].Intersects(d)) above.push_back(covered[k]);
    drawInside(areasOf(d, above), &c, c);
  }

  // Overlays over everything, unclipped by any control, each inside the area it marks dirty when
  // it changes or closes: nothing of it can stay behind.
  const std::vector<IRECT> none;
  if (mTextEntry) drawInside(areasOf(ToDevice(mTextEntry->GetDrawnRECT(), scale, whole), none), nullptr, *mTextEntry);
  if (mPopupMenu) drawInside(areasOf(ToDevice(mPopupMenu->GetDrawnRECT(), scale, whole), none), nullptr, *mPopupMenu);
  if (mMessageBox) drawInside(areasOf(whole, none), nullptr, *mMessageBox);
  mPainter.EndFrame();
  mBackend->Present(device);
  return true;
}

}  // namespace iplug::igraphics
