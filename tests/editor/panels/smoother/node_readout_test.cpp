// The node readout: its title, field texts and hover outline from the drawing log, the field boxes
// a point falls in, and where and when a press opens a text entry and what a press on another
// field does while one is open.

#include <gtest/gtest.h>

#include <functional>

#include "framework/igraphics/text_entry.h"
#include "src/editor/panels/smoother/node_readout_control.h"
#include "tests/editor/panels/smoother/node_controls_fixture.h"

namespace smoother_panel::test {
namespace {

using halvorsk::controls::test::Key;
using halvorsk::controls::test::Typed;

// The field boxes at the readout's place (168, 112)-(440, 132): 2 px left of the text, 1 px inside
// the line's height.
const IRECT kBoxes[] = {{222, 113, 286, 131}, {290, 113, 342, 131}, {346, 113, 388, 131}, {388, 113, 434, 131}};

// Like the chips, the readout shows the node named by the fixture's selected field, 3 at the
// start, hence "NODE 4".
NodeReadoutControl* AttachReadout(NodePanel& p) {
  return p.Attach(new NodeReadoutControl(kReadoutBounds, kParamBase, &p.selected, kReadoutDim, kReadoutWhite, kFaint,
                                         kReadoutEntry));
}

TEST(NodeReadout, TitleFieldsAndTheHoveredFieldsOutline) {
  NodePanel p;
  NodeReadoutControl* readout = AttachReadout(p);
  p.g.EnableMouseOver(true);
  // Offset 2 of node 4's group is its Q; 2.349 shows rounded to one decimal as "Q 2.3".
  p.delegate.GetParam(kParamBase + 4 * 3 + 2)->Set(2.349);  // node 4's Q
  const std::vector<DrawCall> calls = p.Frame(readout);
  // The title and four field texts; a hovered field adds a sixth call, its outline.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].text, "NODE 4");
  EXPECT_EQ(calls[0].style, kReadoutDim);
  EXPECT_EQ(calls[0].rect, (IRECT{168, 112, 218, 132}));
  // Each text starts 2 px right of its box in kBoxes and spans the whole line height, 112 to 132.
  const IRECT kTexts[] = {{224, 112, 286, 132}, {292, 112, 342, 132}, {348, 112, 388, 132}, {390, 112, 434, 132}};
  for (int row = 0; row < 4; ++row) {
    const DrawCall& c = calls[std::size_t(row) + 1];
    EXPECT_EQ(c.op, EDrawOp::DrawText);
    EXPECT_EQ(c.style, kReadoutWhite) << row;
    EXPECT_EQ(c.rect, kTexts[row]) << row;
  }
  EXPECT_EQ(calls[3].text, "Q 2.3");

  for (int row = 0; row < 4; ++row) {
    // Hovering a box's middle picks that row, and the next frame adds a faint outline around the
    // box with a 3 px radius.
    p.g.OnMouseOver(kBoxes[row].MW(), kBoxes[row].MH(), {});
    EXPECT_EQ(readout->GetHoverField(), row);
    const std::vector<DrawCall> hovered = p.Frame(readout);
    ASSERT_EQ(hovered.size(), 6u);
    const DrawCall& outline = hovered.back();
    EXPECT_EQ(outline.op, EDrawOp::DrawRoundRect);
    EXPECT_EQ(outline.color, kFaint);
    EXPECT_EQ(outline.rect, kBoxes[row]) << row;
    EXPECT_EQ(outline.args, std::vector<float>{3.0f});
    EXPECT_EQ(outline.thickness, 1.0f);
  }
  // Over the title, then out of the window: no outline.
  p.g.OnMouseOver(190.0f, 122.0f, {});
  EXPECT_EQ(p.Frame(readout).size(), 5u);
  p.g.OnMouseOver(kBoxes[0].MW(), kBoxes[0].MH(), {});
  // Leaving the window clears the hover although the last point was over field 0.
  p.g.OnMouseOut();
  EXPECT_EQ(readout->GetHoverField(), -1);
  EXPECT_EQ(p.Frame(readout).size(), 5u);
  for (const DrawCall& c : calls) EXPECT_FALSE(c.hasBlend);
}

// Boxes hold their left and top edges but not their right and bottom: x 286.0 is past box 0, 288
// lies in the gap before box 1 at 290, and 388, box 2's right edge and box 3's left, goes to field
// 3.
TEST(NodeReadout, FieldAtFindsTheBoxHoldingThePoint) {
  NodePanel p;
  NodeReadoutControl* readout = AttachReadout(p);
  struct Case {
    float x, y;
    int row;
  };
  const Case kCases[] = {
      {222.0f, 120.0f, 0},  {221.9f, 120.0f, -1}, {285.9f, 120.0f, 0}, {286.0f, 120.0f, -1}, {290.0f, 120.0f, 1},
      {341.9f, 120.0f, 1},  {346.0f, 120.0f, 2},  {387.9f, 120.0f, 2}, {388.0f, 120.0f, 3},  {433.9f, 120.0f, 3},
      {434.0f, 120.0f, -1}, {250.0f, 113.0f, 0},  {250.0f, 112.9f, -1}, {250.0f, 130.9f, 0}, {250.0f, 131.0f, -1},
      {190.0f, 120.0f, -1},  // the title
  };
  for (const Case& c : kCases) EXPECT_EQ(readout->FieldAt(c.x, c.y), c.row) << c.x << ", " << c.y;
}

TEST(NodeReadout, ALeftPressOpensA64PxEntryCentredOnItsField) {
  // Centred on the boxes' middles 254, 316, 367 and 411.
  const IRECT kEntries[] = {{222, 113, 286, 131}, {284, 113, 348, 131}, {335, 113, 399, 131}, {379, 113, 443, 131}};
  for (int row = 0; row < 4; ++row) {
    NodePanel p;
    AttachReadout(p);
    // A press just inside a box's top left corner is enough to open that field's entry.
    p.Click(kBoxes[row].L + 1.0f, kBoxes[row].T + 1.0f);
    ASSERT_TRUE(p.g.IsTextEntryOpen()) << row;
    const iplug::igraphics::TextEntry* entry = p.g.GetTextEntry();
    EXPECT_EQ(entry->GetRECT(), kEntries[row]) << row;
    EXPECT_EQ(entry->GetStyle(), kReadoutEntry);
    EXPECT_EQ(entry->GetMaxChars(), 16);
    // The entry is tied to no parameter index.
    EXPECT_EQ(entry->GetValIdx(), iplug::igraphics::kNoValIdx);
    if (row == 2) {
      // The Q field's entry opens with the current Q written to two decimals.
      EXPECT_EQ(entry->GetString(), "1.00");
    }
    // Opening an entry sends nothing to the host.
    EXPECT_TRUE(p.delegate.log.empty());
  }
}

TEST(NodeReadout, NoEntryForTheRightButtonOutsideTheFieldsOrWhileOneIsOpen) {
  struct Case {
    const char* name;
    float x;
    IMouseMod mod;
    bool doubleClick;
  };
  // Only a left press inside a field opens an entry: x 254 is the middle of box 0, and 288 falls
  // between boxes 0 and 1.
  const Case kCases[] = {{"right press", 254.0f, kRight, false},
                         {"right double-click", 254.0f, kRight, true},
                         {"between two fields", 288.0f, kLeft, false},
                         {"on the title", 190.0f, kLeft, false}};
  for (const Case& c : kCases) {
    NodePanel p;
    AttachReadout(p);
    if (c.doubleClick) {
      p.g.OnMouseDblClick(c.x, 122.0f, c.mod);
      p.g.OnMouseUp(c.x, 122.0f, c.mod);
    } else {
      p.Click(c.x, 122.0f, c.mod);
    }
    EXPECT_FALSE(p.g.IsTextEntryOpen()) << c.name;
  }

  // The Freq entry open, a press that reaches the Q field opens nothing, and what is typed still
  // goes to Freq.
  NodePanel p;
  NodeReadoutControl* readout = AttachReadout(p);
  p.Click(kBoxes[0].MW(), kBoxes[0].MH());
  ASSERT_TRUE(p.g.IsTextEntryOpen());
  // This press goes straight to the readout, without passing through the graphics' mouse handling,
  // and leaves the Freq entry open.
  readout->OnMouseDown(kBoxes[2].MW(), kBoxes[2].MH(), kLeft);
  EXPECT_EQ(p.g.GetTextEntry()->GetRECT(), kBoxes[0]);
  // Sixteen backspaces, the entry's most characters, empty it before typing.
  for (int i = 0; i < 16; ++i) p.g.OnKeyDown(Key(iplug::igraphics::kVK_BACK));
  p.g.OnKeyDown(Typed("1k"));
  p.g.OnKeyDown(Key(iplug::igraphics::kVK_RETURN));
  const int freq = kParamBase + 4 * 3;
  // Committing sends one gesture, begin, value and end, for node 4's frequency.
  ASSERT_EQ(p.delegate.log.size(), 3u);
  EXPECT_EQ(p.delegate.log[0], "begin " + std::to_string(freq));
  // The typed "1k" is read as 1000.
  EXPECT_DOUBLE_EQ(p.delegate.GetParam(freq)->Value(), 1000.0);
}

// A press that goes through the graphics elsewhere closes the open entry and commits it, with
// either button or as a double-click, and opens no entry of its own.
TEST(NodeReadout, APressOnAnotherFieldWhileAnEntryIsOpenCommitsItAndOpensNone) {
  const IRECT q = kBoxes[2];
  struct Case {
    const char* what;
    std::function<void(NodePanel&)> press;
  };
  const Case kCases[] = {
      {"a press on the Q field", [q](NodePanel& p) { p.Click(q.MW(), q.MH()); }},
      {"a double-click on the Q field",
       [q](NodePanel& p) {
         p.g.OnMouseDblClick(q.MW(), q.MH(), kLeft);
         p.g.OnMouseUp(q.MW(), q.MH(), kLeft);
       }},
      {"a right press on the Depth field", [](NodePanel& p) { p.Click(kBoxes[3].MW(), kBoxes[3].MH(), kRight); }},
  };
  const int freq = kParamBase + 4 * 3;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    NodePanel p;
    AttachReadout(p);
    p.Click(kBoxes[0].MW(), kBoxes[0].MH());
    ASSERT_TRUE(p.g.IsTextEntryOpen());
    for (int i = 0; i < 16; ++i) p.g.OnKeyDown(Key(iplug::igraphics::kVK_BACK));
    p.g.OnKeyDown(Typed("1k"));
    c.press(p);
    // The Freq entry committed on losing focus, in one gesture, and no entry opened after it.
    EXPECT_FALSE(p.g.IsTextEntryOpen());
    EXPECT_DOUBLE_EQ(p.delegate.GetParam(freq)->Value(), 1000.0);
    ASSERT_EQ(p.delegate.log.size(), 3u);
    EXPECT_EQ(p.delegate.log[0], "begin " + std::to_string(freq));
    EXPECT_EQ(p.delegate.log[2], "end " + std::to_string(freq));
    EXPECT_TRUE(ValuesInsideGestures(p.delegate.log));
    // The next press on Q opens its entry.
    p.Click(q.MW(), q.MH());
    ASSERT_TRUE(p.g.IsTextEntryOpen());
    EXPECT_EQ(p.g.GetTextEntry()->GetString(), "1.00");
  }
}

}  // namespace
}  // namespace smoother_panel::test
