// The Smoother display's axes and grid, from the drawing log: where 20 Hz, 20 kHz and the levels
// fall, the eight frequency and nine level lines on pixel centres, their colours and labels.

#include <gtest/gtest.h>

#include "tests/editor/panels/smoother/smoother_display_fixture.h"

namespace smoother_panel::test {
namespace {

TEST(SmootherDisplayAxes, FrequencyAndLevelToPlotCoordinates) {
  const DisplayAxes axes(kPlot);
  EXPECT_FLOAT_EQ(axes.FreqToX(20.0), 28.0f);
  EXPECT_FLOAT_EQ(axes.FreqToX(20000.0), 852.0f);
  EXPECT_NEAR(axes.FreqToX(632.4555), 440.0f, 1e-3f);  // the geometric middle of the axis
  struct Case {
    double db;
    float y;
  };
  const Case kCases[] = {{15, 144.0f}, {0, 262.8f}, {-30, 360.0f}, {-15, 311.4f},
                         {12, 167.76f}, {99, 144.0f}, {-99, 360.0f}};
  for (const Case& c : kCases) EXPECT_NEAR(axes.DbToY(c.db), c.y, 1e-4f) << c.db;
  // The 206 display points spread evenly: 20 Hz at L, 20 kHz at R.
  for (int i : {0, 1, 102, 116, 204, 205}) EXPECT_NEAR(axes.PointX(i), PointX(i), 2e-4f) << i;
}

TEST(SmootherDisplayGrid, LinesOnPixelCentresWithTheirColoursAndLabels) {
  DisplayFixture f;
  const std::vector<DrawCall> calls = f.Frame();
  ASSERT_FALSE(calls.empty());
  // The back comes first, under everything.
  EXPECT_EQ(calls[0].op, EDrawOp::FillRoundRect);
  EXPECT_EQ(calls[0].color, (IColor{255, 15, 15, 15}));
  EXPECT_EQ(calls[0].rect, kPlot);
  EXPECT_FLOAT_EQ(calls[0].args.back(), 3.0f);

  const std::vector<DrawCall> lines = CallsOf(calls, EDrawOp::DrawLine);
  const std::vector<DrawCall> labels = CallsOf(calls, EDrawOp::DrawText);
  ASSERT_EQ(lines.size(), 17u);
  ASSERT_GE(labels.size(), 17u);

  // x = roundf(X(f)) + 0.5 for 50, 100, 200, 500, 1k, 2k, 5k, 10k Hz.
  struct Vertical {
    float x;
    const char* label;
  };
  const Vertical kVerticals[] = {{137.5f, "50"},  {220.5f, "100"}, {303.5f, "200"}, {412.5f, "500"},
                                 {495.5f, "1k"}, {577.5f, "2k"},  {687.5f, "5k"},  {769.5f, "10k"}};
  for (std::size_t i = 0; i < 8; ++i) {
    const Vertical& v = kVerticals[i];
    EXPECT_EQ(lines[i].color, (IColor{15, 250, 250, 250})) << v.label;
    EXPECT_EQ(lines[i].args, (std::vector<float>{v.x, 144.0f, v.x, 360.0f})) << v.label;
    EXPECT_FLOAT_EQ(lines[i].thickness, 1.0f);
    EXPECT_EQ(labels[i].text, v.label);
    EXPECT_EQ(labels[i].rect, (IRECT{v.x + 3, 345, v.x + 40, 356})) << v.label;
    EXPECT_EQ(labels[i].style, kFine);
  }

  // y = roundf(DbToY(level)) + 0.5; the minus sign is U+2212.
  struct Horizontal {
    float y;
    const char* label;
    int alpha;
  };
  const Horizontal kHorizontals[] = {{168.5f, "+12", 13},
                                     {192.5f, "+9", 13},
                                     {215.5f, "+6", 13},
                                     {239.5f, "+3", 13},
                                     {263.5f, "0", 36},
                                     {282.5f, "\xE2\x88\x92" "6", 13},
                                     {302.5f, "\xE2\x88\x92" "12", 13},
                                     {321.5f, "\xE2\x88\x92" "18", 13},
                                     {341.5f, "\xE2\x88\x92" "24", 13}};
  for (std::size_t i = 0; i < 9; ++i) {
    const Horizontal& h = kHorizontals[i];
    EXPECT_EQ(lines[8 + i].color, (IColor{h.alpha, 250, 250, 250})) << h.label;
    EXPECT_EQ(lines[8 + i].args, (std::vector<float>{28.0f, h.y, 852.0f, h.y})) << h.label;
    EXPECT_EQ(labels[8 + i].text, h.label);
    EXPECT_EQ(labels[8 + i].rect, (IRECT{32, h.y - 13, 68, h.y - 2})) << h.label;
  }
}

}  // namespace
}  // namespace smoother_panel::test
