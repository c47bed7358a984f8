#include "src/plugin/host/editor_size.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace ulvaren::plugin {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(EditorSize, ConstrainToLimitsAndAspect) {
  struct Case {
    int width, height;
    float screenScale;
    int wantWidth, wantHeight;
    bool ok;
  };
  constexpr Case kCases[] = {
      {1000, 628, 1.0f, 880, 628, false}, {880, 628, 1.0f, 880, 628, true},    {2000, 2000, 1.0f, 1760, 1256, false},
      {600, 400, 1.0f, 660, 471, false},  {1320, 942, 1.0f, 1320, 942, true},  {3520, 2512, 2.0f, 3520, 2512, true},
      {3520, 2512, 1.0f, 1760, 1256, false}, {660, 1256, 1.0f, 660, 471, false}, {2000, 2000, 0.0f, 1760, 1256, false},
      {2000, 2000, -2.0f, 1760, 1256, false}, {2000, 2000, kNaN, 1760, 1256, false},
      {-5, 1 << 30, 1.0f, 660, 471, false},
  };
  for (const auto& c : kCases) {
    int w = c.width, h = c.height;
    EXPECT_EQ(ConstrainEditorSize(w, h, c.screenScale), c.ok) << c.width << "x" << c.height << " @" << c.screenScale;
    EXPECT_EQ(w, c.wantWidth) << c.width << "x" << c.height << " @" << c.screenScale;
    EXPECT_EQ(h, c.wantHeight) << c.width << "x" << c.height << " @" << c.screenScale;
  }
}

// A size the rule gives back is one it keeps: otherwise a restored project changes on its own at
// every save and restore. Every size it can give comes from a proposal that is too tall (the
// height follows the width) or too wide (the width follows the height), so these cover them all.
TEST(EditorSize, EverySizeGivenIsKeptAsItIs) {
  for (const float scale : {1.0f, 1.5f, 2.0f}) {
    const int maxWidth = static_cast<int>(std::lround(1760 * scale));
    const int maxHeight = static_cast<int>(std::lround(1256 * scale));
    int drifting = 0;
    const auto expectKept = [&](int width, int height) {
      int w = width, h = height;
      ConstrainEditorSize(w, h, scale);
      int w2 = w, h2 = h;
      const bool kept = ConstrainEditorSize(w2, h2, scale) && w2 == w && h2 == h;
      if (!kept && ++drifting <= 5) {
        ADD_FAILURE() << width << "x" << height << " @" << scale << " gives " << w << "x" << h << ", then " << w2
                      << "x" << h2;
      }
    };
    for (int width = 660; width <= maxWidth; ++width) {
      expectKept(width, maxHeight);
      expectKept(width, static_cast<int>(std::lround(width / 1.4012738)));
    }
    for (int height = 471; height <= maxHeight; ++height) expectKept(maxWidth, height);
    EXPECT_EQ(drifting, 0) << "@" << scale;
  }
  // The size that drifted: restored and saved as 1315 x 938, then as 1314 x 938.
  int w = 1315, h = 942;
  ConstrainEditorSize(w, h, 1.0f);
  EXPECT_EQ(w, 1314);
  EXPECT_EQ(h, 938);
}

