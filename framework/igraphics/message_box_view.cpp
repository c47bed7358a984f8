/*
 * Builds and runs the modal message box. The constructor sanitises the strings, picks the buttons
 * from the box type, wraps the body to the panel and fixes every rectangle once. Clicks, keys and
 * Press only record an answer in mResult, which the caller reads through Answered and Result.
 * Hover changes set a dirty flag that TakeDirty reads and clears.
 */
#include "framework/igraphics/message_box_view.h"

#include <algorithm>

#include "framework/igraphics/igraphics.h"
#include "framework/igraphics/utf8.h"

namespace iplug::igraphics {
namespace {

// Panel geometry in design pixels.
constexpr float kPanelWidth = 380.f;
constexpr float kPadding = 16.f;
constexpr float kCaptionHeight = 22.f;
constexpr float kLineHeight = 17.f;
constexpr float kButtonWidth = 84.f;
constexpr float kButtonHeight = 26.f;
constexpr float kButtonGap = 8.f;
constexpr int kMaxLines = 12;  // a longer text is cut with an ellipsis on the last line

constexpr IColor kBackdrop{150, 0, 0, 0};
constexpr IColor kPanelBack{255, 34, 34, 34};
constexpr IColor kPanelFrame{90, 250, 250, 250};
constexpr IColor kTextColor{255, 240, 240, 240};
constexpr IColor kButtonBack{255, 52, 52, 52};
constexpr IColor kButtonHover{255, 72, 72, 72};

const IText& CaptionText() {
  static const IText text(15.f, kTextColor, "", EAlign::Near, EVAlign::Middle);
  return text;
}
const IText& BodyText() {
  static const IText text(13.f, kTextColor, "", EAlign::Near, EVAlign::Middle);
  return text;
}

// Greedy word wrap by measured width; a word wider than the line is broken by characters.
std::vector<std::string> WrapText(const IGraphics& g, const std::string& text, float width) {
  std::vector<std::string> lines;
  auto fits = [&](const std::string& s) {
    IRECT r;
    return g.MeasureText(BodyText(), s.c_str(), r) <= width;
  };
  std::size_t start = 0;
  // The <= lets an empty text, or one ending in a newline, produce a final empty line.
  while (start <= text.size()) {
    const std::size_t newline = text.find('\n', start);
    const std::string paragraph = text.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
    std::string line;
    std::size_t i = 0;
    while (i < paragraph.size()) {
      std::size_t end = paragraph.find(' ', i);
      // Words are split on single spaces, so a run of spaces becomes empty words that keep the
      // extra spaces in the line.
      if (end == std::string::npos) end = paragraph.size();
      std::string word = paragraph.substr(i, end - i);
      const std::string candidate = line.empty() ? word : line + " " + word;
      if (fits(candidate)) {
        line = candidate;
      } else {
        if (!line.empty()) lines.push_back(line);
        line.clear();
        // A word wider than the line is cut at the longest prefix that fits, with Utf8Prev
        // shrinking the cut. If even that prefix is empty, Utf8Next gives the cut instead.
        while (!word.empty() && !fits(word)) {
          std::size_t cut = word.size();
          while (cut > 0 && !fits(word.substr(0, cut))) cut = Utf8Prev(word, cut);
          if (cut == 0) cut = Utf8Next(word, 0);
          lines.push_back(word.substr(0, cut));
          word.erase(0, cut);
        }
        line = word;
      }
      i = end + 1;
    }
    lines.push_back(line);
    if (newline == std::string::npos) break;
    start = newline + 1;
  }
  // Example: 15 wrapped lines keep the first 12, and the ellipsis is appended to the twelfth.
  if (lines.size() > std::size_t(kMaxLines)) {
    lines.resize(kMaxLines);
    lines.back() += "\xE2\x80\xA6";
  }
  return lines;
}

}  // namespace

MessageBoxView::MessageBoxView(const IGraphics& g, const char* text, const char* caption, EMsgBoxType type)
    : mText(SanitizeUtf8(text ? text : "")), mCaption(SanitizeUtf8(caption ? caption : "")), mType(type),
      mWindow(g.GetBounds()) {
  // Only kMB_YESNO gets two buttons. Every other type, OK/Cancel and Yes/No/Cancel included, gets
  // a single OK.
  if (type == kMB_YESNO)
    mButtons = {{kYES, "Yes", {}}, {kNO, "No", {}}};
  else
    mButtons = {{kOK, "OK", {}}};
  // Example: a 300-wide window gives a panel 300 - 32 = 268 wide, with 268 - 32 = 236 of it for
  // text.
  const float width = std::min(kPanelWidth, mWindow.W() - 2.f * kPadding);
  mLines = WrapText(g, mText, width - 2.f * kPadding);
  // Example: two lines give 16 + 22 + 34 + 16 + 26 + 16 = 130, capped at the window height.
  const float height = kPadding + kCaptionHeight + float(mLines.size()) * kLineHeight + kPadding + kButtonHeight + kPadding;
  mRECT = mWindow.GetCentredInside(width, std::min(height, mWindow.H()));
  float right = mRECT.R - kPadding;
  // Buttons are placed right to left, so the last button sits at the right padding.
  for (auto it = mButtons.rbegin(); it != mButtons.rend(); ++it) {
    it->rect = {right - kButtonWidth, mRECT.B - kPadding - kButtonHeight, right, mRECT.B - kPadding};
    right -= kButtonWidth + kButtonGap;
  }
}

IRECT MessageBoxView::GetButtonRECT(int index) const {
  return index >= 0 && index < NButtons() ? mButtons[index].rect : IRECT{};
}
EMsgBoxResult MessageBoxView::GetButtonResult(int index) const {
  return index >= 0 && index < NButtons() ? mButtons[index].result : kNoResult;
}
const char* MessageBoxView::GetButtonLabel(int index) const {
  return index >= 0 && index < NButtons() ? mButtons[index].label : "";
}

int MessageBoxView::ButtonAt(float x, float y) const {
  for (int i = 0; i < NButtons(); ++i)
    if (mButtons[i].rect.Contains(x, y)) return i;
  return -1;
}

bool MessageBoxView::Press(EMsgBoxResult result) {
  for (const Button& b : mButtons) {
    if (b.result == result) {
      mResult = result;
      return true;
    }
  }
  return false;
}

void MessageBoxView::OnMouseDown(float x, float y) {
  const int i = ButtonAt(x, y);
  if (i >= 0) mResult = mButtons[i].result;
}

bool MessageBoxView::OnKey(const IKeyPress& key) {
  // With a single OK button, Enter and Escape both answer kOK.
  if (key.VK == kVK_RETURN) mResult = mButtons.front().result;
  if (key.VK == kVK_ESCAPE) mResult = mButtons.back().result;
  return true;  // a modal box takes every key
}

// Only a real change of hover marks the view dirty.
void MessageBoxView::SetHover(int index) {
  if (index == mHover) return;
  mHover = index;
  mDirty = true;
}

// The flag starts true, so the first check asks for the first draw.
bool MessageBoxView::TakeDirty() {
  const bool dirty = mDirty;
  mDirty = false;
  return dirty;
}

void MessageBoxView::Draw(IGraphics& g) {
  g.FillRect(kBackdrop, mWindow);
  g.FillRoundRect(kPanelBack, mRECT, 6.f);
  g.DrawRoundRect(kPanelFrame, mRECT, 6.f);
  const float left = mRECT.L + kPadding, right = mRECT.R - kPadding;
  float y = mRECT.T + kPadding;
  g.DrawText(CaptionText(), mCaption.c_str(), {left, y, right, y + kCaptionHeight});
  y += kCaptionHeight;
  for (const std::string& line : mLines) {
    g.DrawText(BodyText(), line.c_str(), {left, y, right, y + kLineHeight});
    y += kLineHeight;
  }
  for (int i = 0; i < NButtons(); ++i) {
    g.FillRoundRect(i == mHover ? kButtonHover : kButtonBack, mButtons[i].rect, 4.f);
    g.DrawRoundRect(kPanelFrame, mButtons[i].rect, 4.f);
    g.DrawText(BodyText().WithAlign(EAlign::Center), mButtons[i].label, mButtons[i].rect);
  }
}

}  // namespace iplug::igraphics
