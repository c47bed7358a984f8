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

bool MeetsAny(const IRECT& r, const std::vector<IRECT>& areas) {
  return std::any_of(areas.begin(), areas.end(), [&r](const IRECT& a) { return r.Intersects(a); });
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
  // Every control is asked, hidden ones too: the question itself may do work (polling). While
  // the drawing log is on every dirty control draws, so that the log shows each frame whole.
  const bool keepPictures = mPictureKeeping && !mRedrawAll && !mLogEnabled;
  for (const auto& c : mControls) {
    const bool wasShown = std::exchange(c->mShownInLastFrame, !c->IsHidden());
    if (c->IsDirty()) {
      c->SetClean();
      // Asked in every frame (a control may take its frame's state then); heeded where its last
      // pixels still stand.
      const bool keeps = !c->IsHidden() && c->KeepsLastPicture();
      if (keeps && keepPictures && wasShown) continue;
      dirty.push_back(c->GetRECT());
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
  mPainter.PushClip(device, scale);

  // A control is also left out where an opaque control attached after it covers it, unless the
  // drawing log is on (so that the log shows every control the dirty areas meet).
  std::vector<IRECT> above;
  auto drawClipped = [&](IControl& c, const IControl* logAs, std::size_t index) {
    const IRECT d = ToDevice(c.GetRECT(), scale, whole);
    if (!(d.W() > 0.f && d.H() > 0.f) || !MeetsAny(d, device)) return;
    above.clear();
    for (std::size_t k = 0; k < covered.size() && !mLogEnabled; ++k)
      if (coveredBy[k] > index && covered[k].Intersects(d)) above.push_back(covered[k]);
    const std::vector<IRECT> visible = above.empty() ? std::vector<IRECT>{d} : DisjointPixelAreas({d}, above);
    if (visible.empty()) return;
    mPainter.PushClip(visible, scale);
    mDrawingControl = logAs;
    c.Draw(*this);
    mDrawingControl = nullptr;
    mPainter.PopClip();
  };
  if (mBackground) {
    mPainter.PushClip(DisjointPixelAreas(device, covered), scale);
    drawClipped(*mBackground, mBackground.get(), mControls.size());
    mPainter.PopClip();
  }
  for (std::size_t i = 0; i < mControls.size(); ++i)
    if (!mControls[i]->IsHidden()) drawClipped(*mControls[i], mControls[i].get(), i);

  // Overlays over everything, unclipped by any control.
  if (mTextEntry) mTextEntry->Draw(*this);
  if (mPopupMenu) mPopupMenu->Draw(*this);
  if (mMessageBox) mMessageBox->Draw(*this);
  mPainter.PopClip();
  mPainter.EndFrame();
  mBackend->Present(device);
  return true;
}

}  // namespace iplug::igraphics
