// What the preset bar draws, from the drawing log: the dim and enabled states, the armed Delete
// button, the modified mark, long and hostile names fitted into the field, and the menu icon.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/editor/controls/preset_bar_fixture.h"

namespace halvorsk::controls::test {
namespace {

constexpr IColor kText{255, 250, 250, 250};
constexpr IColor kDim{107, 250, 250, 250};
// The armed Delete button draws its text and outline in this colour.
constexpr IColor kDanger{255, 255, 157, 46};
constexpr IColor kOutline{77, 250, 250, 250};
// Hover fills are found in the log by this colour alone.
constexpr IColor kHover{20, 250, 250, 250};
// A cut name must end with this byte string, ahead of any modified mark.
const std::string kDots = "\xE2\x80\xA6";

// Left and right come from the zone span, top and bottom from the fixed kZoneTop and kZoneBottom,
// each within 0.01 because zone edges are fractional, such as 42.75.
bool SameRect(const IRECT& r, ZoneSpan s) {
  return std::fabs(r.L - s.l) < 0.01f && std::fabs(r.R - s.r) < 0.01f && std::fabs(r.T - kZoneTop) < 0.01f &&
         std::fabs(r.B - kZoneBottom) < 0.01f;
}

// The calls of one kind over the zone.
std::vector<DrawCall> CallsAt(const std::vector<DrawCall>& log, EDrawOp op, ZoneSpan zone) {
  // Matches keep their log order.
  std::vector<DrawCall> out;
  for (const DrawCall& c : log)
    if (c.op == op && SameRect(c.rect, zone)) out.push_back(c);
  return out;
}

// Every filled triangle in the frame, wherever it lies: the bar's two step arrows.
std::vector<DrawCall> Triangles(const std::vector<DrawCall>& log) {
  std::vector<DrawCall> out;
  for (const DrawCall& c : log)
    if (c.op == EDrawOp::FillTriangle) out.push_back(c);
  return out;
}

TEST(PresetBarDraw, StatesOfTheNameArrowsAndButtons) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
    std::string current;
    bool modified;
    float hoverX;        // where the pointer rests
    int deleteClicks;
    // Expected: the texts drawn (name, Save, Save as, Delete) with their colours.
    std::vector<std::pair<std::string, IColor>> texts;
    IColor arrows;
    IColor deleteOutline;
    std::optional<ZoneSpan> hoverFill;  // the zone that gets the hover fill, if any
  };
  // With no presets everything is dim but Save as, and a dim zone takes no hover fill even under
  // the pointer; x 600 is the bar's empty middle. A current name missing from the list still
  // enables the buttons.
  const Case kCases[] = {
      {"nothing", {}, "", false, Mid(kPrevSpan), 0,
       {{"no preset", kDim}, {"Save", kDim}, {"Save as", kText}, {"Delete", kDim}}, kDim, kOutline, std::nullopt},
      {"no presets, Save as hovered", {}, "", false, Mid(kSaveAsSpan), 0,
       {{"no preset", kDim}, {"Save", kDim}, {"Save as", kText}, {"Delete", kDim}}, kDim, kOutline, kSaveAsSpan},
      {"a preset", {"Warm"}, "Warm", false, Mid(kPrevSpan), 0,
       {{"Warm", kText}, {"Save", kText}, {"Save as", kText}, {"Delete", kText}}, kText, kOutline, kPrevSpan},
      {"name hovered", {"Warm"}, "Warm", false, Mid(kNameSpan), 0,
       {{"Warm", kText}, {"Save", kText}, {"Save as", kText}, {"Delete", kText}}, kText, kOutline, kNameSpan},
      {"modified", {"Warm"}, "Warm", true, 600.f, 0,
       {{"Warm*", kText}, {"Save", kText}, {"Save as", kText}, {"Delete", kText}}, kText, kOutline, std::nullopt},
      {"armed", {"Warm"}, "Warm", false, Mid(kDeleteSpan), 1,
       {{"Warm", kText}, {"Save", kText}, {"Save as", kText}, {"Sure?", kDanger}}, kText, kDanger, kDeleteSpan},
      {"a current name that is not listed", {"Bright"}, "Gone", false, 600.f, 0,
       {{"Gone", kText}, {"Save", kText}, {"Save as", kText}, {"Delete", kText}}, kText, kOutline, std::nullopt},
  };
  for (const Case& c : kCases) {
    BarEditor b;
    b.store.names = c.names;
    b.store.current = c.current;
    b.store.modified = c.modified;
    // The pointer rests on the zone before it is clicked; one Delete click arms it, turning the
    // label to "Sure?".
    b.Move(c.hoverX);
    for (int i = 0; i < c.deleteClicks; ++i) b.Click(c.hoverX);
    const std::vector<DrawCall> log = b.Frame();

    std::vector<std::pair<std::string, IColor>> texts;
    for (const DrawCall& t : log)
      if (t.op == EDrawOp::DrawText) texts.emplace_back(t.text, t.color);
    EXPECT_EQ(texts, c.texts) << c.what;

    const std::vector<DrawCall> triangles = Triangles(log);
    // Both arrows share one colour: lit when there is something to step through, dim when not.
    ASSERT_EQ(triangles.size(), 2u) << c.what;
    for (const DrawCall& t : triangles) { EXPECT_EQ(t.color, c.arrows) << c.what; }
    const std::vector<DrawCall> deleteOutline = CallsAt(log, EDrawOp::DrawRoundRect, kDeleteSpan);
    ASSERT_EQ(deleteOutline.size(), 1u) << c.what;
    EXPECT_EQ(deleteOutline[0].color, c.deleteOutline) << c.what;
    EXPECT_FLOAT_EQ(deleteOutline[0].thickness, 1.f);

    int hoverFills = 0;
    for (const DrawCall& f : log) {
      if (f.op != EDrawOp::FillRoundRect || f.color != kHover) continue;
      ++hoverFills;
      ASSERT_TRUE(c.hoverFill.has_value()) << c.what;
      EXPECT_TRUE(SameRect(f.rect, *c.hoverFill)) << c.what;
      // A quarter of h = 20.48, the height the menu icon test also scales by: 5.12.
      EXPECT_NEAR(f.args[0], 0.25f * 20.48f, 0.01f) << c.what;  // corner radius
    }
    // At most one zone is filled for hover, and none when the case expects none.
    EXPECT_EQ(hoverFills, c.hoverFill ? 1 : 0) << c.what;
  }
}

