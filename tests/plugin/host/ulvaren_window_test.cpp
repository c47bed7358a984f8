// The window scale and the accent colour of the real plug-in with its headless editor: the
// accent for every index and track colour, the flag a new index raises, the host resizing the
// open window, the menu's scales asking the host for a size, and what the state then stores.
#include <cmath>
#include <limits>
#include <utility>

#include "framework/igraphics/igraphics.h"
#include "framework/igraphics/image_backend.h"
#include "framework/igraphics/stock_controls.h"
#include "framework/vst3/plug_view.h"
#include "src/plugin/layout/settings_menu_binding.h"
#include "tests/host/attribute_list.h"
#include "tests/plugin/host/fake_reaper.h"
#include "tests/plugin/local_ulvaren.h"

namespace ulvaren_local {
namespace {

using iplug::igraphics::IColor;
using iplug::igraphics::IGraphics;
using iplug::igraphics::ImageBackend;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kDenormal = std::numeric_limits<float>::denorm_min();
constexpr float kFloatMax = std::numeric_limits<float>::max();
constexpr int kHuge = 1 << 30;

class UlvarenWindow : public LocalUlvaren {
 protected:
  void SetUp() override { Make(); }

  // The editor opened headless at the stored size, on a screen of the given scale.
  IGraphics* Open(float screenScale = 1.f) {
    EXPECT_NE(plug->OpenWindow(nullptr), nullptr);
    IGraphics* ui = plug->GetUI();
    Image(ui).SetScreenScale(screenScale);
    return ui;
  }
  static ImageBackend& Image(IGraphics* ui) { return dynamic_cast<ImageBackend&>(ui->GetBackend()); }
  std::pair<int, int> Stored() const { return {plug->GetEditorWidth(), plug->GetEditorHeight()}; }
  void SendChannelColor(int64 argb) {
    AttributeList list;
    list.SetText(ChannelContext::kChannelNameKey, "Track");
    list.setInt(ChannelContext::kChannelColorKey, argb);
    vst3::Ref<ChannelContext::IInfoListener>::Query(static_cast<IComponent*>(plug))->setChannelContextInfos(&list);
  }
};

TEST_F(UlvarenWindow, AccentColourForEveryIndexAndTrackColour) {
  struct Case {
    const char* what;
    int index;
    bool inReaper;
    double reaperColor;  // "I_CUSTOMCOLOR", native 0xBBGGRR with bit 24 for a colour of its own
    int64 channelArgb;   // 0: the host reports none
    IColor color;        // with alpha 200
  };
  const Case kCases[] = {
      {"Green", 0, false, 0, 0xFFFF0000, {200, 21, 232, 121}},
      {"Red", 1, false, 0, 0, {200, 233, 21, 90}},
      {"Orange", 2, false, 0, 0, {200, 255, 122, 0}},
      {"Blue", 3, false, 0, 0, {200, 0, 184, 255}},
      {"Purple", 4, false, 0, 0xFF0A0A0A, {200, 134, 0, 255}},
      {"an index past the table", 7, false, 0, 0xFF0A0A0A, {200, 21, 232, 121}},
      {"DAW color without a track colour", 5, false, 0, 0, {200, 21, 232, 121}},
      {"black track", 5, false, 0, 0xFF000000, {200, 21, 232, 121}},
      {"dark track lifted", 5, false, 0, 0xFF0A0A0A, {200, 47, 47, 47}},
      {"white track lowered", 5, false, 0, 0xFFFFFFFF, {200, 200, 200, 200}},
      {"red track kept", 5, false, 0, 0xFFFF0000, {200, 255, 0, 0}},
      {"blue track lifted and clamped", 5, false, 0, 0xFF0000FF, {200, 0, 0, 255}},
      {"a colour without alpha is none", 5, false, 0, 0x000A0A0A, {200, 21, 232, 121}},
      {"REAPER's own colour", 5, true, 0x1000000 | 0x0A0A0A, 0xFFFF0000, {200, 47, 47, 47}},
      {"REAPER without bit 24: the channel's", 5, true, 0x0A0A0A, 0xFFFF0000, {200, 255, 0, 0}},
      {"REAPER without bit 24 nor channel", 5, true, 0x0A0A0A, 0, {200, 21, 232, 121}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ulvaren::plugin::test::FakeReaper reaper;
    reaper.customColor = c.reaperColor;
    FakeHostContext host;
    host.OfferRunLoop(&loop);
    if (c.inReaper) host.OfferExtra(IReaperHostApplication::iid, reaper.Unknown());
    Make(&host);
    if (c.channelArgb != 0) SendChannelColor(c.channelArgb);
    plug->SetAccentColorIndex(c.index);
    EXPECT_EQ(plug->GetAccentColor(200), c.color);
    Destroy();
  }
}

TEST_F(UlvarenWindow, ANewAccentIndexAloneLaysTheEditorOutAnew) {
  struct Step {
    int set;
    int index;
    bool rebuilt;
  };
  // The instance starts with 5, "DAW color".
  constexpr Step kSteps[] = {{5, 5, false}, {2, 2, true}, {2, 2, false}, {-1, 0, true},
                             {6, 0, false}, {4, 4, true}, {9, 0, true},  {0, 0, false}};
  IGraphics* ui = Open();
  for (const Step& s : kSteps) {
    SCOPED_TRACE(s.set);
    ui->RemoveAllControls();
    ui->AttachControl(new iplug::igraphics::IPanelControl({0, 0, 10, 10}, IColor()));
    plug->SetAccentColorIndex(s.set);
    EXPECT_EQ(plug->GetAccentColorIndex(), s.index);
    Tick();
    EXPECT_EQ(ui->NControls() > 1, s.rebuilt);  // the marker alone, or the whole layout
  }
}

TEST_F(UlvarenWindow, TheHostsWindowSizeScalesTheDrawingWithoutAskingAgain) {
  struct Case {
    float screen;
    int width, height;            // the host's window
    int storedWidth, storedHeight;  // what the plug-in keeps (and getSize reports)
    float drawScale;
  };
  const Case kCases[] = {
      {1.f, 1320, 942, 1320, 942, 1.5f},
      {1.f, 1000, 628, 880, 628, 1.f},
      {1.f, 0, 0, 660, 471, 0.75f},
      {1.f, -40, -30, 660, 471, 0.75f},
      {1.f, kHuge, kHuge, 1760, 1256, 2.f},
      {1.f, 881, 629, 881, 629, 881.f / 880.f},
      {2.f, 2640, 1884, 2640, 1884, 1.5f},
      {2.f, kHuge, kHuge, 3520, 2512, 2.f},
      {0.f, 1320, 942, 1320, 942, 1.5f},  // a screen scale of no use counts as 1
      {kNaN, 1320, 942, 1320, 942, 1.5f},
      {kInfinity, 1320, 942, 1320, 942, 1.5f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " @" << c.screen);
    Make();
    IGraphics* ui = Open(c.screen);
    plug->OnParentWindowResize(c.width, c.height);
    EXPECT_FLOAT_EQ(ui->GetDrawScale(), c.drawScale);
    EXPECT_EQ(Stored(), std::make_pair(c.storedWidth, c.storedHeight));
    EXPECT_EQ(std::make_pair(Image(ui).PixelWidth(), Image(ui).PixelHeight()), Stored());
    EXPECT_TRUE(Image(ui).WindowSizeRequests().empty());
  }
  // Without an editor nothing changes.
  Make();
  plug->OnParentWindowResize(1320, 942);
  EXPECT_EQ(Stored(), std::make_pair(880, 628));
}

TEST_F(UlvarenWindow, AWindowScaleAsksTheHostForItsSizeWithinTheLimits) {
  struct Case {
    float screen;
    float scale;
    int width, height;  // asked of the host; 0: nothing asked
    float windowScale;  // afterwards
  };
  const Case kCases[] = {
      {1.f, 0.75f, 660, 471, 0.75f},    {1.f, 2.f, 1760, 1256, 2.f},     {1.f, 1.25f, 1100, 785, 1.25f},
      {1.f, 0.5f, 660, 471, 0.75f},     {1.f, 3.f, 1760, 1256, 2.f},     {1.f, 1e30f, 1760, 1256, 2.f},
      {1.5f, 2.f, 2640, 1884, 2.f},     {1.5f, 2.5f, 2640, 1884, 2.f},  {2.f, 1.5f, 2640, 1884, 1.5f},
      {1.f, kNaN, 0, 0, 1.f},           {1.f, kInfinity, 0, 0, 1.f},     {1.f, -kInfinity, 0, 0, 1.f},
      // 0 and below round to an empty window, which the rules lift to the smallest.
      {1.f, 0.f, 660, 471, 0.75f},      {1.f, -0.f, 660, 471, 0.75f},    {1.f, -1.f, 660, 471, 0.75f},
      {1.f, -1e30f, 660, 471, 0.75f},   {1.f, kDenormal, 660, 471, 0.75f}, {2.f, -1.f, 1320, 942, 0.75f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.scale << " @" << c.screen);
    Make();
    IGraphics* ui = Open(c.screen);
    plug->SetWindowScale(c.scale);
    const auto& asked = Image(ui).WindowSizeRequests();
    if (c.width == 0) {
      EXPECT_TRUE(asked.empty());
    } else {
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_EQ(asked[0], std::make_pair(c.width, c.height));
      EXPECT_EQ(Stored(), std::make_pair(c.width, c.height));
    }
    EXPECT_FLOAT_EQ(plug->GetWindowScale(), c.windowScale);
  }
}

TEST_F(UlvarenWindow, TheStateStoresTheChosenScaleWithoutTheScreensAndClosedNothingMoves) {
  for (float screen : {1.f, 2.f}) {
    SCOPED_TRACE(screen);
    Make();
    Open(screen);
    plug->SetWindowScale(1.5f);
    EXPECT_EQ(SavedEditorSize(), std::make_pair(1320, 942));
    Tick();  // the tick takes the screen scale, which the closed window's scale reads
    plug->CloseWindow();
    EXPECT_FLOAT_EQ(plug->GetWindowScale(), 1.5f);
    EXPECT_EQ(SavedEditorSize(), std::make_pair(1320, 942));
  }
  // The scale of a closed editor follows the stored size; nothing stored reads as 1.
  Make();
  plug->SetWindowScale(2.f);
  EXPECT_EQ(Stored(), std::make_pair(880, 628));
  struct Case {
    int storedWidth;
    float scale;
  };
  constexpr Case kCases[] = {{880, 1.f}, {1100, 1.25f}, {660, 0.75f}, {0, 1.f}, {-5, 1.f}};
  for (const Case& c : kCases) {
    plug->SetEditorSize(c.storedWidth, 628);
    EXPECT_FLOAT_EQ(plug->GetWindowScale(), c.scale) << c.storedWidth;
  }
}

TEST_F(UlvarenWindow, TheHostsUiScaleKeepsTheWindowScaleAndAsksForTheWindow) {
  struct Step {
    float hostScale;
    float screenScale;  // what the size rules use afterwards
    int width, height;  // asked of the host; 0: nothing asked
  };
  // A scale of no use (not finite, not above 0, or beyond any screen's) withdraws the host's: the
  // desktop's 1.5 stands again.
  constexpr Step kSteps[] = {{2.f, 2.f, 1760, 1256},    {kNaN, 1.5f, 1320, 942},    {0.f, 1.5f, 0, 0},
                             {kInfinity, 1.5f, 0, 0},   {-3.f, 1.5f, 0, 0},         {1.25f, 1.25f, 1100, 785},
                             {4800.f, 1.5f, 1320, 942}, {3.f, 3.f, 2640, 1884},     {1.9e35f, 1.5f, 1320, 942},
                             {kFloatMax, 1.5f, 0, 0}};
  IGraphics* ui = Open(1.5f);  // the desktop's reading gives way to the host's
  for (const Step& s : kSteps) {
    SCOPED_TRACE(s.hostScale);
    const std::size_t before = Image(ui).WindowSizeRequests().size();
    ui->SetScreenScaleFromHost(s.hostScale, true);
    EXPECT_FLOAT_EQ(ui->GetPlatformWindowScale(), s.screenScale);
    EXPECT_FLOAT_EQ(plug->GetWindowScale(), 1.f);
    const auto& asked = Image(ui).WindowSizeRequests();
    if (s.width == 0) {
      EXPECT_EQ(asked.size(), before);
    } else {
      ASSERT_EQ(asked.size(), before + 1);
      EXPECT_EQ(asked.back(), std::make_pair(s.width, s.height));
    }
  }
}

TEST_F(UlvarenWindow, TheViewKeepsTheSizeAHostGivesBeforeAttachedAndTakesAnyRectangle) {
  constexpr int32 kMin = std::numeric_limits<int32>::min();
  constexpr int32 kMax = std::numeric_limits<int32>::max();
  struct Case {
    ViewRect given;
    tresult result;
    int width, height;  // what getSize reports afterwards
  };
  const Case kCases[] = {
      {{0, 0, 1100, 785}, kResultOk, 1100, 785},
      {{0, 0, 1000, 628}, kResultOk, 880, 628},
      {{kMin, 0, kMax, 10}, kResultOk, 660, 471},  // a side past int32 stops at its end
      {{kMax - 5, kMax - 5, kMax, kMax}, kResultOk, 660, 471},
      {{0, 0, kHuge, kHuge}, kResultOk, 1760, 1256},
      {{10, 0, 5, 100}, kInvalidArgument, 1760, 1256},
  };
  auto view = vst3::Ref<IPlugView>::Adopt(plug->createView("editor"));
  ASSERT_TRUE(view);
  EXPECT_EQ(vst3::Ref<IPlugViewContentScaleSupport>::Query(view.get())->setContentScaleFactor(kNaN), kResultOk);
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.given.left << " " << c.given.top << " " << c.given.right << " " << c.given.bottom);
    ViewRect r = c.given;
    EXPECT_EQ(view->onSize(&r), c.result);
    ViewRect size{};
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.right - size.left, c.width);
    EXPECT_EQ(size.bottom - size.top, c.height);
    r = c.given;
    ASSERT_EQ(view->checkSizeConstraint(&r), kResultOk);
    EXPECT_GE(r.right, r.left);
    EXPECT_GE(r.bottom, r.top);
  }
}

