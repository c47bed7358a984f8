// The Smoother display's curves from the drawing log: the held analyser curve and its fall in
// time, the attenuation area and outline, the DELTA view, the threshold curve of the nodes, and
// readings that no hand-off would give.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/editor/panels/smoother/smoother_display_fixture.h"

namespace smoother_panel::test {
namespace {

const IColor kSpectrumFill{23, 250, 250, 250};
const IColor kDeltaFill{51, 250, 250, 250};
const IColor kSpectrumLine{97, 250, 250, 250};
const IColor kReductionFill{72, 250, 250, 250};
const IColor kReductionLine{209, 250, 250, 250};

// The one area (closed: the two edge points and the 206 display points) and the one outline drawn
// in these colours.
void TakeAreaAndOutline(const std::vector<DrawCall>& calls, const IColor& fill, const IColor& line, LoggedPath& area,
                        LoggedPath& outline) {
  const std::vector<LoggedPath> areas = PathsIn(calls, fill);
  const std::vector<LoggedPath> outlines = PathsIn(calls, line);
  ASSERT_EQ(areas.size(), 1u);
  ASSERT_EQ(outlines.size(), 1u);
  ASSERT_EQ(areas[0].points.size(), 208u);
  EXPECT_TRUE(areas[0].closed);
  EXPECT_EQ(areas[0].end, EDrawOp::PathFill);
  EXPECT_EQ(outlines[0].end, EDrawOp::PathStroke);
  EXPECT_FALSE(outlines[0].closed);
  area = areas[0];
  outline = outlines[0];
}

TEST(SmootherDisplayPeakHold, RisesAtOnceAndFalls36DbASecondWhateverTheFrameRate) {
  struct Case {
    double framesPerSecond;
    int meetsAtFrame;  // after the 10 dB drop
  };
  const Case kCases[] = {{60.0, 17}, {30.0, 9}, {120.0, 34}};
  for (const Case& c : kCases) {
    DisplayFixture f;
    f.reading = ConstantReading(6.0f);
    for (int frame = 0; frame < 3; ++frame, f.now += 1.0 / c.framesPerSecond) {
      f.Frame();
      for (float level : f.display->GetHeldSpectrum()) ASSERT_EQ(level, 6.0f);
    }
    f.reading = ConstantReading(-4.0f);
    for (int frame = 1; frame <= c.meetsAtFrame; ++frame) {
      f.Frame();
      f.now += 1.0 / c.framesPerSecond;
      const float held = f.display->GetHeldSpectrum()[100];
      if (frame < c.meetsAtFrame) {
        EXPECT_NEAR(held, 6.0 - 36.0 * frame / c.framesPerSecond, 1e-4) << c.framesPerSecond << " fps, frame " << frame;
      } else {
        EXPECT_EQ(held, -4.0f) << c.framesPerSecond << " fps";
      }
    }
    // The outline follows the held levels.
    const std::vector<LoggedPath> outline = PathsIn(f.Frame(), kSpectrumLine);
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_NEAR(outline[0].points[100].y, ExpectedY(-4.0), 1e-3);
  }
}

TEST(SmootherDisplayPeakHold, StallsFallAtMostAQuarterSecondAndInvalidReadingsDropToTheFloor) {
  DisplayFixture f;
  f.reading = ConstantReading(10.0f);
  f.Frame();
  f.reading = ConstantReading(-20.0f);
  f.now += 5.0;  // the editor stalled (a modal loop elsewhere): a quarter second of fall at most
  f.Frame();
  EXPECT_NEAR(f.display->GetHeldSpectrum()[0], 10.0 - 9.0, 1e-4);
  f.now -= 1.0;  // a clock that runs back moves nothing
  f.Frame();
  EXPECT_NEAR(f.display->GetHeldSpectrum()[0], 1.0, 1e-4);

  f.reading.valid = false;
  f.now += 1.0 / 60;
  const std::vector<DrawCall> calls = f.Frame();
  for (float level : f.display->GetHeldSpectrum()) ASSERT_EQ(level, -30.0f);
  EXPECT_TRUE(PathsIn(calls, kSpectrumFill).empty());
  EXPECT_TRUE(PathsIn(calls, kSpectrumLine).empty());
}

TEST(SmootherDisplaySpectrum, AreaFromTheBottomThroughTheHeldPointsAndItsOutline) {
  DisplayFixture f;
  f.reading = ConstantReading(0.0f);
  f.reading.spectrum[50] = 15.0f;
  LoggedPath area, outline;
  ASSERT_NO_FATAL_FAILURE(TakeAreaAndOutline(f.Frame(), kSpectrumFill, kSpectrumLine, area, outline));
  EXPECT_TRUE(area.points.front().move);
  EXPECT_EQ(area.points.front().x, 28.0f);
  EXPECT_EQ(area.points.front().y, 360.0f);
  EXPECT_EQ(area.points.back().x, 852.0f);
  EXPECT_EQ(area.points.back().y, 360.0f);
  ASSERT_EQ(outline.points.size(), 206u);
  EXPECT_FLOAT_EQ(outline.thickness, 1.0f);
  for (int i = 0; i < 206; ++i) {
    const float y = i == 50 ? 144.0f : kZeroDbY;
    EXPECT_NEAR(area.points[static_cast<std::size_t>(i) + 1].x, PointX(i), 2e-4f) << i;
    EXPECT_NEAR(area.points[static_cast<std::size_t>(i) + 1].y, y, 1e-4f) << i;
    EXPECT_NEAR(outline.points[static_cast<std::size_t>(i)].y, y, 1e-4f) << i;
  }
}

TEST(SmootherDisplayReduction, DrawnOnlyFromAVisibleCutAndOutlinedAroundIt) {
  struct Case {
    float maxAttenuation;
    bool drawn;
  };
  const Case kCases[] = {{0.04f, false}, {0.05f, true}, {6.0f, true}};
  for (const Case& c : kCases) {
    DisplayFixture f;
    f.reading = ConstantReading(-10.0f, c.maxAttenuation);
    const std::vector<DrawCall> calls = f.Frame();
    EXPECT_EQ(PathsIn(calls, kReductionFill).size(), c.drawn ? 1u : 0u) << c.maxAttenuation;
    EXPECT_EQ(PathsIn(calls, kReductionLine).size(), c.drawn ? 1u : 0u) << c.maxAttenuation;
  }

  // 0.1 dB at bands 50 .. 60 only: the outline runs from point 49 to point 61, the area across the
  // whole width from the 0 dB line.
  DisplayFixture f;
  f.reading = ConstantReading(-10.0f);
  for (int i = 50; i <= 60; ++i) f.reading.attenuation[static_cast<std::size_t>(i)] = 0.1f;
  f.reading.maxAttenuation = 0.1f;
  LoggedPath area, outline;
  ASSERT_NO_FATAL_FAILURE(TakeAreaAndOutline(f.Frame(), kReductionFill, kReductionLine, area, outline));
  EXPECT_EQ(area.points.front().x, 28.0f);
  EXPECT_NEAR(area.points.front().y, kZeroDbY, 1e-4f);
  EXPECT_EQ(area.points.back().x, 852.0f);
  EXPECT_NEAR(area.points[55 + 1].y, ExpectedY(-0.1), 1e-4);
  EXPECT_NEAR(area.points[100 + 1].y, kZeroDbY, 1e-4);
  ASSERT_EQ(outline.points.size(), 13u);
  EXPECT_FLOAT_EQ(outline.thickness, 1.2f);
  for (std::size_t k = 0; k < 13; ++k) {
    EXPECT_EQ(outline.points[k].move, k == 0);
    EXPECT_NEAR(outline.points[k].x, PointX(49 + int(k)), 2e-4f);
  }

  // Two separate stretches: two sub-paths in one stroke.
  f.reading.attenuation[150] = 3.0f;
  const std::vector<LoggedPath> two = PathsIn(f.Frame(), kReductionLine);
  ASSERT_EQ(two.size(), 1u);
  ASSERT_EQ(two[0].points.size(), 13u + 3u);
  EXPECT_TRUE(two[0].points[13].move);
  EXPECT_NEAR(two[0].points[13].x, PointX(149), 2e-4f);
  EXPECT_NEAR(two[0].points[14].y, ExpectedY(-3.0), 1e-4);
}

TEST(SmootherDisplayDelta, ShowsOnlyWhatIsRemovedAndAsksOnlyWithAValidReading) {
  DisplayFixture f;
  f.deltaView = true;
  f.reading = ConstantReading(6.0f);
  f.reading.attenuation[80] = 6.0206f;  // a gain of one half: the removed half lies 6 dB down
  f.reading.maxAttenuation = 6.0206f;
  std::vector<DrawCall> calls = f.Frame();
  EXPECT_EQ(f.deltaCalls, 1);
  EXPECT_TRUE(PathsIn(calls, kSpectrumFill).empty());
  const std::vector<LoggedPath> area = PathsIn(calls, kDeltaFill);
  ASSERT_EQ(area.size(), 1u);
  for (int i = 0; i < 206; ++i) {
    const double expected = i == 80 ? ExpectedY(6.0 - 6.0206) : 360.0;
    EXPECT_NEAR(area[0].points[static_cast<std::size_t>(i) + 1].y, expected, 2e-3) << i;
  }

  f.reading.valid = false;
  calls = f.Frame();
  EXPECT_EQ(f.deltaCalls, 1);  // not asked again
  EXPECT_TRUE(PathsIn(calls, kDeltaFill).empty());
  EXPECT_TRUE(PathsIn(calls, kSpectrumLine).empty());
  EXPECT_TRUE(PathsIn(calls, kReductionFill).empty());

  // Without a reading function nothing of the analyser is drawn, and DELTA is never asked.
  DisplayFixture none(1.0f, false);
  none.deltaView = true;
  calls = none.Frame();
  EXPECT_EQ(none.deltaCalls, 0);
  for (const IColor& c : {kSpectrumFill, kDeltaFill, kSpectrumLine, kReductionFill, kReductionLine})
    EXPECT_TRUE(PathsIn(calls, c).empty());
  EXPECT_EQ(PathsIn(calls, kAccent).size(), 1u);  // the threshold curve as usual
}

TEST(SmootherDisplayThreshold, TheNodesCurveAtTheDisplayPoints) {
  const double octave = std::log2(std::pow(1000.0, 1.0 / 205.0));  // between neighbouring points
  struct Case {
    const char* name;
    int nodesOnAt1k;  // nodes on, all at 1 kHz with threshold 0 and Q 1; the others off
  };
  const Case kCases[] = {{"all off", 0}, {"one node", 1}, {"two coincident nodes", 2}};
  for (const Case& c : kCases) {
    DisplayFixture f;
    f.AllNodesOff();
    for (int n = 0; n < c.nodesOnAt1k; ++n) f.SetNode(n, 1000.0, 0.0);
    const std::vector<LoggedPath> curve = PathsIn(f.Frame(), kAccent);
    ASSERT_EQ(curve.size(), 1u) << c.name;
    ASSERT_EQ(curve[0].points.size(), 206u);
    EXPECT_FLOAT_EQ(curve[0].thickness, 2.0f);
    EXPECT_TRUE(curve[0].points[0].move);
    double lowest = 99.0;
    for (int i = 0; i < 206; ++i) {
      const double db = LevelAt(curve[0].points[static_cast<std::size_t>(i)].y);
      const double octavesFrom1k = std::abs(std::log2(20.0 / 1000.0) + i * octave);
      lowest = std::min(lowest, db);
      if (c.nodesOnAt1k == 0) {
        EXPECT_NEAR(db, 12.0, 1e-4) << i;
      } else if (c.nodesOnAt1k == 1) {
        // Back above 11.9 dB about 1.9 octaves away (1.93 for Q 1), not before.
        if (octavesFrom1k >= 1.95) {
          EXPECT_GT(db, 11.9) << i;
        } else if (octavesFrom1k <= 1.9) {
          EXPECT_LT(db, 11.9) << i;
        }
      }
    }
    const double expectedLowest[] = {12.0, 0.0, -6.0};
    EXPECT_NEAR(lowest, expectedLowest[c.nodesOnAt1k], 2e-3) << c.name;
  }
}

TEST(SmootherDisplayBadInput, ReadingsNoHandOffGivesDrawFiniteAndKeepTheHoldFinite) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float spectrum, attenuation;
    float held;  // what the hold shows after one frame
  };
  const Case kCases[] = {{kNaN, kNaN, -30.0f},   {kInf, kInf, -30.0f},      {-kInf, -kInf, -30.0f},
                         {-1000.0f, 0.0f, -30.6f}, {1000.0f, 1000.0f, 1000.0f}, {0.0f, -1000.0f, 0.0f}};
  for (const Case& c : kCases) {
    for (bool delta : {false, true}) {
      DisplayFixture f;
      f.deltaView = delta;
      f.reading = ConstantReading(c.spectrum, c.attenuation);
      const std::vector<DrawCall> calls = f.Frame();
      for (const DrawCall& call : calls)
        for (float v : call.args) ASSERT_TRUE(std::isfinite(v)) << c.spectrum << " " << c.attenuation << " delta " << delta;
      for (float level : f.display->GetHeldSpectrum()) ASSERT_NEAR(level, c.held, 1e-4f) << c.spectrum;
      // Pinned inside the plot.
      for (const LoggedPath& p : Paths(calls))
        for (const LoggedPath::Point& pt : p.points) ASSERT_TRUE(pt.y >= 144.0f && pt.y <= 360.0f) << pt.y;
    }
  }
}

}  // namespace
}  // namespace smoother_panel::test