TEST(PresetBarDraw, BarLineAndNameFieldInTheirPlaces) {
  BarEditor b;
  // A default bar with nothing listed; the checks below do not depend on its names.
  const std::vector<DrawCall> log = b.Frame();
  ASSERT_GE(log.size(), 4u);
  // The first call fills the whole 880 × 32 bar; the second draws a 1 px line over its bottom row,
  // y 31 to 32.
  EXPECT_EQ(log[0].op, EDrawOp::FillRect);
  EXPECT_EQ(log[0].color, (IColor{255, 17, 17, 17}));
  EXPECT_EQ(log[0].rect, (IRECT{0, 0, 880, 32}));
  EXPECT_EQ(log[1].op, EDrawOp::FillRect);
  EXPECT_EQ(log[1].color, (IColor{26, 250, 250, 250}));
  EXPECT_EQ(log[1].rect, (IRECT{0, 31, 880, 32}));
  const std::vector<DrawCall> fill = CallsAt(log, EDrawOp::FillRoundRect, kNameSpan);
  ASSERT_EQ(fill.size(), 1u);
  EXPECT_EQ(fill[0].color, (IColor{255, 20, 20, 20}));
  const std::vector<DrawCall> outline = CallsAt(log, EDrawOp::DrawRoundRect, kNameSpan);
  ASSERT_EQ(outline.size(), 1u);
  EXPECT_EQ(outline[0].color, kOutline);
  // The name text in the field less the pad on either side, in the bar's text style.
  const DrawCall name = b.Texts().at(0);
  // The field's edges 42.75 and 252.75, each moved in by the 5.76 px pad.
  EXPECT_NEAR(name.rect.L, 42.75f + 5.76f, 0.01f);
  EXPECT_NEAR(name.rect.R, 252.75f - 5.76f, 0.01f);
  EXPECT_EQ(name.style.mFont, "Roboto-Regular");
  EXPECT_FLOAT_EQ(name.style.mSize, 11.f);
  EXPECT_EQ(name.style.mAlign, EAlign::Center);
}

