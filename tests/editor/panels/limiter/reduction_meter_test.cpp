// The gain-reduction meter: where its fill and hold marker sit for a held reduction, measured in
// pixels at three scales and checked in the draw log; its texts; how the fill falls and the marker
// waits after a peak; reductions that are no levels; no redraw without a change.

#include <gtest/gtest.h>

#include <limits>

#include "src/editor/panels/limiter/reduction_meter_control.h"
#include "tests/editor/panels/limiter/limiter_panel_fixture.h"

namespace halvorsk::controls::limiter_panel::test {
namespace {

constexpr IColor kTrack{18, 250, 250, 250};
constexpr IColor kFill{209, 250, 250, 250};
constexpr IColor kWhite{255, 250, 250, 250};

// The y of a reduction on the bar, from the layout's bar and the 12 dB full scale.
float ReductionY(float db) { return 426.0f + 105.0f * db / 12.0f; }

struct ReductionEditor : PanelEditor {
  explicit ReductionEditor(float scale) : PanelEditor(scale) {
    meter = new ReductionMeterControl(kReductionBounds, kReductionBar, kSmallDim, kSmallWhite, Clock());
    g.AttachControl(meter);
  }
  // What the idle tick does with the largest reduction since the previous one.
  void Feed(float db) { meter->UpdateReduction(db); }
  void FeedAfter(double seconds, float db) {
    Advance(seconds);
    Feed(db);
  }
  // Where the marker's centre lies in design pixels, seen in a column just left of the bar that
  // only the marker reaches.
  float MarkerY() {
    const float s = Scale();
    return LineCentre(Device(789.0f, s), Device(424.0f, s), Device(535.0f, s), kWhite, kBlack) / s;
  }
  // How far the fill reaches down the bar's centre column and its neighbours (design pixels, from
  // the bar's top), looked at down to design row `above`, where the marker is not yet.
  std::vector<float> FillDepths(float above) {
    const float s = Scale();
    const IColor track = Over(kTrack, kBlack), fill = Over(kFill, track);
    const int top = DeviceInside(426.0f, s), centre = Device(796.0f, s);
    std::vector<float> depths;
    for (int x : {centre - 1, centre, centre + 1}) {
      // Counted from the first whole row inside the bar; no fill at all reaches nowhere.
      const float rows = Coverage(x, top, Device(above, s), fill, track);
      depths.push_back(rows > 0.0f ? (static_cast<float>(top) + rows) / s - 426.0f : 0.0f);
    }
    return depths;
  }

