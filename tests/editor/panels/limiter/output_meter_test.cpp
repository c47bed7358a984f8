// The output meter: the level from the bottom in the accent, the hold and its text as the level
// falls after a peak, the dashed ceiling line where the Limiter's ceiling lies, the ticks 6 pixels
// left of the bar, measured in pixels at three scales and checked in the draw log; no redraw
// without a change; peaks that are no numbers.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "src/editor/panels/limiter/output_meter_control.h"
#include "tests/editor/panels/limiter/limiter_panel_fixture.h"

namespace halvorsk::controls::limiter_panel::test {
namespace {

constexpr IColor kTrack{18, 250, 250, 250};
constexpr IColor kCeiling{255, 255, 157, 46};
constexpr IColor kTickInk{82, 250, 250, 250};

// The y of a level on the bar, from the layout's bar and the 30 dB range.
float LevelY(float db) { return 426.0f + 105.0f * -db / 30.0f; }

struct OutputEditor : PanelEditor {
  explicit OutputEditor(float scale) : PanelEditor(scale) {
    meter = new OutputMeterControl(kOutputBounds, kOutputBar, kAccent, kSmallDim, kSmallWhite, kFineFar,
                                   [this] { return ceilingDb; }, Clock());
    g.AttachControl(meter);
  }
  void UpdateAfter(double seconds, float peak) {
    Advance(seconds);
    meter->UpdateLevels(peak);
  }
  // Where the level's top edge lies (design pixels), down the bar's centre column and its
  // neighbours, from design row `below` (under the hold line) to the bar's bottom.
  std::vector<float> LevelTops(float below) {
    const float s = Scale();
    const IColor track = Over(kTrack, kBlack), level = Over(kAccent.WithAlpha(229), track);
    const int bottom = Device(531.0f, s), centre = Device(843.0f, s);
    std::vector<float> tops;
    for (int x : {centre - 1, centre, centre + 1})
      tops.push_back((static_cast<float>(bottom) - Coverage(x, DeviceInside(below, s), bottom, level, track)) / s);
    return tops;
  }
  // Where the ceiling line's centre lies (design pixels) in a column left of the bar, inside the
  // first dash (832 to 834), where only the line draws.
  float CeilingY() {
    const float s = Scale();
    return LineCentre(Device(833.0f, s), Device(420.0f, s), Device(540.0f, s), kCeiling, kBlack) / s;
  }
  std::string ValueText() const { return Texts(meter).back(); }

