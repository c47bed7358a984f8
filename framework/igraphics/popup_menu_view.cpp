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

constexpr IColor kMenuBack{250, 34, 34, 34};
constexpr IColor kMenuFrame{90, 250, 250, 250};
constexpr IColor kMenuHover{60, 250, 250, 250};
constexpr IColor kMenuText{255, 240, 240, 240};
constexpr IColor kMenuDisabledText{110, 240, 240, 240};
constexpr IColor kMenuSeparator{50, 250, 250, 250};

}  // namespace

const IText& PopupMenuView::ItemText() {
  static const IText text(13.f, kMenuText, "", EAlign::Near, EVAlign::Middle);
  return text;
}

PopupMenuView::PopupMenuView(const IGraphics& g, IControl& owner, IPopupMenu& menu, const IRECT& anchor,
                             int valIdx)
    : mOwner(owner), mMenu(menu), mValIdx(valIdx) {
  float width = std::max(kMinWidth, anchor.W());
  float height = 2.f * kVerticalPadding;
  for (int i = 0; i < menu.NItems(); ++i) {
    const IPopupMenu::Item* item = menu.GetItem(i);
    height += item->GetIsSeparator() ? kSeparatorHeight : kItemHeight;
    IRECT box;
    width = std::max(width, kCheckColumn + g.MeasureText(ItemText(), item->GetText().c_str(), box) + kRightPadding);
  }
  const float windowW = float(g.Width()), windowH = float(g.Height());
  width = std::min(width, windowW);
  float left = std::clamp(anchor.L, 0.f, std::max(0.f, windowW - width));
  // Below the anchor when it fits, else above it, else as high as the window allows.
  float top = anchor.B;
  if (top + height > windowH) top = anchor.T - height >= 0.f ? anchor.T - height : std::max(0.f, windowH - height);
  mRECT = {left, top, left + width, top + height};

  float y = top + kVerticalPadding;
  for (int i = 0; i < menu.NItems(); ++i) {
    const float h = menu.GetItem(i)->GetIsSeparator() ? kSeparatorHeight : kItemHeight;
    mRows.push_back({left, y, left + width, y + h});
    y += h;
  }
}

IRECT PopupMenuView::GetItemRECT(int index) const {
  return index >= 0 && index < int(mRows.size()) ? mRows[index] : IRECT{};
}

int PopupMenuView::ItemAt(float x, float y) const {
  for (int i = 0; i < int(mRows.size()); ++i) {
    if (mRows[i].Contains(x, y)) {
      const IPopupMenu::Item* item = mMenu.GetItem(i);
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
    i = i < 0 ? (direction > 0 ? 0 : n - 1) : (i + direction + n) % n;
    if (mMenu.GetItem(i)->GetIsChoosable()) {
      SetHover(i);
      return;
    }
  }
}

bool PopupMenuView::TakeDirty() {
  const bool dirty = mDirty;
  mDirty = false;
  return dirty;
}

void PopupMenuView::Draw(IGraphics& g) {
  g.FillRoundRect(kMenuBack, mRECT, 4.f);
  g.DrawRoundRect(kMenuFrame, mRECT, 4.f);
  for (int i = 0; i < mMenu.NItems(); ++i) {
    const IPopupMenu::Item* item = mMenu.GetItem(i);
    const IRECT& row = mRows[i];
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
}

}  // namespace iplug::igraphics
