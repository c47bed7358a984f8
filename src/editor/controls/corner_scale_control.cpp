/*
 * Rescales the editor from the corner grip. A press records the window width at the current draw
 * scale. Each drag then adds the larger-magnitude delta, converted to window pixels, to an
 * accumulator. The new scale is the start width plus the accumulated pixels, divided by the design
 * width and clamped to the minimum and maximum. A double-click resizes to 1x and restarts the
 * accumulation from there. Hovering swaps in the diagonal sizing cursor and remembers the one it
 * replaced; leaving the grip or destroying it restores that cursor.
 */
#include "src/editor/controls/corner_scale_control.h"

#include <algorithm>
#include <cmath>

#include "framework/igraphics/igraphics.h"

using namespace iplug::igraphics;

namespace {

// Far beyond any screen; keeps the sum of hostile drag deltas finite.
constexpr float kMaxDragPixels = 1.0e6f;

}  // namespace

CornerScaleControl::CornerScaleControl(const IRECT& bounds) : IControl(bounds) {}

CornerScaleControl::~CornerScaleControl() {
  if (mCursorSet && GetUI() != nullptr) GetUI()->SetMouseCursor(static_cast<ECursor>(mPrevCursor));
}

float CornerScaleControl::CurrentWindowWidth() const {
  const IGraphics* ui = GetUI();
  // Example: a design width of 880 at draw scale 1.25 gives 1100.
  return float(static_cast<int>(float(ui->Width()) * ui->GetDrawScale()));
}

void CornerScaleControl::Draw(IGraphics& g) {
  g.FillTriangle(mMouseIsOver ? mMouseOverColor : mColor, mRECT.L, mRECT.B, mRECT.R, mRECT.T, mRECT.R, mRECT.B);
}

void CornerScaleControl::OnMouseDown(float x, float y, const IMouseMod& mod) {
  (void)x; (void)y; (void)mod;
  if (GetUI() == nullptr) return;
  mDragStartWidth = CurrentWindowWidth();
  mDragAccum = 0.f;
}

void CornerScaleControl::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) {
  (void)x; (void)y; (void)mod;
  IGraphics* ui = GetUI();
  if (ui == nullptr || !std::isfinite(dX) || !std::isfinite(dY)) return;
  // The layer's deltas are design pixels; times the draw scale they are window pixels.
  const float major = std::fabs(dX) >= std::fabs(dY) ? dX : dY;
  // The scale comes from the press's width plus the total dragged, not from the current scale. For
  // example, starting at 880 and dragging 220 window pixels gives 1100 / 880 = 1.25. Past a limit
  // the accumulator keeps growing, so the pointer must travel back that far before the scale moves
  // again.
  mDragAccum = std::clamp(mDragAccum + major * ui->GetDrawScale(), -kMaxDragPixels, kMaxDragPixels);
  const float scale = std::clamp((mDragStartWidth + mDragAccum) / mBaseWidth, mMinScale, mMaxScale);
  // Only a changed scale triggers a resize, so a drag held at a limit resizes nothing.
  if (scale != ui->GetDrawScale()) ui->Resize(ui->Width(), ui->Height(), scale, true);
}

void CornerScaleControl::OnMouseDblClick(float x, float y, const IMouseMod& mod) {
  (void)x; (void)y; (void)mod;
  IGraphics* ui = GetUI();
  if (ui == nullptr) return;
  ui->Resize(ui->Width(), ui->Height(), 1.f, true);
  // The second press's own drag starts from 1x, so a twitch before its release cannot undo it.
  mDragStartWidth = CurrentWindowWidth();
  mDragAccum = 0.f;
}

void CornerScaleControl::OnMouseOver(float x, float y, const IMouseMod& mod) {
  if (!mCursorSet && GetUI() != nullptr) {
    // The replaced cursor is kept so it can be restored later. mCursorSet stops a later hover from
    // overwriting it with the sizing cursor.
    mPrevCursor = GetUI()->SetMouseCursor(SIZENWSE);
    mCursorSet = true;
  }
  IControl::OnMouseOver(x, y, mod);
}

void CornerScaleControl::OnMouseOut() {
  if (mCursorSet && GetUI() != nullptr) GetUI()->SetMouseCursor(static_cast<ECursor>(mPrevCursor));
  mCursorSet = false;
  IControl::OnMouseOut();
}
