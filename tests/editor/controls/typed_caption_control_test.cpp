// The value caption's text field and the typed value: what the field looks like and takes, what
// each typed text sends, which texts send nothing, and how every control of the parameter follows.

#include <gtest/gtest.h>

#include <string>

#include "framework/igraphics/text_entry.h"
#include "src/editor/controls/ring_knob_control.h"
#include "src/editor/controls/typed_caption_control.h"
#include "src/editor/controls/typed_value.h"
#include "tests/editor/controls_test_support.h"

namespace halvorsk::controls::test {
namespace {

using typed_value::ApplyTypedValue;
using typed_value::TypedCaptionControl;

constexpr int kWidthParam = 3;
constexpr int kFreqParam = 4;
const IText kCaptionStyle(12.f, IColor(255, 200, 200, 200), "Roboto-Regular");
const IText kEntryStyle = IText(12.f, IColor(255, 255, 157, 46), "Roboto-Regular")
                              .WithTEColors(IColor(255, 20, 20, 20), IColor(255, 250, 250, 250));
const IRECT kCaptionRect{100, 200, 160, 214};

struct CaptionEditor {
  CaptionEditor() {
    e.delegate.GetParam(kWidthParam)->InitDouble("Width", 0.0, -100.0, 100.0, 1.0, "%");
    e.delegate.GetParam(kFreqParam)->InitDouble("Freq", 1000.0, 20.0, 20000.0, 1.0, "Hz");
    caption = e.Attach(new TypedCaptionControl(kCaptionRect, kWidthParam, kCaptionStyle, kEntryStyle));
    knob = e.Attach(new RingKnobControl({100, 130, 160, 190}, kWidthParam, "", DEFAULT_STYLE, false, false, -135.f,
                                        135.f, 0.f, EDirection::Vertical, 4.0, 2.f, IColor(36, 250, 250, 250)));
    for (IControl* c : {static_cast<IControl*>(caption), static_cast<IControl*>(knob)}) c->SetValue(0.5);
  }
  // A click on the caption, the pre-filled text erased, text typed key by key and Return.
  void Type(const std::string& typed) {
    Click(e, 130, 207);
    for (int i = 0; i < 8; ++i) e.g.OnKeyDown(Key(kVK_BACK));
    for (std::size_t i = 0; i < typed.size();) {
      // One UTF-8 character per key.
      std::size_t n = 1;
      while (i + n < typed.size() && (static_cast<unsigned char>(typed[i + n]) & 0xC0) == 0x80) ++n;
      e.g.OnKeyDown(Typed(typed.substr(i, n)));
      i += n;
    }
    e.g.OnKeyDown(Key(kVK_RETURN));
  }

