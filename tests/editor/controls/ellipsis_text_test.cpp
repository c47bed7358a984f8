// Fitting names into the name field: whole characters cut from the end with "…" after them,
// the same result as cutting one character at a time, never a sequence split, and the bar's cache
// of the last fitting.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "src/editor/controls/ellipsis_text.h"
#include "tests/editor/controls/preset_bar_fixture.h"

namespace halvorsk::controls::test {
namespace {

const std::string kAe = "\xC3\xA4";          // ä
const std::string kFourByte = "\xF0\x9F\x8E\xB9";  // U+1F3B9, a keyboard
const std::string kDots = "\xE2\x80\xA6";

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

float Width(const IGraphics& g, const std::string& s) {
  IRECT box;
  return g.MeasureText(PresetBarTextStyle(), s.c_str(), box);
}

// The fitting as stated: drop one character (a lead or single byte and the continuation bytes
// after it) at a time from the end until the rest with "…" fits; "…" alone when nothing is left.
std::string CutOneAtATime(const IGraphics& g, const std::string& text, float maxWidth) {
  if (Width(g, text) <= maxWidth) return text;
  std::string rest = text;
  while (!rest.empty()) {
    std::size_t end = rest.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(rest[end]) & 0xC0) == 0x80) --end;
    rest.erase(end);
    if (Width(g, rest + kDots) <= maxWidth) return rest + kDots;
  }
  return kDots;
}

TEST(EllipsisText, CutsWholeCharactersLikeCuttingOneAtATime) {
  BarEditor b;
  const IGraphics& g = b.e.g;
  const std::string kTexts[] = {
      "Warm",
      "Mastering chain for the late night session, gentle and wide",
      Repeat(kAe, 40),
      Repeat(kFourByte, 80),
      kDots,
      "     ",
      "two\nlines",
      "\xFF\xFEWarm\x80\x80\xC3",      // invalid UTF-8: stray bytes, a lone lead at the end
      "\x80\x80\x80 leading continuation bytes",
      "\xE2\x80" "x" "\xE2\x80" "y" "\xE2\x80" "z",  // truncated sequences between letters
  };
  const float kWidths[] = {0.f, 5.f, 30.f, 60.f, kNameTextWidth, 400.f, -3.f};
  for (const std::string& text : kTexts) {
    for (float width : kWidths) {
      const std::string fitted = EllipsizeToWidth(g, PresetBarTextStyle(), text, width);
      EXPECT_EQ(fitted, CutOneAtATime(g, text, width)) << text << " @ " << width;
      if (fitted == text) continue;
      // Ends in "…" after a start of the text that ends at a character boundary.
      ASSERT_GE(fitted.size(), kDots.size());
      EXPECT_EQ(fitted.substr(fitted.size() - kDots.size()), kDots);
      const std::string kept = fitted.substr(0, fitted.size() - kDots.size());
      EXPECT_EQ(text.compare(0, kept.size(), kept), 0) << text;
      if (!kept.empty() && kept.size() < text.size()) { EXPECT_NE(static_cast<unsigned char>(text[kept.size()]) & 0xC0, 0x80) << text; }
      // It fits, unless only "…" is left.
      if (!kept.empty()) { EXPECT_LE(Width(g, fitted), width) << text; }
    }
  }
}

TEST(EllipsisText, FortyUmlautsAreCutAtCharacterBoundariesAndNothingFitsMakesAnEllipsis) {
  BarEditor b;
  const IGraphics& g = b.e.g;
  const std::string name = Repeat(kAe, 40);
  ASSERT_GT(Width(g, name), 60.f);
  const std::string fitted = EllipsizeToWidth(g, PresetBarTextStyle(), name, 60.f);
  const std::string kept = fitted.substr(0, fitted.size() - kDots.size());
  EXPECT_EQ(kept.size() % 2, 0u);  // whole two-byte characters
  EXPECT_EQ(kept, Repeat(kAe, static_cast<int>(kept.size() / 2)));
  EXPECT_GT(Width(g, kept + kAe + kDots), 60.f);  // one more would not fit

  const float kNoRoom[] = {0.f, -1.f, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()};
  for (float width : kNoRoom) { EXPECT_EQ(EllipsizeToWidth(g, PresetBarTextStyle(), name, width), kDots) << width; }
  EXPECT_EQ(EllipsizeToWidth(g, PresetBarTextStyle(), name, std::numeric_limits<float>::infinity()), name);
}

TEST(EllipsisText, TheBarReusesItsLastFittingWithinHalfAPixel) {
  BarEditor b;
  const IGraphics& g = b.e.g;
  const IText style = PresetBarTextStyle();
  const std::string name = "Mastering chain for the late night session";
  // A width at which exactly "Mastering chain…" fits; 0.4 less would not hold it any more.
  const std::string exact = "Mastering chain" + kDots;
  const float w = Width(g, exact);
  ASSERT_EQ(EllipsizeToWidth(g, style, name, w), exact);
  const std::string narrower = EllipsizeToWidth(g, style, name, w - 0.6f);
  ASSERT_NE(narrower, exact);

  struct Case {
    std::string text;
    float width;
    std::string expected;
  };
  const Case kCases[] = {
      {name, w, exact},                // fitted and kept
      {name, w - 0.4f, exact},         // the cached result, though it would not fit any more
      {name, w + 0.4f, exact},
      {name, w - 0.6f, narrower},      // fitted again
      {name, w - 0.6f + 0.3f, narrower},
      {"Mastering chain for the late night sessions", w - 0.6f,
       EllipsizeToWidth(g, style, "Mastering chain for the late night sessions", w - 0.6f)},
  };
  for (const Case& c : kCases) { EXPECT_EQ(b.bar->FitTextWithEllipsis(g, style, c.text, c.width), c.expected) << c.width; }
}

}  // namespace
}  // namespace halvorsk::controls::test
