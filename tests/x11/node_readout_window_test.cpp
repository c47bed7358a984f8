// The node readout in the real plug-in's editor window, under a virtual X server: a value typed
// into the Freq field through X key events sets node 4's frequency in one host gesture; Escape,
// or a field left holding only an umlaut, sends nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/igraphics/igraphics.h"
#include "framework/igraphics/text_entry.h"
#include "src/editor/panels/smoother/node_readout_control.h"
#include "tests/x11/ulvaren_window.h"

// After everything else: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "tests/x11/spare_key.h"

namespace x11test {
namespace {

using smoother_panel::NodeReadoutControl;

const int kNode4Freq = ulvaren::plugin::NodeFreqParam(3);

class NodeReadoutWindow : public UlvarenWindow {
 protected:
  void Open() {
    ASSERT_NO_FATAL_FAILURE(OpenView());
    iplug::igraphics::IGraphics* ui = plug->GetUI();
    for (int i = 0; i < ui->NControls() && readout == nullptr; ++i)
      readout = dynamic_cast<NodeReadoutControl*>(ui->GetControl(i));
    ASSERT_NE(readout, nullptr);  // the layout's
    loop.RunFor(100);
  }
  // A click on the Freq field (the window shows the design at scale 1), its pre-filled text then
  // erased with BackSpace.
  void OpenFreqEntryAndClear() {
    const auto box = readout->FieldBox(0);
    host.SendButton(child, true, Button1, int(box.MW()), int(box.MH()), mTime);
    host.SendButton(child, false, Button1, int(box.MW()), int(box.MH()), mTime + 50);
    mTime += 1000;
    loop.RunFor(60);
    ASSERT_TRUE(plug->GetUI()->IsTextEntryOpen());
    const std::size_t prefilled = plug->GetUI()->GetTextEntry()->GetString().size();
    EXPECT_GT(prefilled, 0u);
    for (std::size_t i = 0; i < prefilled; ++i) host.SendKey(child, XK_BackSpace);
    loop.RunFor(60);
    ASSERT_EQ(plug->GetUI()->GetTextEntry()->GetString(), "");
  }
  void Type(std::initializer_list<KeySym> keys) {
    for (KeySym k : keys) host.SendKey(child, k);
    loop.RunFor(100);
  }

  NodeReadoutControl* readout = nullptr;
  Time mTime = 1000;
};

TEST_F(NodeReadoutWindow, TypedFrequencySetsNode4AndEscapeOrAnUmlautSendsNothing) {
  const SpareKey umlaut(host.GetDisplay(), XK_adiaeresis);
  ASSERT_TRUE(umlaut.Made());
  ASSERT_NO_FATAL_FAILURE(Open());

  ASSERT_NO_FATAL_FAILURE(OpenFreqEntryAndClear());
  Type({XK_1, XK_period, XK_5, XK_k, XK_Return});
  EXPECT_FALSE(plug->GetUI()->IsTextEntryOpen());
  EXPECT_NEAR(plug->GetParam(kNode4Freq)->Value(), 1500.0, 1e-6);
  EXPECT_EQ(handler.EditsOf(static_cast<Vst::ParamID>(kNode4Freq)), (std::vector<std::string>{"begin", "perform", "end"}));
  EXPECT_EQ(handler.Calls().size(), 3u);

  struct Case {
    const char* name;
    KeySym typed;         // into the cleared field
    const char* text;     // what the field then holds
    KeySym closing;
  };
  const Case kCases[] = {{"Escape", XK_9, "9", XK_Escape}, {"an umlaut alone", XK_adiaeresis, "\xC3\xA4", XK_Return}};
  for (const Case& c : kCases) {
    handler.Clear();
    ASSERT_NO_FATAL_FAILURE(OpenFreqEntryAndClear());
    Type({c.typed});
    ASSERT_TRUE(plug->GetUI()->IsTextEntryOpen()) << c.name;
    EXPECT_EQ(plug->GetUI()->GetTextEntry()->GetString(), c.text) << c.name;
    Type({c.closing});
    EXPECT_FALSE(plug->GetUI()->IsTextEntryOpen()) << c.name;
    EXPECT_TRUE(handler.Calls().empty()) << c.name;
    EXPECT_NEAR(plug->GetParam(kNode4Freq)->Value(), 1500.0, 1e-6) << c.name;
  }
}

}  // namespace
}  // namespace x11test
