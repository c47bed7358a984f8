#pragma once
// The one-line text field IGraphics::CreateTextEntry opens over a control: typed UTF-8 text with
// a caret, limited to a number of characters, drawn in the style's text-entry colours.

#include <cstddef>
#include <string>

#include "framework/igraphics/imouse.h"
#include "framework/igraphics/irect.h"
#include "framework/igraphics/itext.h"

namespace iplug::igraphics {

class IControl;
class IGraphics;

class TextEntry {
 public:
  TextEntry(IControl& owner, const IText& style, const IRECT& bounds, const std::string& text, int valIdx,
            int maxChars);

  IControl& Owner() const { return mOwner; }
  const IRECT& GetRECT() const { return mRECT; }
  // All that Draw paints: the field and the outer half of its frame's stroke.
  IRECT GetDrawnRECT() const;
  const IText& GetStyle() const { return mStyle; }
  const std::string& GetString() const { return mText; }
  int GetValIdx() const { return mValIdx; }
  std::size_t GetCursor() const { return mCursor; }  // byte offset, on a character boundary
  int GetMaxChars() const { return mMaxChars; }
  // The text differs from the one the entry opened with (as kept, after cleaning).
  bool IsEdited() const { return mText != mOpenedWith; }

  // Editing keys and typed text (Enter and Escape are the caller's).
  void OnKey(const IKeyPress& key);
  void SetCursorFromX(const IGraphics& g, float x);
  void Draw(IGraphics& g);
  // True once after every change.
  bool TakeDirty();

 private:
  void Insert(const std::string& typed);

  IControl& mOwner;
  IText mStyle;
  IRECT mRECT;
  std::string mText;
  std::string mOpenedWith;
  std::size_t mCursor;
  int mValIdx;
  int mMaxChars;  // <= 0: no limit
  bool mDirty = true;
};

}  // namespace iplug::igraphics
