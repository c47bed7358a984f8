// The whole editor of the real plug-in (headless): its window drawn at the window scales and
// measured in pixels, every control in attach order with its place, parameter, tag and group,
// the header's title from the track and beside the update pill, the logo and its fallback, and
// the rebuild on a new accent colour, also with a text field, a drag or the menu open.

#include <cstdio>
#include <cstring>
#include <functional>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/igraphics/popup_menu_view.h"
#include "framework/igraphics/resources.h"
#include "framework/igraphics/stock_controls.h"
#include "src/editor/controls/corner_scale_control.h"
#include "src/editor/controls/pill_toggle_control.h"
#include "src/editor/controls/preset_bar_control.h"
#include "src/editor/controls/ring_knob_control.h"
#include "src/editor/controls/typed_caption_control.h"
#include "src/editor/controls/update_pill_control.h"
#include "src/editor/menus/settings_menu.h"
#include "src/editor/panels/limiter/link_lock_control.h"
#include "src/editor/panels/limiter/output_meter_control.h"
#include "src/editor/panels/limiter/reduction_meter_control.h"
#include "src/editor/panels/smoother/cut_readout_control.h"
#include "src/editor/panels/smoother/latch_button_control.h"
#include "src/editor/panels/smoother/node_chips_control.h"
#include "src/editor/panels/smoother/node_readout_control.h"
#include "src/editor/panels/smoother/smoother_display_control.h"
#include "src/editor/panels/width/width_decided_readout.h"
#include "src/editor/panels/width/width_mode_switch.h"
#include "src/plugin/layout/control_tags.h"
#include "src/plugin/layout/editor_logo.h"
#include "src/updates/update_cache.h"
#include "tests/host/attribute_list.h"
#include "tests/plugin/host/fake_reaper.h"
#include "tests/plugin/layout/smoother_display_editor.h"
#include "tests/plugin/layout/ulvaren_layout_fixture.h"
#include "tests/plugin/own_data_folder.h"