  HeadlessEditor e;
  TypedCaptionControl* caption;
  RingKnobControl* knob;
};

TEST(TypedCaption, FieldIsEighteenPixelsHighOverTheCaptionAndPrefilled) {
  CaptionEditor t;
  t.caption->SetValue(0.75);
  Click(t.e, 130, 207);
  const TextEntry* entry = t.e.g.GetTextEntry();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(&entry->Owner(), t.caption);
  EXPECT_EQ(entry->GetRECT(), (IRECT{100, 198, 160, 216}));  // the caption's centre 207, +-9
  EXPECT_EQ(entry->GetString(), "50");                      // the display text, without its label
  EXPECT_EQ(entry->GetMaxChars(), 16);
  EXPECT_EQ(entry->GetValIdx(), kNoValIdx);
  EXPECT_EQ(entry->GetStyle(), kEntryStyle);
}

TEST(TypedCaption, TypedTextSetsTheClampedNumberInOneGesture) {
  const std::string minus = "\xE2\x88\x92";  // U+2212
  struct Case {
    std::string typed;
    const char* sent;  // nullptr: nothing
    double shown;      // by the caption and the knob
  };
  const Case kCases[] = {
      {"50", "value 3 0.7500", 0.75},          {"abc", nullptr, 0.5},
      {"500", "value 3 1.0000", 1.0},          {"2k", "value 3 0.5100", 0.51},
      {minus + "50", "value 3 0.2500", 0.25},  {"-100", "value 3 0.0000", 0.0},
      {"12345678901234567890", "value 3 1.0000", 1.0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.typed);
    CaptionEditor t;
    t.Type(c.typed);
    Log expected{"begin 3", "end 3"};  // the click's own gesture
    if (c.sent) expected.insert(expected.end(), {"begin 3", c.sent, "end 3"});
    EXPECT_EQ(t.e.delegate.log, expected);
    EXPECT_NEAR(t.caption->GetValue(), c.shown, 1e-12);
    EXPECT_NEAR(t.knob->GetValue(), c.shown, 1e-12);
    EXPECT_FALSE(t.e.g.IsTextEntryOpen());
  }
}

TEST(TypedCaption, FieldKeepsSixteenTypedCharacters) {
  CaptionEditor t;
  Click(t.e, 130, 207);
  for (int i = 0; i < 8; ++i) t.e.g.OnKeyDown(Key(kVK_BACK));
  for (int i = 0; i < 20; ++i) t.e.g.OnKeyDown(Typed(std::string(1, char('0' + i % 10))));
  EXPECT_EQ(t.e.g.GetTextEntry()->GetString(), "0123456789012345");
}

TEST(TypedCaption, OpensNothingWhileAFieldIsOpenOrForTheRightButton) {
  CaptionEditor t;
  auto* other = t.e.Attach(new TypedCaptionControl({200, 200, 260, 214}, kFreqParam, kCaptionStyle, kEntryStyle));
  Click(t.e, 230, 207);
  ASSERT_EQ(t.e.g.GetTextEntryControl(), other);
  // Asked directly while the other field is open: the open field stays.
  t.caption->OnMouseDown(130, 207, kLeft);
  t.caption->OnMouseDblClick(130, 207, kLeft);
  EXPECT_EQ(t.e.g.GetTextEntryControl(), other);
  t.e.g.OnKeyDown(Key(kVK_ESCAPE));
  // The right button: the layer keeps it from the caption, and asked directly it does nothing.
  t.e.g.OnMouseDown(130, 207, kRight);
  t.e.g.OnMouseUp(130, 207, kRight);
  t.caption->OnMouseDown(130, 207, kRight);
  EXPECT_FALSE(t.e.g.IsTextEntryOpen());
  EXPECT_EQ(t.e.delegate.log, (Log{"begin 4", "end 4"}));
}

TEST(TypedCaption, ClickElsewhereCompletesTheOpenFieldAndOpensNoOther) {
  CaptionEditor t;
  auto* other = t.e.Attach(new TypedCaptionControl({200, 200, 260, 214}, kFreqParam, kCaptionStyle, kEntryStyle));
  Click(t.e, 130, 207);
  for (int i = 0; i < 8; ++i) t.e.g.OnKeyDown(Key(kVK_BACK));
  for (const char* key : {"5", "0"}) t.e.g.OnKeyDown(Typed(key));
  t.e.delegate.log.clear();
  // The click on the other caption only completes the open field: no gesture of its own, no field.
  Click(t.e, 230, 207);
  EXPECT_EQ(t.e.delegate.log, (Log{"begin 3", "value 3 0.7500", "end 3"}));
  EXPECT_FALSE(t.e.g.IsTextEntryOpen());
  // The next click is the other caption's.
  Click(t.e, 230, 207);
  EXPECT_EQ(t.e.g.GetTextEntryControl(), other);
}

TEST(TypedCaption, CompletionsThatAreNoNumberSendNothing) {
  struct Case {
    const char* text;
    const char* sent;  // nullptr: nothing
  };
  const Case kCases[] = {
      {"", nullptr},
      {"+", nullptr},
      {"nan", nullptr},
      {"inf", nullptr},
      {"-", nullptr},
      {"\xFF\xFE", nullptr},             // no keyboard types it; the layer cleans typed text
      {"1e999", "value 3 0.5050"},        // reads 1: the parser stops at the "e"
      {"9999999999999999", "value 3 1.0000"},
      {" 25 %", "value 3 0.6250"},
  };
  for (const Case& c : kCases) {
    CaptionEditor t;
    t.caption->OnTextEntryCompletion(c.text, kNoValIdx);
    t.caption->OnTextEntryCompletion(nullptr, kNoValIdx);
    const Log expected = c.sent ? Log{"begin 3", c.sent, "end 3"} : Log{};
    EXPECT_EQ(t.e.delegate.log, expected) << c.text;
  }
}

TEST(TypedCaption, ApplyTypedValueSendsOnlyForAParameterAndANumber) {
  struct Case {
    const char* name;
    int paramIdx;
    const char* text;
    bool allowKilo;
    bool applied;
    Log sent;
  };
  const Case kCases[] = {
      {"kilo allowed", kFreqParam, "2.5k Hz", true, true, {"begin 4", "value 4 0.1241", "end 4"}},
      {"kilo not allowed", kFreqParam, "2.5k", false, true, {"begin 4", "value 4 0.0000", "end 4"}},
      {"index below the list", -1, "50", false, false, {}},
      {"index past the list", 8, "50", false, false, {}},
      {"no text", kWidthParam, nullptr, false, false, {}},
      {"empty text", kWidthParam, "", false, false, {}},
  };
  for (const Case& c : kCases) {
    CaptionEditor t;
    EXPECT_EQ(ApplyTypedValue(*t.caption, c.paramIdx, c.text, c.allowKilo), c.applied) << c.name;
    EXPECT_EQ(t.e.delegate.log, c.sent) << c.name;
  }
  // A control that is not attached reaches no delegate.
  TypedCaptionControl loose(kCaptionRect, kWidthParam, kCaptionStyle, kEntryStyle);
  EXPECT_FALSE(ApplyTypedValue(loose, kWidthParam, "50", false));
}

TEST(TypedCaption, DrawsTheValueWithItsLabelOnNoBackInTheEntryColourWhileHovered) {
  CaptionEditor t;
  t.e.g.EnableMouseOver(true);
  t.caption->SetValue(0.75);
  for (bool hovered : {false, true}) {
    if (hovered) t.e.g.OnMouseOver(130, 207, IMouseMod());
    DrawLogged(t.e);
    const auto texts = CallsOf(t.e.g, t.caption, EDrawOp::DrawText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "50 %");
    EXPECT_EQ(texts[0].color, hovered ? kEntryStyle.mFGColor : kCaptionStyle.mFGColor);
    EXPECT_TRUE(CallsOf(t.e.g, t.caption, EDrawOp::FillRect).empty());
    EXPECT_EQ(t.caption->GetText(), kCaptionStyle);  // the style itself is put back
  }
}

}  // namespace
}  // namespace halvorsk::controls::test
