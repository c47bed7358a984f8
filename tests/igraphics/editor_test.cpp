// The context as the plug-in framework's editor: opened and closed through IGEditorDelegate, values
// mirrored into controls, message boxes answered by the open editor.

#include <gtest/gtest.h>

#include "framework/igraphics/make_graphics.h"
#include "framework/igraphics/stock_controls.h"
#include "framework/igraphics/text_entry.h"
#include "framework/iplug/ig_editor_delegate.h"
#include "framework/iplug/param.h"

namespace iplug::igraphics {
namespace {

// Two parameters; the layout attaches one caption bound to parameter 0, and caption stays null
// until OpenWindow builds the UI.
struct Editor : IGEditorDelegate {
  Editor() : IGEditorDelegate(2) {
    GetParam(0)->InitDouble("Width", 0.0, -100.0, 100.0, 1.0, "%");
    GetParam(1)->InitBool("Bypass", false);
    mMakeGraphicsFunc = [this] { return MakeGraphics(*this, 880, 628, 60, 1.f); };
    mLayoutFunc = [this](IGraphics* g) {
      caption = static_cast<ICaptionControl*>(g->AttachControl(new ICaptionControl({10, 10, 100, 30}, 0)));
    };
  }
  ICaptionControl* caption = nullptr;
};

TEST(Editor, OpensThroughTheDelegateMirrorsValuesAndAnswersBoxesOnlyWhileOpen) {
  Editor editor;
  // There is no UI before OpenWindow, so the box goes unanswered.
  EXPECT_EQ(editor.ShowMessageBox("Could not delete the preset: x", "Delete preset", kMB_OK), kNoResult);
  editor.GetParam(0)->Set(50.0);
  ASSERT_NE(editor.OpenWindow(nullptr), nullptr);
  IGraphics* g = editor.GetUI();
  ASSERT_NE(g, nullptr);
  // 50 in the range -100..100 normalises to (50 + 100) / 200 = 0.75.
  EXPECT_DOUBLE_EQ(editor.caption->GetValue(), 0.75);  // OnUIOpen sent the current values
  EXPECT_EQ(editor.caption->GetParamDisplayText(true), "50 %");
  // A value sent from the delegate moves the control only: -100 normalises to 0.0, while the
  // parameter keeps 50.
  editor.SendParameterValueFromDelegate(0, -100.0, false);
  EXPECT_DOUBLE_EQ(editor.caption->GetValue(), 0.0);
  EXPECT_DOUBLE_EQ(editor.GetParam(0)->Value(), 50.0);  // mirrored, not set
  // The headless editor cannot run a modal loop: its box is shown and goes unanswered.
  EXPECT_EQ(editor.ShowMessageBox("Replace it?", "Save preset", kMB_YESNO), kNoResult);
  // With a responder set, the open editor's box is answered by it.
  editor.GetMessageBoxService().SetResponder([](const MessageBoxRequest&) { return kYES; });
  EXPECT_EQ(editor.ShowMessageBox("Replace it?", "Save preset", kMB_YESNO), kYES);
  editor.CloseWindow();
  EXPECT_EQ(editor.GetUI(), nullptr);
  // After CloseWindow there is no UI, so even a responder gives no answer.
  EXPECT_EQ(editor.ShowMessageBox("Replace it?", "Save preset", kMB_YESNO), kNoResult);
}

TEST(Editor, CaptionEntryStartsWithTheDisplayAndAppliesOnlyValues) {
  struct Case {
    const char* typed;
    double expected;
  };
  // 250 is clamped to the top of the range, 100; text that is not a number and an empty entry
  // leave the parameter at 0.
  const Case kCases[] = {{"-20", -20.0}, {"250", 100.0}, {"abc", 0.0}, {"", 0.0}};
  for (const auto& c : kCases) {
    Editor editor;
    editor.OpenWindow(nullptr);
    IGraphics* g = editor.GetUI();
    // A click inside the caption (10..100 by 10..30) opens its text entry, holding the display
    // text without its unit.
    g->OnMouseDown(20, 20, IMouseMod(true));
    g->OnMouseUp(20, 20, IMouseMod(true));
    ASSERT_TRUE(g->IsTextEntryOpen());
    EXPECT_EQ(g->GetTextEntry()->GetString(), "0");
    // Backspace removes the single character "0" before the typed text goes in; Return then
    // commits it.
    g->OnKeyDown({"", kVK_BACK, {}});
    g->OnKeyDown({c.typed, kVK_NONE, {}});
    g->OnKeyDown({"", kVK_RETURN, {}});
    EXPECT_DOUBLE_EQ(editor.GetParam(0)->Value(), c.expected) << c.typed;
    // The caption follows the committed value in normalised form.
    EXPECT_DOUBLE_EQ(editor.caption->GetValue(), editor.GetParam(0)->GetNormalized()) << c.typed;
    editor.CloseWindow();
  }
}

}  // namespace
}  // namespace iplug::igraphics
