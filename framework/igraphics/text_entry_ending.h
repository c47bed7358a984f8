#pragma once
// How a text entry closed with its text kept, as IGraphics tells the control that opened it
// (Escape closes an entry with no word to its control).

namespace iplug::igraphics {

enum class ETextEntryEnd {
  kEnter,      // the user confirmed the text
  kFocusLost,  // a press outside the field, another overlay opening, or the window losing focus
};

struct TextEntryEnding {
  ETextEntryEnd end = ETextEntryEnd::kEnter;
  bool edited = false;  // the text differs from the one the entry opened with
};

}  // namespace iplug::igraphics