// A host may pass any float as its UI scale. Within the screens there are the rule keeps its
// promise; a scale beyond them (or no number at all) counts as 1: the bounds stay ordered and
// every size given is kept, whatever the proposal.
TEST(EditorSize, EveryScaleAHostCanPassGivesOrderedBoundsAndKeptSizes) {
  constexpr float kMax = std::numeric_limits<float>::max();
  constexpr float kDenormal = std::numeric_limits<float>::denorm_min();
  struct Case {
    float screenScale;
    int maxWidth, maxHeight;  // the largest size the rule lets through
  };
  const Case kCases[] = {
      {1.0f, 1760, 1256},   {1.25f, 2200, 1570}, {1.5f, 2640, 1884},  {1.75f, 3080, 2198}, {2.0f, 3520, 2512},
      {3.0f, 5280, 3768},   {4.0f, 7040, 5024},  {0.5f, 1760, 1256},  {0.0f, 1760, 1256},  {-0.0f, 1760, 1256},
      {-1.5f, 1760, 1256},  {-kMax, 1760, 1256}, {kDenormal, 1760, 1256}, {1e-30f, 1760, 1256},
      {4.0001f, 1760, 1256}, {4800.0f, 1760, 1256}, {1e30f, 1760, 1256}, {1.9e35f, 1760, 1256},
      {kMax, 1760, 1256},   {kInf, 1760, 1256},  {-kInf, 1760, 1256}, {kNaN, 1760, 1256},
  };
  constexpr int kIntMax = std::numeric_limits<int>::max();
  constexpr int kIntMin = std::numeric_limits<int>::min();
  struct Proposal {
    int width, height;
  };
  // The fuzzer's pair, the extremes of an int, and sizes around every limit.
  std::vector<Proposal> proposals = {{8368668, 5972185}, {kIntMax, kIntMax}, {kIntMin, kIntMin}, {kIntMax, kIntMin},
                                     {0, 0},             {880, 628},         {1000, 628},        {660, 1256}};
  for (int width = 600; width <= 7100; width += 7) proposals.push_back({width, 100000});
  for (int height = 400; height <= 5100; height += 5) proposals.push_back({100000, height});
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "@" << c.screenScale);
    int largestWidth = 0, largestHeight = 0;
    int failures = 0;
    for (const Proposal& p : proposals) {
      int w = p.width, h = p.height;
      ConstrainEditorSize(w, h, c.screenScale);
      largestWidth = std::max(largestWidth, w);
      largestHeight = std::max(largestHeight, h);
      int w2 = w, h2 = h;
      const bool kept = ConstrainEditorSize(w2, h2, c.screenScale) && w2 == w && h2 == h;
      const bool inside = w >= 660 && w <= c.maxWidth && h >= 471 && h <= c.maxHeight;
      if ((!kept || !inside) && ++failures <= 3) {
        ADD_FAILURE() << p.width << "x" << p.height << " gives " << w << "x" << h << ", then " << w2 << "x" << h2;
      }
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(largestWidth, c.maxWidth);
    EXPECT_EQ(largestHeight, c.maxHeight);
  }
}

TEST(EditorSize, StoredSizeWithoutTheScreenScale) {
  struct Case {
    bool open;
    float drawScale;
    int storedWidth, storedHeight;
    float screenScale;
    int width, height;
  };
  constexpr Case kCases[] = {
      {false, 0.0f, 880, 628, 1.0f, 880, 628},  {false, 0.0f, 2640, 1884, 2.0f, 1320, 942},
      {false, 0.0f, 1321, 943, 2.0f, 661, 472},  // halves away from zero
      {false, 0.0f, 880, 628, 0.0f, 880, 628},   {false, 0.0f, 880, 628, kInf, 880, 628},
      {true, 1.5f, 0, 0, 2.0f, 1320, 942},       {true, 0.75f, 0, 0, 1.0f, 660, 471},
      {true, 1.2345f, 0, 0, 1.0f, 1086, 775},    // truncated
  };
  for (const auto& c : kCases) {
    const EditorSize size = StateEditorSize(c.open, c.drawScale, c.storedWidth, c.storedHeight, c.screenScale);
    EXPECT_EQ(size.width, c.width) << c.storedWidth << " open " << c.open;
    EXPECT_EQ(size.height, c.height) << c.storedHeight << " open " << c.open;
  }
}

TEST(EditorSize, RestoredSizeIsLimitedBeforeTheScreenScale) {
  struct Case {
    std::int32_t width, height;
    float screenScale;
    int wantWidth, wantHeight;
  };
  constexpr Case kCases[] = {
      {1320, 942, 1.0f, 1320, 942},           {1320, 942, 1.5f, 1980, 1413},
      {1760, 1256, 2.0f, 3520, 2512},         {2000000000, 1427290000, 3.0f, 5280, 3768},
      {1320, 942, 0.0f, 1320, 942},           {1320, 942, kNaN, 1320, 942},
  };
  for (const auto& c : kCases) {
    const EditorSize size = WindowSizeForRestoredSize(c.width, c.height, c.screenScale);
    EXPECT_EQ(size.width, c.wantWidth) << c.width << " @" << c.screenScale;
    EXPECT_EQ(size.height, c.wantHeight) << c.height << " @" << c.screenScale;
  }
}

TEST(EditorSize, GraphicsScale) {
  EXPECT_FLOAT_EQ(GraphicsScaleFor(880, 628, 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(GraphicsScaleFor(2640, 1884, 2.0f), 1.5f);
  EXPECT_FLOAT_EQ(GraphicsScaleFor(1760, 628, 1.0f), 1.0f);  // the smaller ratio
  EXPECT_FLOAT_EQ(GraphicsScaleFor(0, 0, 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(GraphicsScaleFor(1320, 942, 0.0f), 1.5f);
  EXPECT_FLOAT_EQ(GraphicsScaleFor(1320, 942, -1.0f), 1.5f);
}

}  // namespace
}  // namespace ulvaren::plugin
