#pragma once
// An open popup menu drawn inside the window: one row per item of the IPopupMenu, next to its
// anchor rectangle and kept inside the window. Item texts are shown as they are. A menu taller
// than the window takes the window's height and scrolls by whole rows (wheel, arrow keys, a press
// on the marks at its top and bottom edges, which show that more rows lie beyond); rows scrolled
// out of view are neither drawn nor hit. Indices always count every item, separators included.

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
  // All that Draw paints: the rectangle and the outer half of its frame's stroke.
  IRECT GetDrawnRECT() const;
  // The row of item index where it is shown now (design pixels); the empty rectangle for a row
  // scrolled out of view.
  IRECT GetItemRECT(int index) const;
  // The item under the point, -1 outside, on a mark, or on an item that cannot be chosen.
  int ItemAt(float x, float y) const;
  int GetHover() const { return mHover; }
  void SetHover(int index);
  // Moves the highlight to the next choosable item up (-1) or down (+1) and scrolls it into view.
  void MoveHover(int direction);

  // Scrolling; a menu that fits in the window never scrolls.
  bool IsScrollable() const { return mScrollable; }
  int GetFirstVisible() const { return mFirst; }
  int GetLastVisible() const { return mLast; }
  // One wheel event (steps > 0 up, towards the first item); the highlight follows the pointer.
  void OnWheel(float x, float y, float steps);
  // The marks at the top and bottom edges, while rows lie beyond them; else the empty rectangle.
  IRECT GetTopMarkRECT() const;
  IRECT GetBottomMarkRECT() const;
  // A press on a shown mark scrolls a page that way; false when the point is on no mark.
  bool PressMark(float x, float y);

  void Draw(IGraphics& g);
  bool TakeDirty();

  static const IText& ItemText();

 private:
  float ItemHeight(int index) const;
  // Scrolls so that `first` is the first row shown (clamped to the rows there are).
  void ScrollTo(int first);
  // Places the rows from mFirst down while they fit between the marks.
  void LayOutRows();

  IControl& mOwner;
  IPopupMenu& mMenu;
  int mValIdx;
  IRECT mRECT;
  std::vector<IRECT> mRows;  // empty rectangles for rows out of view
  bool mScrollable = false;
  int mFirst = 0;     // the first row shown
  int mLast = -1;     // the last row shown
  int mMaxFirst = 0;  // the first row shown once scrolled to the end
  int mHover = -1;
  bool mDirty = true;
};

}  // namespace iplug::igraphics
