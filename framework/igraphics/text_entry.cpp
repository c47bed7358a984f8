/*
 * Implements the text field: the constructor cleans the starting text into valid UTF-8 and puts
 * the caret at its end, OnKey and SetCursorFromX edit the text and move the caret by whole
 * characters, and Draw paints the field, its text and a caret line. The caret is a byte offset
 * that every change keeps on a character boundary, and each change sets the flag TakeDirty hands
 * out once.
 */
#include "framework/igraphics/text_entry.h"

#include <cmath>

#include "framework/igraphics/igraphics.h"
#include "framework/igraphics/utf8.h"

namespace iplug::igraphics {
namespace {

// Room between the field's edge and its text, in design pixels.
constexpr float kTextInset = 3.f;
// The frame is stroked along the field's edge, half of it outside.
constexpr float kFrameThickness = 1.f;

bool IsControlCharacter(unsigned char c) { return c < 0x20 || c == 0x7F; }

}  // namespace

TextEntry::TextEntry(IControl& owner, const IText& style, const IRECT& bounds, const std::string& text,
                     int valIdx, int maxChars)
    : mOwner(owner), mStyle(style), mRECT(bounds), mValIdx(valIdx), mMaxChars(maxChars) {
  // The pre-filled text is kept whole even past the limit; the limit applies to typing.
  mText = SanitizeUtf8(text);
  mOpenedWith = mText;
  mCursor = mText.size();
}

// The frame's stroke is centred on the field's edge, so half of its 1-pixel thickness (0.5) lies
// outside the field.
IRECT TextEntry::GetDrawnRECT() const { return mRECT.GetPadded(0.5f * kFrameThickness); }

bool TextEntry::TakeDirty() {
  const bool dirty = mDirty;
  mDirty = false;
  return dirty;
}

void TextEntry::Insert(const std::string& typed) {
  std::string clean;
  // Typed text is cleaned first, so what gets inserted is whole valid characters with no control
  // codes such as newline or tab.
  for (char c : SanitizeUtf8(typed))
    if (!IsControlCharacter(static_cast<unsigned char>(c))) clean += c;
  std::size_t pos = 0;
  while (pos < clean.size()) {
    // The limit counts characters, not bytes: with mMaxChars 4 and the text "ab", typing "cde"
    // inserts "cd" and drops the rest.
    if (mMaxChars > 0 && Utf8Length(mText) >= static_cast<std::size_t>(mMaxChars)) break;
    const std::size_t next = Utf8Next(clean, pos);
    mText.insert(mCursor, clean, pos, next - pos);
    mCursor += next - pos;
    pos = next;
  }
}

void TextEntry::OnKey(const IKeyPress& key) {
  switch (key.VK) {
    case kVK_BACK:
      if (mCursor > 0) {
        const std::size_t prev = Utf8Prev(mText, mCursor);
        mText.erase(prev, mCursor - prev);
        mCursor = prev;
      }
      break;
    case kVK_DELETE:
      if (mCursor < mText.size()) mText.erase(mCursor, Utf8Next(mText, mCursor) - mCursor);
      break;
    case kVK_LEFT: mCursor = Utf8Prev(mText, mCursor); break;
    case kVK_RIGHT: mCursor = Utf8Next(mText, mCursor); break;
    case kVK_HOME: mCursor = 0; break;
    case kVK_END: mCursor = mText.size(); break;
    default:
      if (!key.utf8.empty()) Insert(key.utf8);
      break;
  }
  mDirty = true;
}

void TextEntry::SetCursorFromX(const IGraphics& g, float x) {
  IRECT box = mRECT.GetPadded(-kTextInset, 0.f, -kTextInset, 0.f);
  g.MeasureText(mStyle, mText.c_str(), box);
  // The boundary whose x lies nearest the click.
  std::size_t best = 0;
  float bestDistance = std::fabs(x - box.L);
  // pos starts after the first character and steps by characters; the break at the end stops at
  // the last boundary, and for an empty text Utf8Next gives 0, so the loop never runs and the
  // caret stays at 0.
  for (std::size_t pos = Utf8Next(mText, 0); pos <= mText.size() && pos > 0; pos = Utf8Next(mText, pos)) {
    IRECT part = box;
    // Each prefix is measured left-aligned and its width added to the left edge of the aligned
    // text found above.
    const float w = g.MeasureText(mStyle.WithAlign(EAlign::Near), mText.substr(0, pos).c_str(), part);
    const float distance = std::fabs(x - (box.L + w));
    if (distance < bestDistance) {
      bestDistance = distance;
      best = pos;
    }
    if (pos == mText.size()) break;
  }
  mCursor = best;
  mDirty = true;
}

void TextEntry::Draw(IGraphics& g) {
  g.FillRect(mStyle.mTEBGColor, mRECT);
  g.DrawRect(mStyle.mTEFGColor.WithAlpha(mStyle.mTEFGColor.A / 3), mRECT, nullptr, kFrameThickness);
  const IText text = mStyle.WithFGColor(mStyle.mTEFGColor);
  const IRECT inner = mRECT.GetPadded(-kTextInset, 0.f, -kTextInset, 0.f);
  g.DrawText(text, mText.c_str(), inner);
  IRECT box = inner;
  g.MeasureText(text, mText.c_str(), box);
  IRECT head = box;
  const float caretX = box.L + g.MeasureText(text.WithAlign(EAlign::Near), mText.substr(0, mCursor).c_str(), head);
  g.DrawLine(mStyle.mTEFGColor, caretX, box.T, caretX, box.B, nullptr, 1.f);
}

}  // namespace iplug::igraphics
