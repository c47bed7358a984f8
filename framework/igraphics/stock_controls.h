#pragma once
// The framework's stock controls the editor builds on: a filled panel, a text, a parameter's
// value caption and an SVG image.

#include <string>

#include "framework/igraphics/icontrol.h"
#include "framework/igraphics/isvg.h"

namespace iplug::igraphics {

// A rectangle filled with one colour, optionally framed; takes no parameter.
class IPanelControl : public IControl {
 public:
  IPanelControl(const IRECT& bounds, const IColor& color, bool drawFrame = false);
  void Draw(IGraphics& g) override;
  const IColor& GetColor() const { return mColor; }

 protected:
  IColor mColor;
  bool mDrawFrame;
};

// A line of text over an optional background. With fitBounds the rectangles shrink to the text's
// line box (aligned in the given bounds) whenever the text changes.
class ITextControl : public IControl {
 public:
  ITextControl(const IRECT& bounds, const char* str = "", const IText& text = IText(),
               const IColor& bgColor = COLOR_TRANSPARENT, bool fitBounds = false);
  void Draw(IGraphics& g) override;
  void OnAttached() override;

  virtual void SetStr(const char* str);
  const char* GetStr() const { return mStr.c_str(); }
  void SetBoundsBasedOnStr();

 protected:
  std::string mStr;
  IColor mBGColor;
  bool mFitBounds;
  IRECT mGivenBounds;
};

// The bound parameter's display text; a left click opens a text entry with it, and the text typed
// is read by the parameter and sent as one host gesture. Draws nothing but its background while
// its own text entry is open.
class ICaptionControl : public ITextControl {
 public:
  ICaptionControl(const IRECT& bounds, int paramIdx, const IText& text = IText(),
                  const IColor& bgColor = COLOR_TRANSPARENT, bool showParamLabel = true);
  void Draw(IGraphics& g) override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnTextEntryCompletion(const char* str, int valIdx) override;

 protected:
  bool mShowParamLabel;
};

// An SVG document scaled into the control's rectangle.
class ISVGControl : public IControl {
 public:
  ISVGControl(const IRECT& bounds, const ISVG& svg);
  void Draw(IGraphics& g) override;
  void SetSVG(const ISVG& svg) { mSVG = svg; SetDirty(false); }

 protected:
  ISVG mSVG;
};

}  // namespace iplug::igraphics