  ReductionMeterControl* meter = nullptr;
};

TEST(ReductionMeter, HeldReductionFillsFromTheTopWithItsMarkerAndText) {
  struct Case {
    float db;
    bool filled, marked;
    const char* value;
  };
  const Case kCases[] = {
      {0.0f, false, false, "0.0"},   {0.02f, true, false, "0.0"},  // the marker waits for 0.002 of full scale
      {0.04f, true, true, "0.0"},    {0.06f, true, true, "\xE2\x88\x92" "0.1"},
      {3.0f, true, true, "\xE2\x88\x92" "3.0"}, {14.0f, true, true, "\xE2\x88\x92" "14.0"},  // past full scale: clamped
  };
  for (const Case& c : kCases) {
    ReductionEditor e(1.0f);
    e.FeedAfter(0.02, c.db);
    e.FeedAfter(0.02, c.db);
    ASSERT_TRUE(e.Frame());
    const float y = ReductionY(std::min(c.db, 12.0f));
    std::vector<IRECT> rects{kReductionBar};
    if (c.filled) rects.push_back({790, 426, 802, y});
    if (c.marked) rects.push_back({788, y - 1, 804, y + 1});
    std::vector<IRECT> drawn;
    for (const DrawCall& call : e.Calls(EDrawOp::FillRect, e.meter)) drawn.push_back(call.rect);
    ASSERT_EQ(drawn.size(), rects.size()) << c.db;
    for (std::size_t i = 0; i < rects.size(); ++i) {
      EXPECT_NEAR(drawn[i].T, rects[i].T, 1e-3f) << c.db << " rect " << i;
      EXPECT_NEAR(drawn[i].B, rects[i].B, 1e-3f) << c.db << " rect " << i;
      EXPECT_EQ(drawn[i].L, rects[i].L) << c.db << " rect " << i;
      EXPECT_EQ(drawn[i].R, rects[i].R) << c.db << " rect " << i;
    }
    EXPECT_EQ(e.Texts(e.meter), (std::vector<std::string>{"GR", c.value})) << c.db;
  }
}

TEST(ReductionMeter, ThreeDecibelsHeldInPixelsAtEveryScale) {
  for (float scale : kScales) {
    ReductionEditor e(scale);
    e.FeedAfter(0.02, 3.0f);
    e.FeedAfter(0.02, 3.0f);
    ASSERT_TRUE(e.Frame());
    EXPECT_NEAR(e.MarkerY(), 426.0f + 105.0f / 4.0f, 0.1f) << scale;
    const float s = e.Scale();
    const IColor track = Over(kTrack, kBlack);
    EXPECT_TRUE(iplug::igraphics::test::Near(e.Pixel(Device(796, s), Device(440, s)), Over(kFill, track))) << scale;
    EXPECT_TRUE(iplug::igraphics::test::Near(e.Pixel(Device(796, s), Device(500, s)), track)) << scale;
    EXPECT_EQ(e.Texts(e.meter).back(), kMinus + "3.0");
    // A meter shows; it takes no clicks.
    EXPECT_EQ(e.g.GetMouseControl(796, 480), nullptr);
  }
}

TEST(ReductionMeter, AfterAPeakTheFillFallsAt30DbASecondAndTheMarkerWaits) {
  struct Step {
    double at;  // seconds after the 6 dB peak, with no reduction since
    bool redraw;
    float fillDb;
    bool marked;
    const char* value;
  };
  const std::string six = kMinus + "6.0";
  const Step kSteps[] = {{0.1, true, 3.0f, true, six.c_str()},   {0.2, true, 0.0f, true, six.c_str()},
                         {1.0, false, 0.0f, true, six.c_str()},  {1.45, false, 0.0f, true, six.c_str()},
                         {1.55, true, 0.0f, false, "0.0"}};
  for (float scale : kScales) {
    ReductionEditor e(scale);
    e.FeedAfter(0.02, 6.0f);
    double now = 0.0;
    for (const Step& step : kSteps) {
      e.FeedAfter(step.at - now, 0.0f);
      now = step.at;
      EXPECT_EQ(e.meter->IsDirty(), step.redraw) << scale << " at " << step.at;
      e.meter->SetDirty(false);  // drawn either way, to be measured
      ASSERT_TRUE(e.Frame()) << scale << " at " << step.at;
      for (float depth : e.FillDepths(ReductionY(6.0f) - 4.0f))
        EXPECT_NEAR(depth, ReductionY(step.fillDb) - 426.0f, 0.3f / scale) << scale << " at " << step.at;
      EXPECT_EQ(e.Calls(EDrawOp::FillRect, e.meter).size(), std::size_t{step.fillDb > 0.0f ? 3u : step.marked ? 2u : 1u});
      if (step.marked) {
        EXPECT_NEAR(e.MarkerY(), ReductionY(6.0f), 0.1f) << scale << " at " << step.at;
      } else {
        EXPECT_LT(e.MarkerY(), 0.0f) << scale << " at " << step.at;  // nothing white left of the bar
      }
      EXPECT_EQ(e.Texts(e.meter).back(), step.value) << scale << " at " << step.at;
    }
  }
}

TEST(ReductionMeter, ReductionsThatAreNoneOrNoLevelsShowTheFloor) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  for (float db : {-3.0f, -kInf, kInf, kNaN}) {
    ReductionEditor e(1.0f);
    e.FeedAfter(0.02, db);
    ASSERT_TRUE(e.Frame()) << db;
    EXPECT_EQ(e.meter->Meter().value, 0.0f) << db;
    EXPECT_EQ(e.meter->Meter().hold, 0.0f) << db;
    EXPECT_EQ(e.Calls(EDrawOp::FillRect, e.meter).size(), 1u) << db;  // the empty bar alone
    EXPECT_EQ(e.Texts(e.meter).back(), "0.0") << db;
  }
}

TEST(ReductionMeter, AnUpdateWithin001DbAsksForNoFrame) {
  ReductionEditor e(1.0f);
  e.FeedAfter(0.02, 4.0f);
  ASSERT_TRUE(e.Frame());
  for (float db : {4.0f, 4.005f, 4.009f}) {
    e.FeedAfter(0.0001, db);
    EXPECT_FALSE(e.meter->IsDirty()) << db;
    EXPECT_FALSE(e.Frame()) << db;
    EXPECT_TRUE(e.g.GetDrawLog().empty()) << db;
  }
  e.FeedAfter(0.02, 4.03f);
  EXPECT_TRUE(e.Frame());
}

}  // namespace
}  // namespace halvorsk::controls::limiter_panel::test
