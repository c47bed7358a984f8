/*
 * Lets a knob's value caption act as a number entry. Draw swaps in the entry colour while the
 * mouse is over the caption. A left single or double click opens a text field over the caption,
 * pre-filled with the shown text. On completion the text goes to ApplyTypedValue, with "k" not
 * read as thousands.
 */
#include "src/editor/controls/typed_caption_control.h"

#include <string>

#include "framework/igraphics/igraphics.h"
#include "src/editor/controls/typed_value.h"

namespace halvorsk::controls::typed_value {

using namespace iplug::igraphics;

TypedCaptionControl::TypedCaptionControl(const IRECT& bounds, int paramIdx, const IText& captionStyle,
                                         const IText& entryStyle)
    : ICaptionControl(bounds, paramIdx, captionStyle, COLOR_TRANSPARENT, true), mEntryText(entryStyle) {}

void TypedCaptionControl::Draw(IGraphics& g) {
  const IColor shown = mText.mFGColor;
  if (mMouseIsOver) mText.mFGColor = mEntryText.mFGColor;
  ICaptionControl::Draw(g);
  // The caption colour is restored after drawing, so hovering never leaves mText changed.
  mText.mFGColor = shown;
}

void TypedCaptionControl::OnMouseDown(float x, float y, const IMouseMod& mod) {
  (void)x; (void)y;
  OpenEntry(mod);
}

void TypedCaptionControl::OnMouseDblClick(float x, float y, const IMouseMod& mod) {
  (void)x; (void)y;
  OpenEntry(mod);
}

void TypedCaptionControl::OpenEntry(const IMouseMod& mod) {
  IGraphics* ui = GetUI();
  // Only the left button opens the field, and only while no other text entry is open, so a double
  // click cannot stack a second field on the first.
  if (!mod.L || ui == nullptr || ui->IsTextEntryOpen()) return;
  const std::string shown = GetParamDisplayText(false);
  const float cy = mRECT.MH();
  // The field spans the caption's full width and is kEntryHeight tall around its vertical middle;
  // for example, a caption from T=100 to B=120 gives a field from 101 to 119.
  const IRECT field{mRECT.L, cy - 0.5f * kEntryHeight, mRECT.R, cy + 0.5f * kEntryHeight};
  // No value index: the field takes any key, and the text is judged only when it completes.
  SetTextEntryLength(kEntryLength);
  ui->CreateTextEntry(*this, mEntryText, field, shown.c_str(), kNoValIdx);
}

void TypedCaptionControl::OnTextEntryCompletion(const char* str, int valIdx) {
  (void)valIdx;
  ApplyTypedValue(*this, GetParamIdx(), str, false);
  // ApplyTypedValue has already resynced every bound control. This marks the caption for redraw
  // without firing its action.
  SetDirty(false);
}

}  // namespace halvorsk::controls::typed_value
