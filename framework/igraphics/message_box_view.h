#pragma once
// The modal message box drawn over the whole window: a dimmed backdrop, a panel with the caption,
// the text wrapped to the panel and one button per answer. Enter takes the first button, Escape
// the last.

#include <string>
#include <vector>

#include "framework/igraphics/imouse.h"
#include "framework/igraphics/irect.h"
#include "framework/iplug/iplug_types.h"

namespace iplug::igraphics {

class IGraphics;

class MessageBoxView {
 public:
  MessageBoxView(const IGraphics& g, const char* text, const char* caption, EMsgBoxType type);

  const std::string& GetText() const { return mText; }
  const std::string& GetCaption() const { return mCaption; }
  EMsgBoxType GetType() const { return mType; }
  const IRECT& GetRECT() const { return mRECT; }
  const std::vector<std::string>& GetLines() const { return mLines; }
  int NButtons() const { return int(mButtons.size()); }
  IRECT GetButtonRECT(int index) const;
  EMsgBoxResult GetButtonResult(int index) const;
  const char* GetButtonLabel(int index) const;
  int ButtonAt(float x, float y) const;
  // Presses the button of that answer, as a click would; false when the box has none.
  bool Press(EMsgBoxResult result);

  void OnMouseDown(float x, float y);
  bool OnKey(const IKeyPress& key);
  void SetHover(int index);
  void Draw(IGraphics& g);
  bool TakeDirty();

  bool Answered() const { return mResult != kNoResult; }
  EMsgBoxResult Result() const { return mResult; }

 private:
  struct Button {
    EMsgBoxResult result;
    const char* label;
    IRECT rect;
  };

  std::string mText;
  std::string mCaption;
  EMsgBoxType mType;
  std::vector<std::string> mLines;
  std::vector<Button> mButtons;
  IRECT mRECT;
  IRECT mWindow;
  int mHover = -1;
  EMsgBoxResult mResult = kNoResult;
  bool mDirty = true;
};

}  // namespace iplug::igraphics