  OutputMeterControl* meter = nullptr;
  float ceilingDb = -0.3f;
};

TEST(OutputMeter, FullScalePeakFillsTheBarInTheAccentAndHalfReadsMinus6) {
  for (float scale : kScales) {
    OutputEditor e(scale);
    e.UpdateAfter(0.02, 1.0f);
    ASSERT_TRUE(e.Frame());
    const auto fills = e.Calls(EDrawOp::FillRect, e.meter);
    ASSERT_EQ(fills.size(), 3u);  // track, level, hold line
    EXPECT_EQ(fills[1].rect, kOutputBar);
    EXPECT_EQ(fills[1].color, kAccent.WithAlpha(229));
    EXPECT_EQ(fills[2].rect, (IRECT{836, 425.5f, 850, 426.5f}));
    EXPECT_EQ(fills[2].color, (IColor{255, 250, 250, 250}));
    for (float top : e.LevelTops(428.0f)) EXPECT_NEAR(top, 428.0f, 0.3f / scale) << scale;  // all the way up
    EXPECT_EQ(e.Texts(e.meter), (std::vector<std::string>{"0", kMinus + "12", kMinus + "24", "OUT", "0.0"})) << scale;
    EXPECT_EQ(e.g.GetMouseControl(843, 480), nullptr);  // a meter takes no clicks
  }
  OutputEditor e(1.0f);
  e.UpdateAfter(0.02, 0.5f);
  ASSERT_TRUE(e.Frame());
  EXPECT_EQ(e.ValueText(), kMinus + "6.0");
  EXPECT_NEAR(e.Calls(EDrawOp::FillRect, e.meter)[1].rect.T, LevelY(-6.0206f), 1e-3f);
}

TEST(OutputMeter, SilenceAfterAPeakFallsAt20DbASecondWhileTheTextHolds) {
  struct Step {
    double at;  // seconds after the 0 dB peak, silence since
    float levelDb;
    const char* value;
  };
  const std::string minus31 = kMinus + "31.0", minus40 = kMinus + "40.0", minus59 = kMinus + "59.0";
  const Step kSteps[] = {{0.75, -15.0f, "0.0"},          {1.45, -29.0f, "0.0"},          {1.55, -31.0f, minus31.c_str()},
                         {2.0, -40.0f, minus40.c_str()}, {2.95, -59.0f, minus59.c_str()}, {3.0, -60.0f, "-inf"}};
  for (float scale : kScales) {
    OutputEditor e(scale);
    e.UpdateAfter(0.02, 1.0f);
    double now = 0.0;
    for (const Step& step : kSteps) {
      e.UpdateAfter(step.at - now, 0.0f);
      now = step.at;
      ASSERT_TRUE(e.Frame()) << scale << " at " << step.at;
      EXPECT_EQ(e.ValueText(), step.value) << scale << " at " << step.at;
      // Below the range neither the level nor the hold line is drawn.
      EXPECT_EQ(e.Calls(EDrawOp::FillRect, e.meter).size(), std::size_t{step.levelDb > -30.0f ? 3u : 1u});
      if (step.levelDb > -30.0f) {
        for (float top : e.LevelTops(430.0f)) EXPECT_NEAR(top, LevelY(step.levelDb), 0.3f / scale) << scale << " at " << step.at;
      }
    }
  }
}

TEST(OutputMeter, CeilingLineSitsAtTheCeilingClampedIntoTheBar) {
  struct Case {
    float ceilingDb, y;
  };
  // −0.3 dB lies 1 % of the bar's height below its top.
  const Case kCases[] = {{-0.3f, 426.0f + 1.05f}, {-12.0f, 468.0f}, {-30.0f, 531.0f}, {-45.0f, 531.0f}, {3.0f, 426.0f}};
  for (float scale : kScales) {
    for (const Case& c : kCases) {
      OutputEditor e(scale);
      e.ceilingDb = c.ceilingDb;
      ASSERT_TRUE(e.Frame());
      // Within 0.15 device pixels: the rasteriser's coverage of a thin line is sampled.
      EXPECT_NEAR(e.CeilingY(), c.y, 0.15f / e.Scale()) << scale << " ceiling " << c.ceilingDb;
      const auto dashes = e.Calls(EDrawOp::DrawLine, e.meter);
      ASSERT_EQ(dashes.size(), 6u);  // 832 to 854 in steps of 4
      for (std::size_t i = 0; i < dashes.size(); ++i) {
        const float x = 832.0f + 4.0f * static_cast<float>(i);
        EXPECT_EQ(dashes[i].args, (std::vector<float>{x, dashes[0].args[1], x + 2.0f, dashes[0].args[1]}));
        EXPECT_EQ(dashes[i].color, kCeiling);
        EXPECT_EQ(dashes[i].thickness, 1.0f);
      }
      EXPECT_NEAR(dashes[0].args[1], c.y, 1e-3f);
    }
  }
}

TEST(OutputMeter, AtScale2ADashIs4DevicePixelsOnAnd4Off) {
  OutputEditor e(2.0f);
  ASSERT_TRUE(e.Frame());
  // Row 854 lies wholly inside the line at 427.05 (853.1 to 855.1); from 832 to 856 design pixels.
  EXPECT_EQ(e.Runs(854, 1664, 1712, kCeiling, kBlack), std::vector<int>(12, 4));
}

TEST(OutputMeter, TicksEndSixPixelsLeftOfTheBar) {
  struct Tick {
    const char* text;
    float y;
  };
  const std::string minus12 = kMinus + "12", minus24 = kMinus + "24";
  const Tick kTicks[] = {{"0", 426.0f}, {minus12.c_str(), 468.0f}, {minus24.c_str(), 510.0f}};
  for (float scale : kScales) {
    OutputEditor e(scale);
    ASSERT_TRUE(e.Frame());
    const auto texts = e.Calls(EDrawOp::DrawText, e.meter);
    ASSERT_EQ(texts.size(), 5u);
    const float s = e.Scale();
    for (std::size_t i = 0; i < 3; ++i) {
      const Tick& t = kTicks[i];
      EXPECT_EQ(texts[i].text, t.text);
      EXPECT_EQ(texts[i].rect, (IRECT{806, t.y - 6, 830, t.y + 6}));
      EXPECT_EQ(texts[i].style, kFineFar);
      // The rightmost inked column of the tick's rows, left of the ceiling line's first dash.
      int right = -1;
      for (int y = Device(t.y - 6, s); y < Device(t.y + 6, s); ++y)
        for (int x = Device(806, s); x < Device(832, s); ++x)
          if (PanelEditor::Share(e.Pixel(x, y), Over(kTickInk, kBlack), kBlack) > 0.1f) right = std::max(right, x);
      const float inkEnd = static_cast<float>(right + 1) / s;
      EXPECT_LE(inkEnd, 830.0f + 1.0f / s) << t.text << " at " << scale;
      EXPECT_GE(inkEnd, 828.0f) << t.text << " at " << scale;
    }
  }
}

TEST(OutputMeter, AnUnchangedLevelAndCeilingAskForNoFrame) {
  OutputEditor e(1.0f);
  e.UpdateAfter(0.02, 0.5f);
  ASSERT_TRUE(e.Frame());
  const float withinHundredth = 0.5f * std::pow(10.0f, 0.009f / 20.0f);
  for (float peak : {0.5f, withinHundredth, 0.5f}) {
    e.UpdateAfter(0.0002, peak);
    EXPECT_FALSE(e.meter->IsDirty()) << peak;
    EXPECT_FALSE(e.Frame()) << peak;
    EXPECT_TRUE(e.g.GetDrawLog().empty()) << peak;
  }
  e.ceilingDb = -1.0f;  // the ceiling moved, the level did not
  e.UpdateAfter(0.0002, 0.5f);
  EXPECT_TRUE(e.Frame());
  e.UpdateAfter(0.0002, 0.5f);
  EXPECT_FALSE(e.Frame());

  // Silence at the floor costs nothing either.
  OutputEditor silent(1.0f);
  silent.UpdateAfter(0.02, 0.0f);  // the first update takes the ceiling
  ASSERT_TRUE(silent.Frame());
  for (int i = 0; i < 3; ++i) {
    silent.UpdateAfter(0.02, 0.0f);
    EXPECT_FALSE(silent.Frame()) << i;
  }
}

TEST(OutputMeter, PeaksThatAreNoLevelsShowTheFloorOrTheClampedTop) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    float peak;
    bool full;  // else the floor
    const char* value;
  };
  const Case kCases[] = {{kNaN, false, "-inf"}, {0.0f, false, "-inf"}, {-1.0f, false, "-inf"},
                         {kInf, false, "-inf"}, {1e-7f, false, "-inf"}, {1e30f, true, "600.0"}};
  for (const Case& c : kCases) {
    OutputEditor e(1.0f);
    e.UpdateAfter(0.02, c.peak);
    ASSERT_TRUE(e.Frame());
    const MeterBallistics& m = e.meter->Meter();
    EXPECT_TRUE(std::isfinite(m.value) && std::isfinite(m.hold) && std::isfinite(m.holdTimer)) << c.peak;
    if (!c.full) {
      EXPECT_EQ(m.value, -60.0f) << c.peak;
    }
    const auto fills = e.Calls(EDrawOp::FillRect, e.meter);
    ASSERT_EQ(fills.size(), c.full ? 3u : 1u) << c.peak;
    if (c.full) {
      EXPECT_EQ(fills[1].rect, kOutputBar) << c.peak;
    }
    EXPECT_EQ(e.ValueText(), c.value) << c.peak;
  }
}

}  // namespace
}  // namespace halvorsk::controls::limiter_panel::test
