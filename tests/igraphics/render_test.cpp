// Headless renders of a scripted scene at three scales: PNGs under the build folder, pixel probes
// at design points, text really drawn, and text measurement.

#include <gtest/gtest.h>

#include <string>

#include "framework/igraphics/ivknob_control.h"
#include "framework/igraphics/resources.h"
#include "framework/igraphics/stock_controls.h"
#include "tests/igraphics/graphics_fixture.h"

namespace iplug::igraphics::test {
namespace {

// Colours the probes expect. The scene draws kBack, kPanel, kDisc and kArc; kLogoRed and kLogoBlue
// must match the two rect fills in kTestSvg.
constexpr IColor kBack{255, 10, 10, 10};
constexpr IColor kPanel{255, 40, 120, 200};
constexpr IColor kArc{255, 255, 200, 0};
constexpr IColor kDisc{255, 19, 19, 19};
constexpr IColor kLogoRed{255, 220, 30, 30};
constexpr IColor kLogoBlue{255, 30, 60, 220};

// Our own small test artwork: 200 x 40 units, a red left half and a blue right half.
constexpr char kTestSvg[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='40' viewBox='0 0 200 40'>"
    "<rect x='0' y='0' width='100' height='40' fill='#dc1e1e'/>"
    "<rect x='100' y='0' width='100' height='40' fill='#1e3cdc'/></svg>";

// Registers the SVG text under the name LoadSVG looks up. Subtracting 1 from sizeof leaves the
// string's closing null out of the resource bytes.
void RegisterTestSvg() {
  RegisterResource("test-logo.svg", {reinterpret_cast<const unsigned char*>(kTestSvg), sizeof kTestSvg - 1});
}

// A control that draws nothing. Scene uses it only as the owner of the popup menu and the text
// entry.
class NoClickControl : public IControl {
 public:
  using IControl::IControl;
  void Draw(IGraphics&) override {}
};

// The scene: background, a panel, texts in both fonts, three knobs, the SVG, an open popup menu
// and an open text entry.
struct Scene {
  // Builds the scene on a 440 x 320 design canvas at the given scale. It draws one frame at the
  // end, so the image holds every control and both overlays before any probe runs.
  explicit Scene(float scale) : editor(scale, 440, 320) {
    RegisterTestSvg();
    IGraphics& g = editor.g;
    // EXPECT rather than ASSERT: a font that fails to load is reported, but the scene is still
    // built and drawn.
    EXPECT_TRUE(g.LoadFont("Roboto-Regular", kRobotoRegularFile));
    EXPECT_TRUE(g.LoadFont("RobotoCondensed-Bold", kRobotoCondensedBoldFile));
    g.AttachPanelBackground(kBack);
    g.AttachControl(new IPanelControl({20, 20, 300, 200}, kPanel));
    const IText white(11.f, COLOR_WHITE, "Roboto-Regular", EAlign::Near, EVAlign::Middle);
    title = static_cast<ITextControl*>(g.AttachControl(new ITextControl(
        {30, 30, 290, 60}, "ULVAREN", white.WithFont("RobotoCondensed-Bold").WithSize(25.f))));
    g.AttachControl(new ITextControl({30, 70, 290, 90}, "Smoother 800 Hz", white.WithSize(19.f)));
    g.AttachControl(new ITextControl({30, 100, 290, 114}, "held by TRUE PEAK", white));
    // The style drops label, value, frame and shadows and fills the whole rect with the widget.
    // Only the kDisc disc and the kArc value arc are drawn, which the knob probes depend on.
    const IVStyle style = DEFAULT_STYLE.WithShowLabel(false).WithShowValue(false).WithDrawFrame(false)
                              .WithDrawShadows(false).WithColor(kFG, kDisc).WithColor(kX1, kArc)
                              .WithWidgetFrac(1.f);
    for (int i = 0; i < 3; ++i) {
      // Knob i is a 60-unit square stepped down by 70: knob 0 spans y 20-80, knob 1 spans 90-150
      // and knob 2 spans 160-220. Their values are 0, 0.5 and 1.
      auto* knob = new IVKnobControl({320.f, 20.f + 70.f * i, 380.f, 80.f + 70.f * i}, i, "", style);
      knob->SetValue(0.5 * i);
      g.AttachControl(knob);
    }
    g.AttachControl(new ISVGControl({30, 140, 130, 160}, g.LoadSVG("test-logo.svg")));
    // The zero rect plus Hide keep the owner from drawing or being hit; it exists only so the
    // overlays have an owner.
    owner = static_cast<NoClickControl*>(g.AttachControl(new NoClickControl({0, 0, 0, 0})));
    owner->Hide(true);
    menu.AddItem("Green", -1, IPopupMenu::Item::kChecked);
    menu.AddSeparator();
    menu.AddItem("Window 1x");
    // The menu opens from a bar at y 220-240. The probe at (150, 250) expects menu rows there, not
    // the background.
    g.CreatePopupMenu(*owner, menu, {40, 220, 160, 240});
    g.CreateTextEntry(*owner, white.WithTEColors(IColor(255, 30, 30, 30), COLOR_WHITE), {200, 250, 300, 270},
                      "2.50 kHz");
    g.DrawFrame();
  }

  HeadlessEditor editor;
  ITextControl* title = nullptr;
  NoClickControl* owner = nullptr;
  IPopupMenu menu;
};

// Probe points are in design units, so one table serves all three scales. For example, the
// knob-at-1 probe at y 161 sits just inside knob 2's top edge at 160.
TEST(Render, SceneProbesGiveTheSameColoursAtEveryScale) {
  struct Probe {
    const char* what;
    float x, y;
    IColor expected;
  };
  const Probe kProbes[] = {
      {"background", 5, 5, kBack},
      {"background right of the panel", 310, 250, kBack},
      {"panel", 250, 180, kPanel},
      {"svg left half", 55, 150, kLogoRed},
      {"svg right half", 105, 150, kLogoBlue},
      {"knob at 0: disc centre", 350, 50, kDisc},
      {"knob at 1: arc at the top", 350, 161, kArc},  // track centre: top edge + half the track size
      {"knob at 0.5: arc on the left", 321, 120, kArc},
      {"knob at 0.5: no arc on the right", 379, 120, kBack},
      {"knob at 0: no arc at the top", 350, 21, kBack},
  };
  for (float scale : {0.75f, 1.f, 2.f}) {
    Scene scene(scale);
    const std::string name = "scene@" + std::to_string(int(scale * 100)) + ".png";
    ASSERT_TRUE(scene.editor.Image().WritePNG(RenderPath(name).string()));
    // The pixel width follows the scale: 440 x 0.75 = 330 pixels, and 440 x 2 = 880 pixels.
    EXPECT_EQ(scene.editor.Image().PixelWidth(), int(std::lround(440 * scale)));
    for (const auto& p : kProbes)
      EXPECT_TRUE(Near(scene.editor.Probe(p.x, p.y), p.expected, 8)) << p.what << " at scale " << scale;

    // The overlays sit over the controls: menu rows and the entry's background.
    const IColor menuPixel = scene.editor.Probe(150, 250);
    EXPECT_FALSE(Near(menuPixel, kBack, 8)) << "menu at scale " << scale;
    // The point (295, 268) lies inside the entry's rect (200-300, 250-270), where its background
    // colour is expected.
    EXPECT_TRUE(Near(scene.editor.Probe(295, 268), IColor(255, 30, 30, 30), 8)) << "entry at scale " << scale;
  }
}

// Pixels unlike the background inside r.
int InkInside(HeadlessEditor& e, const IRECT& r, const IColor& background) {
  // Converts design units to pixels by the total scale and truncates. At scale 0.75, for example,
  // r.T = 10 starts at pixel row 7.
  const float s = e.g.GetTotalScale();
  int ink = 0;
  for (int y = int(r.T * s); y < int(r.B * s); ++y)
    for (int x = int(r.L * s); x < int(r.R * s); ++x)
      if (!Near(e.Image().GetPixel(x, y), background, 10)) ++ink;
  return ink;
}

TEST(Render, TextIsDrawnInsideItsLineBoxAndNowhereElse) {
  for (float scale : {0.75f, 1.f, 2.f}) {
    HeadlessEditor e(scale, 300, 100);
    e.g.LoadFont("Roboto-Regular", kRobotoRegularFile);
    e.g.AttachPanelBackground(kBack);
    const IText style(20.f, COLOR_WHITE, "Roboto-Regular", EAlign::Center, EVAlign::Middle);
    e.g.AttachControl(new ITextControl({0, 0, 300, 100}, "Mastering", style));
    e.g.DrawFrame();
    IRECT box{0, 0, 300, 100};
    // MeasureText returns the width and also rewrites box to the text's line box, centred in the
    // rect it was given.
    const float width = e.g.MeasureText(style, "Mastering", box);
    EXPECT_NEAR(box.MW(), 150.f, 0.01f);
    EXPECT_NEAR(box.H(), 20.f, 0.01f);  // the size is the line height
    EXPECT_GT(width, 40.f);
    // At least 5% of the box must be ink, measured in pixels. For a width of 90 at scale 2, that
    // is 20 x 90 x 4 x 0.05 = 360 pixels.
    EXPECT_GT(InkInside(e, box, kBack), int(20 * width * scale * scale * 0.05f)) << scale;
    // Nothing 3 or more pixels outside the line box.
    const IRECT far = box.GetPadded(3.f);
    EXPECT_EQ(InkInside(e, {0, 0, 300, far.T}, kBack), 0) << scale;
    EXPECT_EQ(InkInside(e, {0, far.B, 300, 100}, kBack), 0) << scale;
    EXPECT_EQ(InkInside(e, {0, 0, far.L, 100}, kBack), 0) << scale;
    EXPECT_EQ(InkInside(e, {far.R, 0, 300, 100}, kBack), 0) << scale;
  }
}

TEST(Render, MeasureTextIsStableAndGrowsWithTheString) {
  HeadlessEditor a(1.f), b(2.f);
  for (IGraphics* g : {&a.g, &b.g}) {
    g->LoadFont("Roboto-Regular", kRobotoRegularFile);
    g->LoadFont("RobotoCondensed-Bold", kRobotoCondensedBoldFile);
  }
  const IText regular(12.f, COLOR_WHITE, "Roboto-Regular");
  // Each call gets a fresh 100 x 20 rect, because MeasureText rewrites the rect it is passed.
  auto width = [](IGraphics& g, const IText& t, const char* s) {
    IRECT r{0, 0, 100, 20};
    return g.MeasureText(t, s, r);
  };
  const char* kGrowing[] = {"", "N", "NO", "NODE", "NODE 4", "NODE 4 2.50 kHz"};
  // Starting below zero lets the empty string's width pass the growth check.
  float previous = -1.f;
  for (const char* s : kGrowing) {
    const float w = width(a.g, regular, s);
    EXPECT_EQ(w, width(a.g, regular, s)) << s;          // the same every time
    // Widths agree across scales, so measurement is in design units, not pixels.
    EXPECT_NEAR(w, width(b.g, regular, s), 1e-3f) << s;  // and at every scale
    EXPECT_GT(w, previous) << s;
    previous = w;
  }
  // Width scales with size: doubling 12 to 24 doubles the width.
  EXPECT_NEAR(width(a.g, regular.WithSize(24.f), "NODE 4"), 2.f * width(a.g, regular, "NODE 4"), 0.01f);
  EXPECT_NE(width(a.g, regular.WithFont("RobotoCondensed-Bold"), "NODE 4"), width(a.g, regular, "NODE 4"));
  // Invalid UTF-8 measures (as replacement characters) instead of breaking the context.
  EXPECT_GT(width(a.g, regular, "\xFF\xFE"), 0.f);
  // Measuring after the invalid bytes still works.
  EXPECT_GT(width(a.g, regular, "NODE"), 0.f);
}

TEST(Render, FontsAndSvgsLoadOnlyFromKnownResources) {
  RegisterTestSvg();
  // Bytes that are neither a font nor an SVG, registered under an SVG name; both loaders must
  // reject them.
  static const unsigned char kNotSvg[] = "this is no svg";
  RegisterResource("broken.svg", {kNotSvg, sizeof kNotSvg - 1});
  HeadlessEditor e;
  EXPECT_TRUE(e.g.LoadFont("Roboto-Regular", kRobotoRegularFile));
  EXPECT_FALSE(e.g.LoadFont("Missing", "NoSuchFont.ttf"));
  EXPECT_FALSE(e.g.LoadFont("NotAFont", "broken.svg"));
  // With px units at 72 dpi, the size comes out as the document's 200 x 40 units.
  const ISVG logo = e.g.LoadSVG("test-logo.svg", "px", 72.f);
  ASSERT_TRUE(logo.IsValid());
  EXPECT_FLOAT_EQ(logo.W(), 200.f);
  EXPECT_FLOAT_EQ(logo.H(), 40.f);
  EXPECT_FALSE(e.g.LoadSVG("missing.svg").IsValid());
  EXPECT_FALSE(e.g.LoadSVG("broken.svg").IsValid());
  // A failed load reports zero width.
  EXPECT_EQ(e.g.LoadSVG("broken.svg").W(), 0.f);
}

}  // namespace
}  // namespace iplug::igraphics::test
