// Text entry, popup menus and message boxes inside the window, and removing every control while
// they (or a drag) are open.

#include <gtest/gtest.h>

#include <functional>

#include "framework/igraphics/ivknob_control.h"
#include "framework/igraphics/message_box_view.h"
#include "framework/igraphics/popup_menu_view.h"
#include "framework/igraphics/text_entry.h"
#include "tests/igraphics/graphics_fixture.h"

namespace iplug::igraphics::test {
namespace {

using Log = std::vector<std::string>;
// The left button alone; the right-press case below passes IMouseMod(false, true) instead.
const IMouseMod kLeft(true);

// Records completions (and how each entry ended), menu selections and presses.
class OwnerControl : public IControl {
 public:
  using IControl::IControl;
  void Draw(IGraphics&) override {}
  // Counted so the tests can check that a press which only closed a text entry never reached this
  // control.
  void OnMouseDown(float, float, const IMouseMod&) override { ++presses; }
  void OnTextEntryEnded(const char* str, int valIdx, const TextEntryEnding& ending) override {
    endings.push_back(ending);
    // The base handler is what leads to the completion call recorded below: the last text-entry
    // test expects a completion after Enter and after every kind of focus loss, so dropping this
    // forward would leave calls empty.
    IControl::OnTextEntryEnded(str, valIdx, ending);
  }
  // Recorded as "text '<string>' <valIdx>", so one string comparison checks both the committed
  // text and the index the entry was opened with.
  void OnTextEntryCompletion(const char* str, int valIdx) override {
    calls.push_back("text '" + std::string(str) + "' " + std::to_string(valIdx));
  }
  // A null menu means the menu closed with no choice; otherwise the chosen index is read from the
  // menu itself and counts separators as items.
  void OnPopupMenuSelection(IPopupMenu* menu, int valIdx) override {
    calls.push_back(menu ? "chose " + std::to_string(menu->GetChosenItemIdx()) + " " + std::to_string(valIdx)
                         : "dismissed " + std::to_string(valIdx));
  }
  Log calls;
  std::vector<TextEntryEnding> endings;
  int presses = 0;
};

// A key press carrying typed text and no virtual key; Key below is the reverse.
IKeyPress Type(const char* text) { return {text, kVK_NONE, {}}; }
IKeyPress Key(int vk) { return {"", vk, {}}; }

TEST(TextEntry, EnterCompletesEscapeCancelsFocusLossCompletes) {
  struct Case {
    std::vector<IKeyPress> keys;
    bool loseFocus;
    Log expected;
  };
  // Each entry opens with "2.50 kHz" and valIdx 3, caret at the end. Typing appends ("1" then
  // "2.5" gives "2.50 kHz12.5"); End then three Backspaces strip "kHz" to leave "2.50 "; Home then
  // Delete removes the leading "2" before "7" is typed; Escape commits nothing.
  const Case kCases[] = {
      {{Type("1"), Type("2.5"), Key(kVK_RETURN)}, false, {"text '2.50 kHz12.5' 3"}},
      {{Key(kVK_END), Key(kVK_BACK), Key(kVK_BACK), Key(kVK_BACK), Key(kVK_RETURN)}, false, {"text '2.50 ' 3"}},
      {{Key(kVK_HOME), Key(kVK_DELETE), Type("7"), Key(kVK_RETURN)}, false, {"text '7.50 kHz' 3"}},
      {{Type("x"), Key(kVK_ESCAPE)}, false, {}},
      {{Type("x")}, true, {"text '2.50 kHzx' 3"}},
  };
  for (const auto& c : kCases) {
    HeadlessEditor e;
    auto* owner = e.Attach(new OwnerControl({10, 10, 100, 30}));
    e.g.CreateTextEntry(*owner, IText(), {10, 10, 100, 30}, "2.50 kHz", 3);
    // Every key is taken while the entry is open, including the Return or Escape that closes it.
    for (const IKeyPress& k : c.keys) EXPECT_TRUE(e.g.OnKeyDown(k));
    if (c.loseFocus) e.g.OnFocusLost();
    EXPECT_FALSE(e.g.IsTextEntryOpen());
    EXPECT_EQ(owner->calls, c.expected);
    EXPECT_FALSE(e.g.OnKeyDown(Type("y")));  // with no entry open, keys go to the host
  }
}

TEST(TextEntry, LengthLimitCountsCharactersNotBytes) {
  HeadlessEditor e;
  auto* owner = e.Attach(new OwnerControl({10, 10, 100, 30}));
  // The limit is four characters: the final string ä b − c is four characters but seven bytes.
  owner->SetTextEntryLength(4);
  e.g.CreateTextEntry(*owner, IText(), {10, 10, 100, 30}, "", 0);
  e.g.OnKeyDown(Type("\xC3\xA4" "b"));       // ä b
  e.g.OnKeyDown(Type("\xE2\x88\x92" "cdef"));  // − c d e f: only − and c fit
  EXPECT_EQ(e.g.GetTextEntry()->GetString(), "\xC3\xA4" "b\xE2\x88\x92" "c");
  e.g.OnKeyDown(Key(kVK_LEFT));
  e.g.OnKeyDown(Key(kVK_BACK));  // removes the whole three-byte minus
  e.g.OnKeyDown(Type("\t\x01"));  // control characters are not typed
  e.g.OnKeyDown(Key(kVK_RETURN));
  EXPECT_EQ(owner->calls, (Log{"text '\xC3\xA4" "bc' 0"}));
}

TEST(TextEntry, OneAtATimeAndAPressOutsideCompletesItAndGoesNoFurther) {
  struct Case {
    const char* what;
    std::function<void(IGraphics&)> press;
  };
  const Case kCases[] = {
      {"a press on another control", [](IGraphics& g) { g.OnMouseDown(50, 60, kLeft); }},
      {"a double-click on it", [](IGraphics& g) { g.OnMouseDblClick(50, 60, kLeft); }},
      {"a right press on it", [](IGraphics& g) { g.OnMouseDown(50, 60, IMouseMod(false, true)); }},
      {"a press on no control", [](IGraphics& g) { g.OnMouseDown(300, 250, kLeft); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    HeadlessEditor e;
    auto* first = e.Attach(new OwnerControl({10, 10, 100, 30}));
    auto* second = e.Attach(new OwnerControl({10, 50, 100, 70}, 2));  // bound to parameter 2
    e.g.CreateTextEntry(*first, IText(), {10, 10, 100, 30}, "a", 0);
    // Refused while the first entry is still open, as the next check shows.
    e.g.CreateTextEntry(*second, IText(), {10, 50, 100, 70}, "b", 0);
    EXPECT_EQ(e.g.GetTextEntryControl(), first);
    e.g.OnMouseDown(50, 20, kLeft);  // inside: stays open
    EXPECT_TRUE(e.g.IsTextEntryOpen());
    // Each case presses either the second control, a point on no control, or uses a button or
    // click kind other than a plain left press; all of them must close the entry.
    c.press(e.g);
    EXPECT_FALSE(e.g.IsTextEntryOpen());
    EXPECT_EQ(first->calls, (Log{"text 'a' 0"}));
    // The press closed the entry and reached nothing: no call, no capture, no gesture.
    EXPECT_EQ(e.g.GetCapturedControl(), nullptr);
    EXPECT_EQ(second->presses, 0);
    // The release of the closing press must not start or end a host gesture either.
    e.g.OnMouseUp(50, 60, kLeft);
    EXPECT_TRUE(e.delegate.log.empty());
    // The next press is the control's again.
    e.g.OnMouseDown(50, 60, kLeft);
    e.g.OnMouseUp(50, 60, kLeft);
    EXPECT_EQ(second->presses, 1);
    EXPECT_EQ(e.delegate.log, (Log{"begin 2", "end 2"}));
  }
}

TEST(TextEntry, TheOwnerLearnsWhetherEnterOrFocusLossClosedItAndWhetherItsTextChanged) {
  struct Case {
    const char* what;
    const char* opened;
    std::vector<IKeyPress> keys;
    std::function<void(HeadlessEditor&, OwnerControl&)> close;
    ETextEntryEnd end;
    bool edited;
    const char* text;
  };
  const auto enter = [](HeadlessEditor& e, OwnerControl&) { e.g.OnKeyDown(Key(kVK_RETURN)); };
  const auto pressOutside = [](HeadlessEditor& e, OwnerControl&) { e.g.OnMouseDown(300, 250, kLeft); };
  const auto loseFocus = [](HeadlessEditor& e, OwnerControl&) { e.g.OnFocusLost(); };
  // Declared outside the lambda and captured by reference so the menu outlives the popup opened
  // from it.
  IPopupMenu menu;
  menu.AddItem("Green");
  const auto openMenu = [&menu](HeadlessEditor& e, OwnerControl& owner) {
    e.g.CreatePopupMenu(owner, menu, {10, 10, 100, 30}, 0);
  };
  // Whether the text was edited compares the final text with the opened text, not whether keys
  // were pressed: typing "x" then erasing it counts as untouched.
  const Case kCases[] = {
      {"Enter, untouched", "Warm", {}, enter, ETextEntryEnd::kEnter, false, "Warm"},
      {"Enter, typed", "Warm", {Type("x")}, enter, ETextEntryEnd::kEnter, true, "Warmx"},
      {"a press outside, untouched", "Warm", {}, pressOutside, ETextEntryEnd::kFocusLost, false, "Warm"},
      {"a press outside, typed and erased", "Warm", {Type("x"), Key(kVK_BACK)}, pressOutside,
       ETextEntryEnd::kFocusLost, false, "Warm"},
      {"the window losing focus, typed", "Warm", {Type("x")}, loseFocus, ETextEntryEnd::kFocusLost, true, "Warmx"},
      {"a popup menu opening, a character deleted", "Warm", {Key(kVK_HOME), Key(kVK_DELETE)}, openMenu,
       ETextEntryEnd::kFocusLost, true, "arm"},
      // Compared with the text as the entry keeps it: a bad byte opened with is no edit.
      {"Enter, untouched, opened with a bad byte", "a\xFF", {}, enter, ETextEntryEnd::kEnter, false,
       "a\xEF\xBF\xBD"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    HeadlessEditor e;
    auto* owner = e.Attach(new OwnerControl({10, 10, 100, 30}));
    e.g.CreateTextEntry(*owner, IText(), {10, 10, 100, 30}, c.opened, 3);
    for (const IKeyPress& k : c.keys) e.g.OnKeyDown(k);
    c.close(e, *owner);
    EXPECT_FALSE(e.g.IsTextEntryOpen());
    // Exactly one ending per closed entry, whatever closed it.
    ASSERT_EQ(owner->endings.size(), 1u);
    EXPECT_EQ(owner->endings[0].end, c.end);
    EXPECT_EQ(owner->endings[0].edited, c.edited);
    EXPECT_EQ(owner->calls.at(0), "text '" + std::string(c.text) + "' 3");  // the default commits both
  }
}

struct MenuEditor : HeadlessEditor {
  // Items are 0 Green (checked), 1 separator, 2 Window 1x, 3 disabled; the menu is anchored at x
  // 300 to 320 with valIdx 2.
  MenuEditor() {
    owner = Attach(new OwnerControl({0, 0, 0, 0}));
    owner->Hide(true);  // a hidden, zero-size owner, like the settings menu's
    owner->SetIgnoreMouse(true);
    menu.AddItem("Green", -1, IPopupMenu::Item::kChecked);
    menu.AddSeparator();
    menu.AddItem("Window 1x");
    menu.AddItem("Ulvaren 0.4.11", -1, IPopupMenu::Item::kDisabled);
    g.CreatePopupMenu(*owner, menu, {300, 20, 320, 40}, 2);
  }
  // A point in the middle of item i's row.
  std::pair<float, float> Row(int i) {
    // Rows come from the view's own layout, so the tests follow any change in item height or menu
    // placement.
    const IRECT r = g.GetPopupMenuView()->GetItemRECT(i);
    return {r.MW(), r.MH()};
  }
  OwnerControl* owner;
  IPopupMenu menu;
};

TEST(PopupMenu, ChoosingOnlyWorksOnChoosableItems) {
  struct Case {
    int item;
    bool closes;
    Log expected;
  };
  const Case kCases[] = {
      {0, true, {"chose 0 2"}},
      {2, true, {"chose 2 2"}},  // the index counts the separator
      {1, false, {}},            // separator
      {3, false, {}},            // disabled
  };
  for (const auto& c : kCases) {
    MenuEditor e;
    ASSERT_TRUE(e.g.IsPopupMenuOpen());
    const auto [x, y] = e.Row(c.item);
    e.g.OnMouseDown(x, y, kLeft);
    e.g.OnMouseUp(x, y, kLeft);
    EXPECT_EQ(e.g.IsPopupMenuOpen(), !c.closes) << c.item;
    EXPECT_EQ(e.owner->calls, c.expected) << c.item;
  }
}

TEST(PopupMenu, StaysInsideTheWindowAndDismissesByClickOutsideOrEscape) {
  MenuEditor e;
  const IRECT r = e.g.GetPopupMenuView()->GetRECT();
  // The anchor's right edge is at 320 in a window 400 wide (the fixture's default).
  EXPECT_LE(r.R, 400.f);  // the anchor is near the right edge: the menu moved left
  EXPECT_GE(r.L, 0.f);
  // The anchor's bottom edge is at 40.
  EXPECT_FLOAT_EQ(r.T, 40.f);  // below the anchor
  // A point far from the menu: this dismisses it rather than choosing anything.
  e.g.OnMouseDown(5, 290, kLeft);
  EXPECT_FALSE(e.g.IsPopupMenuOpen());
  EXPECT_EQ(e.owner->calls, (Log{"dismissed 2"}));
  // A dismissal leaves the menu with no chosen index.
  EXPECT_EQ(e.menu.GetChosenItemIdx(), -1);

  MenuEditor k;
  k.g.OnKeyDown(Key(kVK_DOWN));
  k.g.OnKeyDown(Key(kVK_DOWN));  // skips the separator
  // Two Downs land on item 2, so Return reports the same index as clicking that row.
  k.g.OnKeyDown(Key(kVK_RETURN));
  EXPECT_EQ(k.owner->calls, (Log{"chose 2 2"}));
  MenuEditor esc;
  esc.g.OnKeyDown(Key(kVK_ESCAPE));
  EXPECT_EQ(esc.owner->calls, (Log{"dismissed 2"}));
}

TEST(MessageBox, AResponderAnswersWithoutShowingAnything) {
  HeadlessEditor e;
  std::vector<std::pair<std::string, EMsgBoxType>> asked;
  e.delegate.GetMessageBoxService().SetResponder([&](const iplug::MessageBoxRequest& r) {
    asked.emplace_back(r.caption, r.type);
    // Answering here means the request never reaches a drawn box, which the last check confirms.
    return kYES;
  });
  EMsgBoxResult handled = kNoResult;
  const EMsgBoxResult result = e.g.ShowMessageBox("A preset named \"Warm\" already exists. Replace it?",
                                                  "Save preset", kMB_YESNO, [&](EMsgBoxResult r) { handled = r; });
  EXPECT_EQ(result, kYES);
  // Pins the enum's numeric value as well as its name.
  EXPECT_EQ(int(result), 6);
  EXPECT_EQ(handled, kYES);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], std::make_pair(std::string("Save preset"), kMB_YESNO));
  EXPECT_EQ(e.g.GetMessageBox(), nullptr);
}

TEST(MessageBox, TheWindowsBoxIsAnsweredByItsButtonsAndKeysThroughTheService) {
  struct Case {
    EMsgBoxType type;
    const char* action;  // "first", "last", "enter", "escape", "outside", "none"
    EMsgBoxResult expected;
  };
  const Case kCases[] = {
      {kMB_YESNO, "first", kYES},  {kMB_YESNO, "last", kNO},          {kMB_YESNO, "enter", kYES},
      {kMB_YESNO, "escape", kNO},  {kMB_YESNO, "outside", kNoResult}, {kMB_OK, "first", kOK},
      {kMB_YESNO, "none", kNoResult}, {kMB_OK, "none", kNoResult},
  };
  for (const auto& c : kCases) {
    HeadlessEditor e;
    const std::string action = c.action;
    if (action != "none") {
      // The script runs while the box is modal; each action either answers it or, for "outside",
      // does not.
      e.Image().SetModalScript([&](IGraphics& g) {
        const MessageBoxView* box = g.GetMessageBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetCaption(), "Load preset");
        const IRECT first = box->GetButtonRECT(0), last = box->GetButtonRECT(box->NButtons() - 1);
        if (action == "first") g.OnMouseDown(first.MW(), first.MH(), kLeft);
        if (action == "last") g.OnMouseDown(last.MW(), last.MH(), kLeft);
        if (action == "enter") g.OnKeyDown(Key(kVK_RETURN));
        if (action == "escape") g.OnKeyDown(Key(kVK_ESCAPE));
        if (action == "outside") g.OnMouseDown(2, 2, kLeft);  // not an answer
      });
    }
    // Called through the delegate's service rather than the graphics context; with no script the
    // call still returns, with kNoResult.
    const EMsgBoxResult result =
        e.delegate.ShowMessageBox("Could not load the preset: its state is damaged.", "Load preset", c.type);
    EXPECT_EQ(result, c.expected) << c.action << " type " << c.type;
    // Answered or not, no box is left open afterwards.
    EXPECT_EQ(e.g.GetMessageBox(), nullptr);
  }
}

TEST(MessageBox, IsDrawnOverTheWindowWithItsText) {
  HeadlessEditor e(1.f, 880, 628);
  e.g.AttachPanelBackground(IColor(255, 10, 10, 10));
  // The probe looks two points below the box's top at its centre and expects a colour more than 8
  // away from the background, showing the box was drawn over it.
  e.Image().SetModalScript([&](IGraphics& g) {
    ASSERT_TRUE(e.Image().WritePNG(RenderPath("message-box.png").string()));
    const MessageBoxView* box = g.GetMessageBox();
    EXPECT_GE(box->GetLines().size(), 2u);  // the long text wraps
    EXPECT_FALSE(Near(e.Probe(box->GetRECT().MW(), box->GetRECT().T + 2), IColor(255, 10, 10, 10), 8));
    // Answering ends the modal run, so ShowMessageBox below returns.
    g.OnKeyDown(Key(kVK_RETURN));
  });
  e.g.ShowMessageBox("Could not save the preset: could not write /home/user/.local/share/Halvorsk/Ulvaren/Presets/A very long name.ulpreset",
                     "Save preset", kMB_OK);
}

TEST(Rebuild, RemovingAllControlsEndsGesturesAndCancelsOverlaysWithoutCalls) {
  HeadlessEditor e;
  auto* knob = e.Attach(new IVKnobControl({100, 100, 160, 160}, 3));
  knob->SetValue(0.5);
  auto* owner = e.Attach(new OwnerControl({0, 0, 50, 20}));
  e.g.OnMouseDown(130, 130, kLeft);
  // Dragging up by 20 turns the knob from 0.5 to 0.55, which the log below shows as a value before
  // the end.
  e.g.OnMouseDrag(130, 110, 0, -20, kLeft);
  e.g.CreateTextEntry(*owner, IText(), {0, 0, 50, 20}, "abc", 0);
  Log ownerCalls;
  // Ends the knob's gesture with a final end call and closes the text entry without calling the
  // removed owner.
  e.g.RemoveAllControls();  // owner is gone now
  EXPECT_EQ(e.delegate.log, (Log{"begin 3", "value 3 0.5500", "end 3"}));
  EXPECT_FALSE(e.g.IsTextEntryOpen());
  EXPECT_EQ(e.g.NControls(), 0);
  // The rest of the old drag and keys reach nothing.
  e.g.OnMouseDrag(130, 90, 0, -20, kLeft);
  e.g.OnMouseUp(130, 90, kLeft);
  EXPECT_FALSE(e.g.OnKeyDown(Key(kVK_RETURN)));
  // Still only the three entries from before the removal.
  EXPECT_EQ(e.delegate.log.size(), 3u);
  // A frame with nothing attached still draws.
  EXPECT_TRUE(e.g.DrawFrame());

  MenuEditor m;
  m.g.RemoveAllControls();
  EXPECT_FALSE(m.g.IsPopupMenuOpen());
  const auto [x, y] = std::make_pair(310.f, 50.f);
  // The menu's owner was removed with the menu, so this press and release must reach neither.
  m.g.OnMouseDown(x, y, kLeft);  // where the menu was: nothing to choose
  m.g.OnMouseUp(x, y, kLeft);
}

TEST(Rebuild, DestroyingTheContextMidDragEndsTheGesture) {
  // Declared outside the block so it outlives the context and can still record the end sent when
  // the context is destroyed.
  RecordingDelegate delegate;
  {
    IGraphics g(delegate, 200, 200);
    auto* knob = new IVKnobControl({0, 0, 100, 100}, 7);
    g.AttachControl(knob);
    g.OnMouseDown(50, 50, kLeft);
  }
  // No value entry, since the knob was pressed but never dragged.
  EXPECT_EQ(delegate.log, (Log{"begin 7", "end 7"}));
}

}  // namespace
}  // namespace iplug::igraphics::test
