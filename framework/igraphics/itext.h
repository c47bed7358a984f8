#pragma once
// IText: a text style. The size is the line height (ascender to descender) in design pixels, not
// the em size, so a 12-pixel style fills a 12-pixel box.

#include <string>

#include "framework/igraphics/icolor.h"

namespace iplug::igraphics {

enum class EAlign { Near, Center, Far };
enum class EVAlign { Top, Middle, Bottom };

inline constexpr float DEFAULT_TEXT_SIZE = 14.f;
inline constexpr IColor DEFAULT_TEXT_FGCOLOR = COLOR_BLACK;
inline constexpr IColor DEFAULT_TEXTENTRY_BGCOLOR = COLOR_WHITE;
inline constexpr IColor DEFAULT_TEXTENTRY_FGCOLOR = COLOR_BLACK;

struct IText {
  std::string mFont;  // a font identifier given to IGraphics::LoadFont; empty: the first font loaded
  float mSize = DEFAULT_TEXT_SIZE;
  IColor mFGColor = DEFAULT_TEXT_FGCOLOR;
  IColor mTEBGColor = DEFAULT_TEXTENTRY_BGCOLOR;  // text entry field background
  IColor mTEFGColor = DEFAULT_TEXTENTRY_FGCOLOR;  // text entry field text
  float mAngle = 0.f;                             // degrees, clockwise, about the box centre
  EAlign mAlign = EAlign::Center;
  EVAlign mVAlign = EVAlign::Middle;

  IText() = default;
  IText(float size, const IColor& color, const char* font = nullptr, EAlign align = EAlign::Center,
        EVAlign valign = EVAlign::Middle, float angle = 0.f,
        const IColor& teBackground = DEFAULT_TEXTENTRY_BGCOLOR,
        const IColor& teForeground = DEFAULT_TEXTENTRY_FGCOLOR)
      : mFont(font ? font : ""), mSize(size), mFGColor(color), mTEBGColor(teBackground),
        mTEFGColor(teForeground), mAngle(angle), mAlign(align), mVAlign(valign) {}

  IText WithFGColor(const IColor& c) const { IText t = *this; t.mFGColor = c; return t; }
  IText WithTEColors(const IColor& bg, const IColor& fg) const {
    IText t = *this; t.mTEBGColor = bg; t.mTEFGColor = fg; return t;
  }
  IText WithAlign(EAlign a) const { IText t = *this; t.mAlign = a; return t; }
  IText WithVAlign(EVAlign a) const { IText t = *this; t.mVAlign = a; return t; }
  IText WithSize(float s) const { IText t = *this; t.mSize = s; return t; }
  IText WithFont(const char* f) const { IText t = *this; t.mFont = f ? f : ""; return t; }
  IText WithAngle(float a) const { IText t = *this; t.mAngle = a; return t; }

  bool operator==(const IText& rhs) const = default;
};

}  // namespace iplug::igraphics
