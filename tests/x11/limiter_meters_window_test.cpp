// The Limiter meters in the real plug-in's window, under a virtual X server: the host processes a
// loud tone in short blocks between 20 ms runs of its UI loop, which carries the view's frames
// and, since the view is open, the plug-in's idle timer. The screenshot then shows the reduction
// bar of the editor's own layout filled down to about 10 dB and the output bar up to the ceiling.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "framework/igraphics/igraphics.h"
#include "framework/vst3/plug_view.h"
#include "src/editor/panels/limiter/output_meter_control.h"
#include "src/plugin/layout/control_tags.h"
#include "src/plugin/ulvaren.h"
#include "tests/host/component_handler.h"
#include "tests/host/host_context.h"
#include "tests/host/process_block.h"
#include "tests/x11/host_instance.h"
#include "tests/x11/x11_test_host.h"

namespace x11test {
namespace {

using namespace Steinberg::Vst;
using vst3::testhost::FakeHostContext;
using vst3::testhost::Planar;
using vst3::testhost::RecordingComponentHandler;

constexpr int kWindowWidth = 880;
constexpr int kWindowHeight = 628;
constexpr double kRate = 48000.0;
constexpr int kBlockFrames = 960;  // 20 ms

// An opaque colour drawn with alpha over another, as 0xRRGGBB.
unsigned int Over(int alpha, unsigned int top, unsigned int under) {
  unsigned int out = 0;
  for (int shift : {0, 8, 16}) {
    const double t = (top >> shift) & 0xFF, u = (under >> shift) & 0xFF;
    out |= static_cast<unsigned int>(std::lround((alpha * t + (255 - alpha) * u) / 255.0)) << shift;
  }
  return out;
}

TEST(LimiterMetersWindow, ALoudToneFillsTheReductionBarAndLiftsTheOutputToTheCeiling) {
  HostWindow host{kWindowWidth, kWindowHeight};
  PollRunLoop loop;
  HostFrame frame{host, &loop};
  FakeHostContext context;
  RecordingComponentHandler handler;
  context.OfferRunLoop(&loop);

  auto* plug = new Ulvaren(iplug::InstanceInfo{});
  ASSERT_TRUE(InitializeLikeAHost(*plug, context.Unknown(), &handler));
  for (auto [param, plain] : {std::pair{kLimiterThreshold, -10.0}, std::pair{kLimiterCeiling, -0.3}}) {
    const auto id = static_cast<ParamID>(param);
    plug->setParamNormalized(id, plug->plainParamToNormalized(id, plain));
  }
  ProcessSetup setup{kRealtime, kSample64, kBlockFrames, kRate};
  ASSERT_EQ(plug->setupProcessing(&setup), kResultOk);
  ASSERT_EQ(plug->setActive(true), kResultOk);
  ASSERT_EQ(plug->setProcessing(true), kResultOk);

  auto view = vst3::Ref<IPlugView>::Adopt(plug->createView("editor"));
  ASSERT_TRUE(view);
  ASSERT_EQ(view->setFrame(&frame), kResultOk);
  ASSERT_EQ(view->attached(host.AsParent(), kPlatformTypeX11EmbedWindowID), kResultOk);
  ASSERT_NE(plug->GetUI(), nullptr);
  EXPECT_EQ(loop.TimerCount(), 1u);  // the view's frames, which carry the plug-in's idle ticks
  const iplug::igraphics::IColor accent = plug->GetAccentColor(255);
  const unsigned int accentRgb = static_cast<unsigned int>((accent.R << 16) | (accent.G << 8) | accent.B);

  // Half a second of a full-scale 1 kHz tone, 20 ms at a time, the UI loop running between.
  Planar<double> tone(2, std::vector<double>(kBlockFrames)), out;
  std::size_t n = 0;
  for (int block = 0; block < 25; ++block) {
    for (int i = 0; i < kBlockFrames; ++i, ++n)
      tone[0][i] = tone[1][i] = std::sin(2.0 * std::numbers::pi * 1000.0 * static_cast<double>(n) / kRate);
    ASSERT_EQ(vst3::testhost::Render<double>(plug, tone, 2, out, {.blockSize = kBlockFrames}).firstError, kResultOk);
    loop.RunFor(20);
  }
  loop.RunFor(40);  // the last tick's frame

  const std::vector<Window> children = host.Children();
  ASSERT_EQ(children.size(), 1u);
  cairo_surface_t* shot = host.Capture(children[0]);
  WriteScreenshot(shot, "x11_limiter_meters.png");
  constexpr unsigned int kPanel = 0x141414u, kWhite = 0xFAFAFAu;
  const unsigned int track = Over(18, kWhite, kPanel);
  const unsigned int reduced = Over(209, kWhite, track);
  const unsigned int level = Over(229, accentRgb, track);
  struct Probe {
    const char* what;
    int x, y;
    unsigned int rgb;
  };
  // The hold marker of about 10 dB sits at y = 426 + 105 x 10 / 12 = 513.5, 2 pixels wider than
  // the bar; the fill above it has fallen a little since the last block, by 30 dB/s.
  const Probe kProbes[] = {{"reduction filled from the top", 796, 470, reduced},
                           {"the hold marker at 10 dB", 789, 513, kWhite},
                           {"no reduction past 11 dB", 796, 525, track},
                           {"output level", 843, 440, level},
                           {"output level at the bottom", 843, 528, level},
                           {"above the output bar", 843, 424, kPanel}};
  for (const Probe& p : kProbes) EXPECT_TRUE(NearColor(PixelAt(shot, p.x, p.y), p.rgb, 3)) << p.what;
  // The output's white hold line is the brightest row of the bar's top, at the ceiling: 427.05.
  int brightest = 0;
  for (int y = 420; y < 440; ++y)
    if ((PixelAt(shot, 843, y) >> 16) > (PixelAt(shot, 843, brightest) >> 16)) brightest = y;
  EXPECT_TRUE(brightest == 426 || brightest == 427) << brightest;
  auto* output = dynamic_cast<halvorsk::controls::limiter_panel::OutputMeterControl*>(
      plug->GetUI()->GetControlWithTag(kCtrlTagOutputMeter));
  ASSERT_NE(output, nullptr);
  EXPECT_NEAR(output->Meter().hold, -0.3f, 0.1f);
  cairo_surface_destroy(shot);

  EXPECT_EQ(view->removed(), kResultOk);
  EXPECT_EQ(view->setFrame(nullptr), kResultOk);
  view.Reset();
  plug->setProcessing(false);
  plug->setActive(false);
  EXPECT_EQ(TerminateLikeAHost(*plug), 0u);
}

}  // namespace
}  // namespace x11test
