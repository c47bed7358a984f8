// The Smoother display keeps its last pixels while its picture stands still (the transport
// stopped: the same reading, the peak hold settled, the nodes at rest), and draws again as soon as
// anything it shows moves: the reading, a node, the selection, the DELTA view.

#include <gtest/gtest.h>

#include "framework/igraphics/image_backend.h"
#include "tests/editor/panels/smoother/smoother_display_fixture.h"

namespace smoother_panel::test {
namespace {

// The display alone, the drawing log off (with it on every frame draws, for the log's sake).
struct KeepingFixture : DisplayFixture {
  KeepingFixture() {
    g.EnableDrawLog(false);
    reading = ConstantReading(3.0f, 2.0f);
    g.DrawFrame();
  }
  // Whether a frame drew anything (and so sent anything to the window).
  bool Drew() {
    now += 1.0 / 60.0;
    return g.DrawFrame();
  }
};

TEST(SmootherDisplayKeeping, AnUnchangedPictureDrawsNothingAndAnyChangeDrawsAgain) {
  struct Case {
    const char* name;
    std::function<void(KeepingFixture&)> change;
  };
  const Case kCases[] = {
      {"a new reading", [](KeepingFixture& f) { f.reading.attenuation[40] += 1.0f; }},
      {"a louder band", [](KeepingFixture& f) { f.reading.spectrum[100] = 9.0f; }},
      {"an invalid reading", [](KeepingFixture& f) { f.reading.valid = false; }},
      {"a node moved", [](KeepingFixture& f) { f.SetNode(2, 1234.0, 6.0); }},
      {"a node off", [](KeepingFixture& f) { f.SetNode(4, 5000.0, 12.0, false); }},
      {"another selected node", [](KeepingFixture& f) { f.selected = 1; }},
      {"the DELTA view", [](KeepingFixture& f) { f.deltaView = true; }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    KeepingFixture f;
    // From the first frame after the full one: that frame drew the same picture.
    for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(f.Drew()) << "still frame " << frame;
    c.change(f);
    EXPECT_TRUE(f.Drew());
    EXPECT_FALSE(f.Drew());  // and it stands again
  }
}

TEST(SmootherDisplayKeeping, TheHeldCurveFallsOnWhileNothingElseMovesAndStopsWhereTheReadingIs) {
  KeepingFixture f;
  f.reading = ConstantReading(-20.0f, 2.0f);  // 23 dB below the held curve: 0.6 dB a frame for 39 frames
  int drawn = 0;
  for (int frame = 0; frame < 60; ++frame) drawn += f.Drew() ? 1 : 0;
  EXPECT_GE(drawn, 38);
  EXPECT_LE(drawn, 41);
  for (float level : f.display->GetHeldSpectrum()) EXPECT_EQ(level, -20.0f);
  EXPECT_FALSE(f.Drew());
}

TEST(SmootherDisplayKeeping, KeptPixelsAreTheDrawnOnes) {
  KeepingFixture kept;
  kept.Drew();
  for (int frame = 0; frame < 3; ++frame) ASSERT_FALSE(kept.Drew());
  KeepingFixture drawn;
  drawn.g.EnablePictureKeeping(false);
  for (int frame = 0; frame < 4; ++frame) ASSERT_TRUE(drawn.Drew());
  const auto& a = static_cast<iplug::igraphics::ImageBackend&>(kept.g.GetBackend());
  const auto& b = static_cast<iplug::igraphics::ImageBackend&>(drawn.g.GetBackend());
  int different = 0;
  for (int y = 0; y < a.PixelHeight(); ++y)
    for (int x = 0; x < a.PixelWidth(); ++x) different += a.GetPixel(x, y) == b.GetPixel(x, y) ? 0 : 1;
  EXPECT_EQ(different, 0);
}

}  // namespace
}  // namespace smoother_panel::test