// Before the window opens, the view's sizes are for the screen it will open on (here the host's
// UI scale, which replaces the desktop's): the window scale stays what it was, and the state
// keeps storing the size without the screen's scale.
TEST_F(UlvarenWindow, BeforeAttachedTheViewsSizesAreForTheScreenTheWindowWillOpenOn) {
  Open();
  plug->SetWindowScale(1.5f);
  plug->CloseWindow();
  auto view = vst3::Ref<IPlugView>::Adopt(plug->createView("editor"));
  ASSERT_TRUE(view);
  auto scaleSupport = vst3::Ref<IPlugViewContentScaleSupport>::Query(view.get());
  auto viewSize = [&] {
    ViewRect r{};
    EXPECT_EQ(view->getSize(&r), kResultOk);
    return std::make_pair(r.right - r.left, r.bottom - r.top);
  };
  struct Step {
    float hostScale;
    int width, height;  // what getSize reports then
  };
  constexpr Step kSteps[] = {{1.f, 1320, 942},    {2.f, 2640, 1884},  {1.5f, 1980, 1413},
                             {4800.f, 1320, 942}, {kNaN, 1320, 942}, {2.f, 2640, 1884}};
  for (const Step& s : kSteps) {
    SCOPED_TRACE(s.hostScale);
    ASSERT_EQ(scaleSupport->setContentScaleFactor(s.hostScale), kResultOk);
    EXPECT_EQ(viewSize(), std::make_pair(s.width, s.height));
    EXPECT_FLOAT_EQ(plug->GetWindowScale(), 1.5f);
    EXPECT_EQ(SavedEditorSize(), std::make_pair(1320, 942));
  }
  // The host's own sizes are judged for that screen too: at 2 the largest window is 3520 x 2512.
  ViewRect asked{0, 0, kHuge, kHuge};
  ASSERT_EQ(view->checkSizeConstraint(&asked), kResultOk);
  EXPECT_EQ(std::make_pair(asked.right, asked.bottom), std::make_pair(3520, 2512));
  ASSERT_EQ(view->onSize(&asked), kResultOk);
  EXPECT_EQ(viewSize(), std::make_pair(3520, 2512));
  EXPECT_FLOAT_EQ(plug->GetWindowScale(), 2.f);
  EXPECT_EQ(SavedEditorSize(), std::make_pair(1760, 1256));
}

