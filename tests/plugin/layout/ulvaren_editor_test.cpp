// What the plug-in core does with an open editor (the headless graphics context): its draw
// scale, the size the state saves, the title and status line fed at the idle tick, the rebuild
// on a new accent colour, and the analyser fed only while it is open.
#include "framework/igraphics/igraphics.h"
#include "framework/igraphics/image_backend.h"
#include "framework/igraphics/stock_controls.h"
#include "src/plugin/layout/control_tags.h"
#include "tests/host/attribute_list.h"
#include "tests/plugin/local_ulvaren.h"

namespace ulvaren_local {
namespace {

using iplug::igraphics::IColor;
using iplug::igraphics::IGraphics;
using iplug::igraphics::ITextControl;

class UlvarenEditor : public LocalUlvaren {
 protected:
  void SetUp() override { Make(); }

  IGraphics* Open() {
    EXPECT_NE(plug->OpenWindow(nullptr), nullptr);
    return plug->GetUI();
  }
  // The layout's header title and status line.
  void FindTexts(IGraphics* ui) {
    title = dynamic_cast<ITextControl*>(ui->GetControlWithTag(kCtrlTagTitle));
    status = dynamic_cast<ITextControl*>(ui->GetControlWithTag(kCtrlTagStatus));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(status, nullptr);
  }

  ITextControl* title = nullptr;
  ITextControl* status = nullptr;
};

TEST_F(UlvarenEditor, DrawScaleFollowsTheStoredSizeAndTheStateSavesTheDesignSize) {
  struct Case {
    int storedWidth, storedHeight;
    float drawScale;
  };
  constexpr Case kCases[] = {{880, 628, 1.0f}, {1320, 942, 1.5f}, {0, 0, 1.0f}, {1760, 1000, 1000.0f / 628.0f}};
  for (const auto& c : kCases) {
    plug->SetEditorSize(c.storedWidth, c.storedHeight);
    IGraphics* ui = Open();
    ASSERT_NE(ui, nullptr);
    EXPECT_FLOAT_EQ(ui->GetDrawScale(), c.drawScale) << c.storedWidth << "x" << c.storedHeight;
    plug->CloseWindow();
  }
  IGraphics* ui = Open();
  ui->Resize(880, 628, 1.5f, false);  // window scale 1.5
  EXPECT_EQ(SavedEditorSize(), std::make_pair(1320, 942));
}

TEST_F(UlvarenEditor, ScreenScaleIsTakenAtTheTickAndLeftOutOfTheSavedSize) {
  IGraphics* ui = Open();
  dynamic_cast<iplug::igraphics::ImageBackend&>(ui->GetBackend()).SetScreenScale(2.0f);
  Tick();
  plug->CloseWindow();
  plug->SetEditorSize(2640, 1884);  // window pixels: 1.5 x design x 2
  EXPECT_EQ(SavedEditorSize(), std::make_pair(1320, 942));
  // A restored size becomes window pixels at that screen scale.
  Restore(5, "", 1100, 785);
  EXPECT_EQ(plug->GetEditorWidth(), 2200);
  EXPECT_EQ(plug->GetEditorHeight(), 1570);
}

TEST_F(UlvarenEditor, TitleAndStatusLineAtTheIdleTick) {
  ASSERT_NO_FATAL_FAILURE(FindTexts(Open()));
  Tick();
  EXPECT_STREQ(title->GetStr(), "ULVAREN");
  EXPECT_STREQ(status->GetStr(), "Ulvaren 0.4.11 \xC2\xB7 0 samples latency");
  EXPECT_EQ(status->GetText().mFGColor, (IColor{77, 250, 250, 250}));

  AttributeList list;
  list.SetText(ChannelContext::kChannelNameKey, "Bass");
  list.setInt(ChannelContext::kChannelIndexKey, 2);
  vst3::Ref<ChannelContext::IInfoListener>::Query(static_cast<IComponent*>(plug))->setChannelContextInfos(&list);
  Start();
  SetPlain(kLimiterLookahead, 1.0);
  Tick();
  EXPECT_STREQ(title->GetStr(), "#2: Bass");
  EXPECT_STREQ(status->GetStr(), "Ulvaren 0.4.11 \xC2\xB7 72 samples latency");
  EXPECT_EQ(status->GetText().mFGColor, (IColor{255, 255, 157, 46}));
}

TEST_F(UlvarenEditor, NewAccentColourLaysTheOpenEditorOutAnew) {
  IGraphics* ui = Open();
  const int laidOut = ui->NControls();
  ui->AttachControl(new iplug::igraphics::IPanelControl({0, 0, 10, 10}, IColor()));  // a marker
  Tick();
  ASSERT_EQ(ui->NControls(), laidOut + 1);  // no track colour, as before: nothing to rebuild
  Restore(3);
  Tick();
  EXPECT_EQ(ui->NControls(), laidOut);  // laid out anew, the marker gone
}

TEST_F(UlvarenEditor, AnalyserIsFedOnlyWhileTheEditorIsOpen) {
  Start();
  Planar<double> tone(2, std::vector<double>(4096));
  for (std::size_t i = 0; i < tone[0].size(); ++i) tone[0][i] = tone[1][i] = 0.3 * std::sin(0.2 * i);
  Run(tone);
  const auto closed = plug->GetSmootherAnalyzerReading();
  EXPECT_TRUE(closed.valid);
  for (float level : closed.spectrum) ASSERT_EQ(level, 0.0f);  // never copied

  Open();
  Run(tone);
  const auto open = plug->GetSmootherAnalyzerReading();
  EXPECT_TRUE(open.valid);
  EXPECT_NE(open.spectrum, closed.spectrum);
}

}  // namespace
}  // namespace ulvaren_local
