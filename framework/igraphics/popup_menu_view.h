#pragma once
// An open popup menu drawn inside the window: one row per item of the IPopupMenu, next to its
// anchor rectangle and kept inside the window. Item texts are shown as they are.

#include <vector>

#include "framework/igraphics/ipopupmenu.h"
#include "framework/igraphics/irect.h"
#include "framework/igraphics/itext.h"

namespace iplug::igraphics {

class IControl;
class IGraphics;

class PopupMenuView {
 public:
  PopupMenuView(const IGraphics& g, IControl& owner, IPopupMenu& menu, const IRECT& anchor, int valIdx);

  IControl& Owner() const { return mOwner; }
  IPopupMenu& Menu() const { return mMenu; }
  int GetValIdx() const { return mValIdx; }
  const IRECT& GetRECT() const { return mRECT; }
  // The row of item index (design pixels).
  IRECT GetItemRECT(int index) const;
  // The item under the point, -1 outside or on an item that cannot be chosen.
  int ItemAt(float x, float y) const;
  int GetHover() const { return mHover; }
  void SetHover(int index);
  // Moves the highlight to the next choosable item up (-1) or down (+1).
  void MoveHover(int direction);
  void Draw(IGraphics& g);
  bool TakeDirty();

  static const IText& ItemText();

 private:
  IControl& mOwner;
  IPopupMenu& mMenu;
  int mValIdx;
  IRECT mRECT;
  std::vector<IRECT> mRows;
  int mHover = -1;
  bool mDirty = true;
};

}  // namespace iplug::igraphics