TEST_F(UlvarenWindow, TheMenusCallbacksReachThePlugIn) {
  IGraphics* ui = Open();
  int pillMarks = 0;
  const SettingsMenuCallbacks menu = ulvaren::plugin::SettingsMenuCallbacksFor(*plug, [&] { ++pillMarks; });
  EXPECT_FLOAT_EQ(menu.getWindowScale(), 1.f);
  menu.setWindowScale(0.75f);
  EXPECT_EQ(Image(ui).WindowSizeRequests().back(), std::make_pair(660, 471));
  EXPECT_FLOAT_EQ(menu.getWindowScale(), 0.75f);
  menu.setAccentColorIndex(2);
  EXPECT_EQ(menu.getAccentColorIndex(), 2);
  EXPECT_EQ(plug->GetAccentColor(255), (IColor{255, 255, 122, 0}));
  // The harness's "updates-off" marker: the check starts off, and the item switches it on.
  iplug::igraphics::IPopupMenu items;
  menu.buildUpdateItems(items);
  ASSERT_EQ(items.NItems(), 2);
  EXPECT_FALSE(items.GetItem(0)->GetChecked());
  menu.onUpdateItem(1);
  EXPECT_EQ(pillMarks, 0);
  menu.onUpdateItem(0);
  EXPECT_EQ(pillMarks, 1);
  EXPECT_TRUE(plug->GetUpdateCheck()->IsEnabled());
  menu.onUpdateItem(0);  // and off again, before anything could fetch
  EXPECT_FALSE(plug->GetUpdateCheck()->IsEnabled());
}

}  // namespace
}  // namespace ulvaren_local