namespace ulvaren_local {
namespace {

using namespace iplug::igraphics;
using namespace halvorsk::controls;
using namespace halvorsk::controls::limiter_panel;
using iplug::igraphics::test::Near;
using typed_value::TypedCaptionControl;

// Checks the real plug-in's whole editor headlessly by pixels, draw logs and the control list.
// Each test builds an instance with Make, opens the editor through the fixture's OpenEditor (tick
// plus full frame), then probes or searches the result. Tests that vary the window scale, the logo
// resource or the open overlay call Destroy and Make per case, since the size and resources are
// read when the window opens. Rebuild tests change the accent or track colour and rely on Tick,
// not DrawFrame, to lay the controls out again. InkIn is the shared measure of where text was
// drawn.
constexpr IColor kWindow{255, 10, 10, 10};
constexpr IColor kPanel{255, 20, 20, 20};
constexpr IColor kOrange{255, 255, 122, 0};  // accent row 2

// The pixels of a design rectangle (device pixels whose centres lie inside it) that differ from
// the colour by more than the tolerance.
int InkIn(const ImageBackend& image, float scale, const IRECT& r, const IColor& back) {
  // Counts device pixels not within a tolerance of 6 of the background, so anti-aliased edges near
  // the back colour are ignored.
  int ink = 0;
  // Starts at the first pixel whose centre (y + 0.5) / scale is at or past r.T; at scale 0.75 and
  // T = 110 that is ceil(82.5 - 0.5) = 82, centre 110.0, so inside.
  for (int y = static_cast<int>(std::ceil(r.T * scale - 0.5f)); (y + 0.5f) / scale < r.B; ++y)
    for (int x = static_cast<int>(std::ceil(r.L * scale - 0.5f)); (x + 0.5f) / scale < r.R; ++x)
      ink += !Near(image.GetPixel(x, y), back, 6);
  return ink;
}

// Each scale gets a fresh instance because OpenEditor sizes the editor before opening it, e.g.
// 0.75 gives a 660 x 471 window.
TEST_F(UlvarenLayout, TheWholeWindowAtTheWindowScales) {
  struct Box {
    const char* what;
    IRECT rect;
    IColor back;
  };
  const Box kBoxes[] = {{"SMOOTHER", {28, 110, 160, 134}, kPanel},
                        {"LIMITER", {573, 388, 760, 412}, kPanel},
                        {"WIDTH", {369, 388, 450, 412}, kPanel},
                        {"ULVAREN", {28, 48, 716, 82}, kWindow}};
  for (float scale : {0.75f, 1.0f, 2.0f}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    Destroy();
    Make();
    ASSERT_NE(OpenEditor(scale), nullptr);
    char name[48];
    // %g keeps the name short, giving ulvaren_editor_0.75.png, ulvaren_editor_1.png and
    // ulvaren_editor_2.png.
    std::snprintf(name, sizeof name, "ulvaren_editor_%g.png", double(scale));
    WritePNG(name);

    EXPECT_TRUE(Near(Probe(5, 50), kWindow, 1));
    EXPECT_TRUE(Near(Probe(20, 380), kPanel, 1));
    EXPECT_TRUE(Near(Probe(600, 16), {255, 17, 17, 17}, 1));   // the preset bar
    EXPECT_TRUE(Near(Probe(530, 200), {255, 15, 15, 15}, 1));  // the empty plot
    // The main panel's edges along row 300, found from either side of the window.
    const int row = static_cast<int>(300 * scale);
    // A missing surface leaves right at 0, so neither scan runs and both edge checks fail rather
    // than reading out of range.
    int left = 0, right = Image().GetSurface() ? cairo_image_surface_get_width(Image().GetSurface()) - 1 : 0;
    while (left < right && Near(Image().GetPixel(left, row), kWindow, 1)) ++left;
    while (right > left && Near(Image().GetPixel(right, row), kWindow, 1)) --right;
    // Left is the first non-window pixel, expected at 14 * scale (10.5 at 0.75), within one device
    // pixel.
    EXPECT_NEAR(left, 14 * scale, 1.0);
    // Right is the last non-window pixel, so right + 1 is the exclusive edge compared with 866 *
    // scale.
    EXPECT_NEAR(right + 1, 866 * scale, 1.0);
    // The divider under the display: 18/255 of white over the panel.
    if (scale == 2.0f) {
      // Only at scale 2, where the one-unit divider covers the whole device pixels 744 and 745 and
      // 372.5 maps to 745.
      EXPECT_TRUE(Near(Probe(600, 372.5f), {255, 36, 36, 36}, 1));
    }
    // Each title's ink lies in its box, and none in the 3 pixels around it.
    for (const Box& b : kBoxes) {
      // Padding by 3 on every side lets an equal count prove that no ink falls in the ring between
      // the two rectangles.
      const IRECT around = b.rect.GetPadded(3.f);
      const int inside = InkIn(Image(), scale, b.rect, b.back);
      // More than 20 ink pixels shows the title was actually drawn, not just absent from the ring.
      EXPECT_GT(inside, 20) << b.what;
      EXPECT_EQ(InkIn(Image(), scale, around, b.back), inside) << b.what;
    }
    // DEPTH at 0 %: the top of its track shows the ring, 36/255 of white over the panel.
    EXPECT_TRUE(Near(Probe(58, 397.4f), {255, 52, 52, 52}, scale < 1.f ? 8 : 2));
  }
}

// One row per control, in attach order.
struct Row {
  // Held by reference so typeid results compare as the same objects' identities; param, tag and
  // group default to the values an unbound, untagged, ungrouped control reports.
  const std::type_info& type;
  IRECT rect;
  int param = kNoParameter;
  int tag = kNoTag;
  const char* group = "";
};

TEST_F(UlvarenLayout, EveryControlInAttachOrder) {
  ASSERT_NE(OpenEditor(), nullptr);
  const auto& text = typeid(ITextControl);
  const auto& panel = typeid(IPanelControl);
  const auto& pill = typeid(PillToggleControl);
  const auto& knob = typeid(RingKnobControl);
  const auto& caption = typeid(TypedCaptionControl);
  const std::vector<Row> kRows = {
      {panel, {14, 96, 866, 574}},
      // SMOOTHER
      {text, {28, 110, 160, 134}},
      {typeid(smoother_panel::NodeReadoutControl), {168, 112, 440, 132}},
      {typeid(smoother_panel::CutReadoutControl), {560, 108, 648, 138}},
      {typeid(smoother_panel::LatchButtonControl), {672, 111, 748, 135}},
      {pill, {766, 111, 852, 135}, kSmootherActive},
      {typeid(smoother_panel::SmootherDisplayControl), {28, 144, 852, 360}},
      {knob, {28, 394, 88, 454}, kSmootherDepth},
      {text, {18, 464, 98, 480}},
      {caption, {18, 482, 98, 496}, kSmootherDepth},
      {knob, {110, 394, 170, 454}, kSmootherDetail},
      {text, {100, 464, 180, 480}},
      {caption, {100, 482, 180, 496}, kSmootherDetail},
      {knob, {192, 394, 252, 454}, kSmootherAttack},
      {text, {182, 464, 262, 480}},
      {caption, {182, 482, 262, 496}, kSmootherAttack},
      {knob, {274, 394, 334, 454}, kSmootherRelease},
      {text, {264, 464, 344, 480}},
      {caption, {264, 482, 344, 496}, kSmootherRelease},
      {text, {28, 516, 120, 530}},  // NODES
      {typeid(smoother_panel::NodeChipsControl), {28, 536, 322, 560}},
      {panel, {28, 372, 852, 373}},
      {panel, {352, 384, 353, 562}},
      {panel, {556, 384, 557, 562}},
      // LIMITER
      {text, {573, 388, 760, 412}},
      {pill, {766, 389, 852, 413}, kLimiterActive},
      {knob, {589, 424, 649, 484}, kLimiterThreshold},
      {text, {579, 490, 659, 506}},
      {caption, {579, 508, 659, 522}, kLimiterThreshold},
      {knob, {687, 424, 747, 484}, kLimiterCeiling},
      {text, {677, 490, 757, 506}},
      {caption, {677, 508, 757, 522}, kLimiterCeiling},
      {typeid(LinkLockControl), {652, 440, 684, 468}, kLimiterLink},
      {pill, {573, 536, 665, 560}, kLimiterTruePeak},
      {pill, {671, 536, 763, 560}, kLimiterLookahead, kCtrlTagLookahead},
      {text, {671, 523, 763, 535}, kNoParameter, kCtrlTagTruePeakNote},
      {typeid(ReductionMeterControl), {782, 422, 810, 560}, kNoParameter, kCtrlTagReductionMeter},
      {typeid(OutputMeterControl), {805, 422, 866, 560}, kNoParameter, kCtrlTagOutputMeter},
      // WIDTH
      {text, {369, 388, 450, 412}},
      {pill, {458, 389, 544, 413}, kWidthActive},
      {knob, {368, 434, 456, 522}, kWidth},
      {caption, {372, 532, 452, 546}, kWidth},
      {typeid(width_panel::ModeSwitchControl), {472, 434, 538, 524}, kWidthMode},
      {typeid(width_panel::DecidedReadoutControl), {456, 532, 554, 546}},
      // the shades
      {panel, {28, 144, 852, 360}, kNoParameter, kNoTag, "smoother-shade"},
      {panel, {14, 373, 352, 574}, kNoParameter, kNoTag, "smoother-shade"},
      {panel, {353, 418, 556, 574}, kNoParameter, kNoTag, "width-shade"},
      {panel, {557, 418, 866, 574}, kNoParameter, kNoTag, "limiter-shade"},
      {panel, {14, 96, 866, 574}, kNoParameter, kNoTag, "bypass-shade"},
      // the header and the window's foot
      {text, {28, 48, 716, 82}, kNoParameter, kCtrlTagTitle},
      {pill, {746, 47, 852, 77}, kBypass},
      {typeid(SettingsMenuControl), {}},
      {typeid(UpdatePillControl), {576, 47, 736, 77}},
      {typeid(PresetBarControl), {0, 0, 880, 32}},
      {typeid(ISVGControl), {28, 590, 28 + 22.f * 236.f / 40.f, 612}},
      {text, {300, 593, 852, 609}, kNoParameter, kCtrlTagStatus},
      {typeid(CornerScaleControl), {866, 614, 878, 626}},
  };
  // The count is asserted first so the indexed loop below never reads past the last control.
  ASSERT_EQ(ui->NControls(), static_cast<int>(kRows.size()));
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    const Row& r = kRows[i];
    const IControl* c = ui->GetControl(static_cast<int>(i));
    SCOPED_TRACE(testing::Message() << "control " << i << " " << typeid(*c).name());
    // Exact typeid equality, so a subclass of the expected type would fail the row.
    EXPECT_EQ(typeid(*c), r.type);
    // Where the layout placed it (the node chips draw their selection ring a little beyond).
    const IRECT& placed = c->GetTargetRECT();
    // Target rectangles are compared, not draw rectangles, since some controls draw beyond where
    // they were placed.
    EXPECT_NEAR(placed.L, r.rect.L, 1e-4f);
    EXPECT_NEAR(placed.T, r.rect.T, 1e-4f);
    EXPECT_NEAR(placed.R, r.rect.R, 1e-4f);
    EXPECT_NEAR(placed.B, r.rect.B, 1e-4f);
    EXPECT_EQ(c->GetParamIdx(), r.param);
    EXPECT_EQ(c->GetTag(), r.tag);
    EXPECT_EQ(c->GetGroup(), r.group);
  }
}

TEST_F(UlvarenLayout, TheTitleFollowsTheTrackAndStaysInItsBox) {
  // The fake REAPER is offered as a host extra before Make so the instance finds it when created.
  ulvaren::plugin::test::FakeReaper reaper;
  FakeHostContext host;
  host.OfferRunLoop(&loop);
  host.OfferExtra(IReaperHostApplication::iid, reaper.Unknown());
  Make(&host);
  ASSERT_NE(OpenEditor(), nullptr);
  auto* title = dynamic_cast<ITextControl*>(ui->GetControlWithTag(kCtrlTagTitle));
  ASSERT_NE(title, nullptr);
  EXPECT_STREQ(title->GetStr(), "#1");  // a REAPER track of no name
  // Off a track the title falls back to the plug-in name at the next tick.
  reaper.onTrack = false;
  Tick();
  EXPECT_STREQ(title->GetStr(), "ULVAREN");

  // Outside REAPER the channel context names the track; the next tick shows it.
  AttributeList list;
  list.SetText(ChannelContext::kChannelNameKey, "Bass");
  list.setInt(ChannelContext::kChannelIndexKey, 2);
  // The channel context reaches the plug-in through its IInfoListener interface, as a host would
  // call it.
  vst3::Ref<ChannelContext::IInfoListener>::Query(static_cast<IComponent*>(plug))->setChannelContextInfos(&list);
  Tick();
  EXPECT_STREQ(title->GetStr(), "#2: Bass");

  // 560 bytes of wide letters, invalid UTF-8 and a line feed: drawn only inside the title's box.
  std::string hostile;
  while (hostile.size() < 540) hostile += "WM\xC3\x28\xFF\n\xE2\x82";
  reaper.onTrack = true;
  // Cut to a length that ends inside a multi-byte sequence of the repeated pattern, so the tail is
  // also broken.
  reaper.trackName = hostile.substr(0, 556);
  Tick();
  // The stored title keeps at least 500 bytes, so staying in the box comes from drawing, not from
  // shortening the string.
  ASSERT_GE(std::strlen(title->GetStr()), 500u);
  DrawAll();
  WritePNG("ulvaren_title_hostile.png");
  const IRECT box{28, 48, 716, 82};
  int outside = 0;
  // Scans every design pixel from x = 20 up to the bypass pill at 746 and from 36 to 92 rows; any
  // one outside the box that differs from the window counts.
  for (float y = 36.f; y < 92.f; y += 1.f)
    for (float x = 20.f; x < 746.f; x += 1.f)
      if (!box.Contains(x + 0.5f, y + 0.5f) && !Near(Probe(x, y), kWindow, 6)) ++outside;
  EXPECT_EQ(outside, 0);
  // Ink in the box's right end shows the text runs up to the edge instead of stopping early.
  EXPECT_GT(InkIn(Image(), 1.f, {600, 48, 716, 82}, kWindow), 50);  // it does reach the edge
  Destroy();  // before the fake host goes
}

TEST_F(UlvarenLayout, TheTitleMakesRoomForAPublishedUpdate) {
  OwnDataFolder data;
  const std::int64_t now = halvorsk::updates::NowSeconds();
  auto cache = [&](const char* version) {
    // The feed names a newer version than the running 0.4.11 the status line reports, so the pill
    // should show.
    const std::string feed = std::string(R"({"ulvaren":{"version":")") + version + R"(","page":"/u"}})";
    std::ofstream(data.Maker() / "updates.json") << halvorsk::updates::CacheText({now, feed});
  };
  cache("0.5.0");
  Make();
  ASSERT_NE(OpenEditor(), nullptr);
  // A further frame after OpenEditor, before the pill's rectangle is read.
  ui->DrawFrame();
  auto* pill = Find<UpdatePillControl>();
  const IControl* title = ui->GetControlWithTag(kCtrlTagTitle);
  ASSERT_NE(pill, nullptr);
  ASSERT_EQ(pill->GetLabel(), "0.5.0 AVAILABLE");
  const IRECT shown = pill->GetPillRECT();
  // The pill shrinks to its label, right-aligned at 736, and the title's right edge sits 10 units
  // left of the pill.
  EXPECT_GT(shown.L, 576.f);
  EXPECT_FLOAT_EQ(shown.R, 736.f);
  // Both the drawn and the target rectangle move, so clicks and drawing agree.
  EXPECT_FLOAT_EQ(title->GetRECT().R, shown.L - 10.f);
  EXPECT_FLOAT_EQ(title->GetTargetRECT().R, shown.L - 10.f);
  EXPECT_FLOAT_EQ(title->GetRECT().L, 28.f);

  // No newer version any more: the pill goes and the title spans to 716 again.
  cache("0.4.11");
  // Refresh rereads the rewritten cache; a version equal to the running one clears the label.
  plug->GetUpdateCheck()->Refresh();
  ui->DrawFrame();
  EXPECT_TRUE(pill->GetLabel().empty());
  EXPECT_FLOAT_EQ(title->GetRECT().R, 716.f);
}

TEST_F(UlvarenLayout, TheLogoFollowsItsAspectRatioOrGivesWayToTheName) {
  struct Case {
    const char* what;
    std::string svg;
    bool image;
    IRECT rect;
  };
  const Case kCases[] = {
      {"200 x 40", R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="40"><path d="M0,0H200V40z"/></svg>)",
       true, {28, 590, 138, 612}},
      // No cap: the width follows the ratio even past the status line's start at x = 300.
      {"4000 x 40", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4000" height="40"><path d="M0,0H9"/></svg>)",
       true, {28, 590, 2228, 612}},
      {"600 x 40", R"(<svg xmlns="http://www.w3.org/2000/svg" width="600" height="40"><path d="M0,0H9"/></svg>)",
       true, {28, 590, 358, 612}},
      {"empty", "", false, {28, 592, 300, 610}},
      {"no SVG", "ULVAREN logo", false, {28, 592, 300, 610}},
      {"broken", R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="40"><path d=)", false, {28, 592, 300, 610}},
      {"zero height", R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="0"><path d="M0,0H9"/></svg>)",
       false, {28, 592, 300, 610}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Destroy();
    // Make registers the module logo, so the case's bytes must be registered after it to replace
    // it.
    Make();  // registers the module's own logo again
    iplug::igraphics::RegisterResource(ulvaren::plugin::kLogoFile,
                                       {reinterpret_cast<const unsigned char*>(c.svg.data()), c.svg.size()});
    ASSERT_NE(OpenEditor(), nullptr);
    // The logo is third from the end, before the status line and the corner grip, as in the
    // attach-order table.
    const IControl* logo = ui->GetControl(ui->NControls() - 3);
    if (c.image) {
      EXPECT_EQ(typeid(*logo), typeid(ISVGControl));
    } else {
      ASSERT_EQ(typeid(*logo), typeid(ITextControl));
      EXPECT_STREQ(static_cast<const ITextControl*>(logo)->GetStr(), "ULVAREN");
      EXPECT_EQ(logo->GetText().mFGColor, (IColor{107, 250, 250, 250}));
      EXPECT_EQ(logo->GetText().mSize, 15.f);
    }
    // Image cases take the width from the ratio: 200 / 40 gives 22 * 5 = 110, so R = 28 + 110 =
    // 138; fallbacks use the text box ending at 300.
    EXPECT_EQ(logo->GetRECT(), c.rect);
    plug->CloseWindow();
  }
  // Puts the module's own logo back so later tests do not draw the last case's bytes.
  ulvaren::plugin::RegisterLogo();
}

// A 236 x 40 logo gives 22 * 5.9 = 129.8, so R = 157.8; 2000 x 20 gives 22 * 100 + 28 = 2228.
TEST(LogoRect, TheWidthFollowsTheAspectRatioAndAnUnusableSizeGivesNone) {
  struct Case {
    float width, height;
    std::optional<IRECT> rect;
  };
  // With a height of 0.5 the ratio is already huge, and 22 times it is not finite, so no rectangle
  // is returned.
  const float kHuge = std::numeric_limits<float>::max();
  const Case kCases[] = {
      {236.f, 40.f, IRECT{28, 590, 157.8f, 612}},  // the module's own artwork
      {200.f, 40.f, IRECT{28, 590, 138, 612}},
      {2000.f, 20.f, IRECT{28, 590, 2228, 612}},
      {kHuge, 0.5f, std::nullopt},  // 22 x the ratio overflows
      {0.f, 40.f, std::nullopt},
      {200.f, std::numeric_limits<float>::infinity(), std::nullopt},
      {std::numeric_limits<float>::quiet_NaN(), 40.f, std::nullopt},
  };
  for (const Case& c : kCases) {
    // Zero width, infinite height and NaN width each give no rectangle rather than a degenerate
    // one.
    const std::optional<IRECT> rect = ulvaren::plugin::LogoRect(c.width, c.height);
    ASSERT_EQ(rect.has_value(), c.rect.has_value()) << c.width << " x " << c.height;
    if (!rect) continue;
    EXPECT_FLOAT_EQ(rect->L, c.rect->L);
    EXPECT_FLOAT_EQ(rect->T, c.rect->T);
    EXPECT_FLOAT_EQ(rect->R, c.rect->R) << c.width << " x " << c.height;
    EXPECT_FLOAT_EQ(rect->B, c.rect->B);
  }
}

TEST_F(UlvarenLayout, ANewAccentRebuildsEveryControlInTheNewColour) {
  ASSERT_NE(OpenEditor(), nullptr);
  // A non-zero Depth gives the value arc some length to probe in the new colour.
  SetPlain(kSmootherDepth, 50.0);
  std::vector<const std::type_info*> before;
  for (int i = 0; i < ui->NControls(); ++i) before.push_back(&typeid(*ui->GetControl(i)));
  // The rebuild happens at the Tick that follows, so control types are compared after it.
  Restore(2);
  Tick();
  ASSERT_EQ(ui->NControls(), static_cast<int>(before.size()));
  // Every slot must hold the same type as before, so the rebuild keeps attach order.
  for (int i = 0; i < ui->NControls(); ++i) EXPECT_EQ(typeid(*ui->GetControl(i)), *before[std::size_t(i)]) << i;
  ui->DrawFrame();
  WritePNG("ulvaren_editor_orange.png");
  // The bypass pill's dot; DEPTH's value arc halfway to its end, at -67.5 degrees.
  EXPECT_TRUE(Near(Probe(757.5f, 62.f), kOrange, 2));
  // The DEPTH knob's centre is (58, 424); the probe lies 26.6 units out, 22.5 degrees above
  // horizontal on the left, using cos and sin of 22.5 degrees.
  EXPECT_TRUE(Near(Probe(58.f - 26.6f * 0.92388f, 424.f - 26.6f * 0.38268f), kOrange, 2));
  // The rebuilt status line, made empty, was filled again by the tick that rebuilt it.
  auto* status = dynamic_cast<ITextControl*>(ui->GetControlWithTag(kCtrlTagStatus));
  ASSERT_NE(status, nullptr);
  // The status text must already be filled by the rebuilding tick, without waiting for another
  // one.
  EXPECT_STREQ(status->GetStr(), "Ulvaren 0.4.11 \xC2\xB7 0 samples latency");
}

TEST_F(UlvarenLayout, AHostsRestoreShowsItsPresetNameAtTheNextTick) {
  ASSERT_NE(OpenEditor(), nullptr);
  ui->EnableDrawLog(true);
  auto* bar = Find<PresetBarControl>();
  ASSERT_NE(bar, nullptr);
  ui->DrawFrame();
  Restore(5, "Restored");  // the same accent: nothing is rebuilt
  Tick();
  // Clearing the log keeps only the frame after the tick, so the name must come from the restore,
  // not from earlier drawing.
  ui->ClearDrawLog();
  ui->DrawFrame();
  bool shown = false;
  // The text must be drawn by the preset bar itself; the same text from another control does not
  // count.
  for (const DrawCall& c : ui->GetDrawLog()) shown |= c.control == bar && c.text == "Restored";
  EXPECT_TRUE(shown);
}

TEST_F(UlvarenLayout, ATrackColourChangingAtEveryTickRebuildsOncePerChangeNeverPerFrame) {
  ASSERT_NE(OpenEditor(), nullptr);  // "DAW color", the instance's first accent
  auto listener = vst3::Ref<ChannelContext::IInfoListener>::Query(static_cast<IComponent*>(plug));
  // 1 x 1 panels of the test's own: a rebuild removes them all.
  const IRECT markerRect{0, 0, 1, 1};
  auto markers = [&] {
    int n = 0;
    // Markers are found by their 1 x 1 rectangle at the origin.
    for (int i = 0; i < ui->NControls(); ++i) n += ui->GetControl(i)->GetRECT() == markerRect;
    return n;
  };
  struct Step {
    int64 argb;
    bool rebuilt;
  };
  // A repeated colour must not rebuild; each new colour rebuilds once.
  constexpr Step kSteps[] = {{0xFF3060C0, true}, {0xFF3060C0, false}, {0xFFC03060, true},
                             {0xFF30C060, true}, {0xFF30C060, false}};
  for (const Step& s : kSteps) {
    SCOPED_TRACE(testing::Message() << std::hex << s.argb);
    // A fresh marker is attached each step so a rebuild shows as every marker gone, count 0.
    ui->AttachControl(new IPanelControl(markerRect, IColor()));
    const int before = markers();
    AttributeList list;
    list.setInt(ChannelContext::kChannelColorKey, s.argb);
    ASSERT_EQ(listener->setChannelContextInfos(&list), kResultOk);
    // Three frames between ticks must not rebuild, however often the colour arrives.
    for (int frame = 0; frame < 3; ++frame) ui->DrawFrame();
    EXPECT_EQ(markers(), before);  // frames never lay out
    // Only the tick lays the editor out again, at most once per received colour.
    Tick();
    EXPECT_EQ(markers(), s.rebuilt ? 0 : before);
  }
}

TEST_F(UlvarenLayout, ARebuildWithAFieldADragOrTheMenuOpenLeavesNothingBehind) {
  const IRECT depthCaption{18, 482, 98, 496};
  // Keys fed to the field or the menu, both before the rebuild and again after it.
  const IKeyPress down{"", kVK_DOWN, {}}, enter{"", kVK_RETURN, {}}, digit{"4", kVK_NONE, {}};
  struct Case {
    const char* what;
    std::function<void()> open;
    std::function<void()> after;  // what would have completed the overlay
  };
  const Case kCases[] = {
      {"the DEPTH value's field",
       [&] {
         Click(depthCaption.MW(), depthCaption.MH());
         ASSERT_TRUE(ui->IsTextEntryOpen());
         ui->OnKeyDown(digit);
       },
       [&] {
         EXPECT_FALSE(ui->OnKeyDown(digit));
         EXPECT_FALSE(ui->OnKeyDown(enter));
       }},
      {"DEPTH mid-drag",
       [&] {
         ui->OnMouseDown(58, 424, IMouseMod(true));
         ui->OnMouseDrag(58, 404, 0, -20, IMouseMod(true));
         ASSERT_NE(ui->GetCapturedControl(), nullptr);
       },
       [&] {
         ui->OnMouseDrag(58, 384, 0, -20, IMouseMod(true));
         ui->OnMouseUp(58, 384, IMouseMod(true));
       }},
      {"the settings menu",
       [&] {
         Find<SettingsMenuControl>()->ShowSettingsMenu({840, 4, 868, 28});
         ASSERT_TRUE(ui->IsPopupMenuOpen());
         ui->OnKeyDown(down);
       },
       [&] {
         EXPECT_FALSE(ui->OnKeyDown(down));
         EXPECT_FALSE(ui->OnKeyDown(enter));
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Destroy();
    Make();
    ASSERT_NE(OpenEditor(), nullptr);
    // Cleared so the gesture check and the later count cover only this case's edits.
    handler.Clear();
    c.open();
    // Read after the overlay opened, since the drag may already have moved Depth; only input after
    // the rebuild must leave it.
    const double depth = Plain(kSmootherDepth);
    // A new accent index makes the next tick rebuild the editor while the overlay is still open.
    plug->SetAccentColorIndex(3);
    Tick();
    // After the rebuild no text field, popup or captured control may remain.
    EXPECT_FALSE(ui->IsTextEntryOpen());
    EXPECT_FALSE(ui->IsPopupMenuOpen());
    EXPECT_EQ(ui->GetCapturedControl(), nullptr);
    // The host's record must still pass GesturesAreWellFormed after the overlay or drag was cut
    // short by the rebuild.
    EXPECT_TRUE(GesturesAreWellFormed(handler.Calls()));
    const std::size_t seen = handler.Calls().size();
    // Keys or mouse moves that would have finished the overlay; they must find nothing to act on.
    c.after();
    Tick();
    ui->DrawFrame();
    // No begin, perform or end may reach the host from the late input.
    EXPECT_EQ(handler.Calls().size(), seen);  // nothing reached the host afterwards
    EXPECT_EQ(Plain(kSmootherDepth), depth);
    // The late Return or menu key must not have picked another accent either.
    EXPECT_EQ(plug->GetAccentColorIndex(), 3);
  }
}

}  // namespace
}  // namespace ulvaren_local