TEST(PresetBarDraw, LongAndHostileNamesAreFittedWholeWithTheMarkKept) {
  const std::string kAe = "\xC3\xA4";
  std::string fortyAe, fourByte, longAscii;
  // Each of the three names is built by repetition to be wider than the field.
  for (int i = 0; i < 40; ++i) fortyAe += kAe;
  for (int i = 0; i < 80; ++i) fourByte += "\xF0\x9F\x8E\xB9";
  for (int i = 0; i < 10; ++i) longAscii += "Warm bus glue ";
  struct Case {
    std::string name;
    bool modified;
    bool cut;  // wider than the field
  };
  const Case kCases[] = {
      {longAscii, true, true}, {longAscii, false, true}, {fortyAe, false, true}, {fortyAe, true, true},
      {fourByte, true, true},  {kDots, false, false},    {"   ", true, false},  {"line\nfeed", false, false},
      {"\xFFWarm\xC3", true, false},
  };
  for (const Case& c : kCases) {
    BarEditor b;
    b.store.names = {c.name};
    b.store.current = c.name;
    b.store.modified = c.modified;
    const std::string shown = b.Texts().at(0).text;
    const std::string mark = c.modified ? "*" : "";
    IRECT box;
    // Whatever is shown, cut or not, must measure within kNameTextWidth.
    EXPECT_LE(b.e.g.MeasureText(PresetBarTextStyle(), shown.c_str(), box), kNameTextWidth + 0.01f) << c.name;
    if (!c.cut) {
      EXPECT_EQ(shown, c.name + mark);
      continue;
    }
    // A cut name is a prefix of the original, then kDots, then the mark, so the modified mark
    // survives the cut.
    const std::string tail = kDots + mark;
    ASSERT_GT(shown.size(), tail.size()) << c.name;
    EXPECT_EQ(shown.substr(shown.size() - tail.size()), tail) << c.name;
    const std::string kept = shown.substr(0, shown.size() - tail.size());
    EXPECT_EQ(c.name.compare(0, kept.size(), kept), 0) << c.name;
    // The original's byte just past the kept prefix must not be a UTF-8 continuation byte (top
    // bits 10), so the prefix ends on a whole character.
    EXPECT_NE(static_cast<unsigned char>(c.name[kept.size()]) & 0xC0, 0x80) << "cut inside a character: " << c.name;
  }
}

TEST(PresetBarDraw, MenuIconIsThreeBarsDimUntilHoveredAndAbsentWithoutACallback) {
  struct Case {
    bool withMenu;
    bool hovered;
    int bars;
    IColor color;
  };
  // Without a menu callback no bars are drawn, and the colour is not checked.
  const Case kCases[] = {{true, false, 3, kDim}, {true, true, 3, kText}, {false, false, 0, kDim}};
  for (const Case& c : kCases) {
    BarEditor b(1.f, c.withMenu);
    if (c.hovered) b.Move(Mid(kMenuSpan));
    std::vector<DrawCall> bars;
    for (const DrawCall& f : b.Frame()) {
      // Small rounded fills right of x 830 and under 5 px high, which leaves out the zone fills
      // and outlines.
      if (f.op == EDrawOp::FillRoundRect && f.rect.L > 830.f && f.rect.H() < 5.f) bars.push_back(f);
    }
    ASSERT_EQ(static_cast<int>(bars.size()), c.bars);
    const float h = 20.48f, cy = 16.f;
    // Centres at 16 − 4.3008 = 11.6992, 16 and 20.3008.
    const float kCentres[] = {cy - 0.21f * h, cy, cy + 0.21f * h};
    for (int i = 0; i < c.bars; ++i) {
      EXPECT_EQ(bars[i].color, c.color);
      EXPECT_NEAR(bars[i].rect.MH(), kCentres[i], 0.01f);
      // Each bar is 9.4208 wide and 1.7408 high with radius 0.8704, half its height, so its ends
      // are fully round; all are centred on x 847.29.
      EXPECT_NEAR(bars[i].rect.W(), 0.46f * h, 0.01f);
      EXPECT_NEAR(bars[i].rect.H(), 0.085f * h, 0.01f);
      EXPECT_NEAR(bars[i].rect.MW(), 0.5f * (837.05f + 857.53f), 0.01f);
      EXPECT_NEAR(bars[i].args[0], 0.5f * 0.085f * h, 0.01f);
    }
  }
}

}  // namespace
}  // namespace halvorsk::controls::test
