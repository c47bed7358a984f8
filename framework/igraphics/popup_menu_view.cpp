/*
 * Lays out, scrolls and draws a popup menu inside the window. The constructor sizes the menu from
 * its items' heights and measured texts, places it, and LayOutRows fills mRows for the rows in
 * view. ScrollTo, MoveHover, OnWheel and PressMark move mFirst and lay the rows out again.
 * ScrollTo and SetHover set mDirty, which TakeDirty reports once. ItemAt and Draw walk only mFirst
 * to mLast.
 */
#include "framework/igraphics/popup_menu_view.h"

#include <algorithm>

#include "framework/igraphics/igraphics.h"

namespace iplug::igraphics {
namespace {

// Menu geometry in design pixels.
constexpr float kItemHeight = 22.f;
constexpr float kSeparatorHeight = 9.f;
constexpr float kCheckColumn = 22.f;   // room for the check mark before the text
constexpr float kRightPadding = 18.f;
constexpr float kVerticalPadding = 4.f;
constexpr float kMinWidth = 120.f;
// The frame is stroked along the menu's edge, half of it outside.
constexpr float kFrameThickness = 1.f;
constexpr float kCornerRadius = 4.f;
// A scrolling menu: the strips at its top and bottom edges that hold the marks (in place of the
// padding), the mark's triangle, and how far one wheel notch moves.
constexpr float kMarkHeight = 12.f;
constexpr float kMarkHalfWidth = 5.f;
constexpr float kMarkHalfHeight = 2.5f;
constexpr int kWheelRows = 3;

constexpr IColor kMenuBack{250, 34, 34, 34};
constexpr IColor kMenuFrame{90, 250, 250, 250};
constexpr IColor kMenuHover{60, 250, 250, 250};
constexpr IColor kMenuText{255, 240, 240, 240};
constexpr IColor kMenuDisabledText{110, 240, 240, 240};
constexpr IColor kMenuSeparator{50, 250, 250, 250};
constexpr IColor kMenuMark{160, 240, 240, 240};

}  // namespace

const IText& PopupMenuView::ItemText() {
  static const IText text(13.f, kMenuText, "", EAlign::Near, EVAlign::Middle);
  return text;
}

PopupMenuView::PopupMenuView(const IGraphics& g, IControl& owner, IPopupMenu& menu, const IRECT& anchor,
                             int valIdx)
    : mOwner(owner), mMenu(menu), mValIdx(valIdx) {
  const int n = menu.NItems();
  // The width is at least kMinWidth and the anchor's width, and each item can widen it to check
  // column plus measured text plus right padding.
  float width = std::max(kMinWidth, anchor.W());
  float height = 2.f * kVerticalPadding;
  for (int i = 0; i < n; ++i) {
    height += ItemHeight(i);
    IRECT box;
    width = std::max(width, kCheckColumn + g.MeasureText(ItemText(), menu.GetItem(i)->GetText().c_str(), box) + kRightPadding);
  }
  const float windowW = float(g.Width()), windowH = float(g.Height());
  width = std::min(width, windowW);
  // The width is capped at the window's first, so the clamp's upper end is never negative. A menu
  // as wide as the window sits at x 0.
  const float left = std::clamp(anchor.L, 0.f, std::max(0.f, windowW - width));
  mRows.assign(static_cast<std::size_t>(n), IRECT{});
  mScrollable = height > windowH;
  if (mScrollable) {
    // The whole height of the window, scrolled by rows.
    mRECT = {left, 0.f, left + width, windowH};
    const float room = mRECT.H() - 2.f * kMarkHeight;
    float used = 0.f;
    int first = n;
    while (first > 0 && used + ItemHeight(first - 1) <= room) used += ItemHeight(--first);
    // Capped at n - 1, so mMaxFirst is a real row even when not even the last row fits.
    mMaxFirst = std::max(0, std::min(first, n - 1));
  } else {
    // Below the anchor when it fits, else above it, else as high as the window allows.
    float top = anchor.B;
    // Example: window 300, anchor 250 to 270, menu 100 tall. Below would end at 370, so top is
    // 150. With the anchor's top at 50, above would start at -50, so top is 200.
    if (top + height > windowH) top = anchor.T - height >= 0.f ? anchor.T - height : std::max(0.f, windowH - height);
    mRECT = {left, top, left + width, top + height};
  }
  LayOutRows();
}

float PopupMenuView::ItemHeight(int index) const {
  return mMenu.GetItem(index)->GetIsSeparator() ? kSeparatorHeight : kItemHeight;
}

void PopupMenuView::LayOutRows() {
  // Every row is reset first, so rows scrolled out of view hold the empty rectangle that
  // GetItemRECT returns for them.
  std::fill(mRows.begin(), mRows.end(), IRECT{});
  const float top = mRECT.T + (mScrollable ? kMarkHeight : kVerticalPadding);
  const float bottom = mScrollable ? mRECT.B - kMarkHeight : mRECT.B;
  float y = top;
  // mLast starts one before mFirst, so the inclusive loops in ItemAt and Draw see no rows until
  // one is placed.
  mLast = mFirst - 1;
  for (int i = mFirst; i < int(mRows.size()); ++i) {
    const float h = ItemHeight(i);
    // The first row is placed even in a window too low for it, so that something can be chosen.
    if (mScrollable && y + h > bottom && i > mFirst) break;
    mRows[static_cast<std::size_t>(i)] = {mRECT.L, y, mRECT.R, y + h};
    mLast = i;
    y += h;
  }
}

void PopupMenuView::ScrollTo(int first) {
  // The clamp comes before the comparison. A scroll past either end that lands on the current
  // first row changes nothing and leaves mDirty alone.
  first = std::clamp(first, 0, mMaxFirst);
  if (!mScrollable || first == mFirst) return;
  mFirst = first;
  LayOutRows();
  mDirty = true;
}

IRECT PopupMenuView::GetItemRECT(int index) const {
  return index >= 0 && index < int(mRows.size()) ? mRows[static_cast<std::size_t>(index)] : IRECT{};
}

int PopupMenuView::ItemAt(float x, float y) const {
  for (int i = std::max(mFirst, 0); i <= mLast; ++i) {
    if (mRows[static_cast<std::size_t>(i)].Contains(x, y)) {
      const IPopupMenu::Item* item = mMenu.GetItem(i);
      // Rows do not overlap, so a separator or unchoosable item under the point ends the search
      // with -1.
      return item && item->GetIsChoosable() ? i : -1;
    }
  }
  return -1;
}

void PopupMenuView::SetHover(int index) {
  if (index == mHover) return;
  mHover = index;
  mDirty = true;
}

void PopupMenuView::MoveHover(int direction) {
  const int n = mMenu.NItems();
  if (n == 0) return;
  int i = mHover;
  for (int step = 0; step < n; ++step) {
    // With no highlight, down starts at item 0 and up at the last. Otherwise the index wraps: n 5,
    // i 0, direction -1 gives 4. After n steps with nothing choosable, the highlight stays.
    i = i < 0 ? (direction > 0 ? 0 : n - 1) : (i + direction + n) % n;
    if (mMenu.GetItem(i)->GetIsChoosable()) {
      SetHover(i);
      break;
    }
  }
  if (mHover < 0 || !mScrollable) return;
  if (mHover < mFirst) {
    ScrollTo(mHover);
  } else if (mHover > mLast) {
    // The first row from which the highlighted one is the last that fits.
    const float room = mRECT.H() - 2.f * kMarkHeight;
    // Starts from the highlighted row and adds rows above while they fit. With room 176 and rows
    // of 22, first is mHover - 7.
    float used = ItemHeight(mHover);
    int first = mHover;
    while (first > 0 && used + ItemHeight(first - 1) <= room) used += ItemHeight(--first);
    ScrollTo(first);
  }
}

void PopupMenuView::OnWheel(float x, float y, float steps) {
  if (!mScrollable || !(steps > 0.f || steps < 0.f)) return;  // NaN scrolls nothing
  // Each event moves kWheelRows whatever its size. The hover is then found again, since other rows
  // now lie under the pointer.
  ScrollTo(mFirst + (steps > 0.f ? -kWheelRows : kWheelRows));
  SetHover(ItemAt(x, y));
}

IRECT PopupMenuView::GetTopMarkRECT() const {
  return mScrollable && mFirst > 0 ? mRECT.GetFromTop(kMarkHeight) : IRECT{};
}

IRECT PopupMenuView::GetBottomMarkRECT() const {
  return mScrollable && mLast < mMenu.NItems() - 1 ? mRECT.GetFromBottom(kMarkHeight) : IRECT{};
}

bool PopupMenuView::PressMark(float x, float y) {
  // A page is the shown rows less one, so one row stays in view across the jump. It is at least 1,
  // so a single shown row still scrolls.
  const int page = std::max(1, mLast - mFirst);
  if (GetTopMarkRECT().Contains(x, y)) {
    ScrollTo(mFirst - page);
  } else if (GetBottomMarkRECT().Contains(x, y)) {
    ScrollTo(mFirst + page);
  } else {
    return false;
  }
  SetHover(ItemAt(x, y));
  return true;
}

IRECT PopupMenuView::GetDrawnRECT() const { return mRECT.GetPadded(0.5f * kFrameThickness); }

// mDirty starts true, so the first call reports the first paint.
bool PopupMenuView::TakeDirty() {
  const bool dirty = mDirty;
  mDirty = false;
  return dirty;
}

void PopupMenuView::Draw(IGraphics& g) {
  g.FillRoundRect(kMenuBack, mRECT, kCornerRadius);
  g.DrawRoundRect(kMenuFrame, mRECT, kCornerRadius, nullptr, kFrameThickness);
  for (int i = std::max(mFirst, 0); i <= mLast; ++i) {
    const IPopupMenu::Item* item = mMenu.GetItem(i);
    const IRECT& row = mRows[static_cast<std::size_t>(i)];
    if (item->GetIsSeparator()) {
      g.DrawLine(kMenuSeparator, row.L + 6.f, row.MH(), row.R - 6.f, row.MH());
      continue;
    }
    if (i == mHover && item->GetIsChoosable()) g.FillRect(kMenuHover, row.GetPadded(-2.f, 0.f, -2.f, 0.f));
    const IColor color = item->GetEnabled() ? kMenuText : kMenuDisabledText;
    if (item->GetChecked()) {
      const float cx = row.L + 0.5f * kCheckColumn, cy = row.MH();
      g.PathClear();
      g.PathMoveTo(cx - 4.5f, cy);
      g.PathLineTo(cx - 1.5f, cy + 3.5f);
      g.PathLineTo(cx + 4.5f, cy - 4.f);
      g.PathStroke(color, 1.6f);
    }
    g.DrawText(ItemText().WithFGColor(color), item->GetText().c_str(),
               row.GetPadded(-kCheckColumn, 0.f, -kRightPadding, 0.f));
  }
  // Each mark is a triangle centred in its strip: apex up at the top, down at the bottom.
  if (const IRECT up = GetTopMarkRECT(); !up.Empty()) {
    g.FillTriangle(kMenuMark, up.MW() - kMarkHalfWidth, up.MH() + kMarkHalfHeight, up.MW() + kMarkHalfWidth,
                   up.MH() + kMarkHalfHeight, up.MW(), up.MH() - kMarkHalfHeight);
  }
  if (const IRECT down = GetBottomMarkRECT(); !down.Empty()) {
    g.FillTriangle(kMenuMark, down.MW() - kMarkHalfWidth, down.MH() - kMarkHalfHeight, down.MW() + kMarkHalfWidth,
                   down.MH() - kMarkHalfHeight, down.MW(), down.MH() + kMarkHalfHeight);
  }
}

}  // namespace iplug::igraphics
