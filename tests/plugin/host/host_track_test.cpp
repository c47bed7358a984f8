/*
 * Tests the functions that turn what the host reports about the plug-in's track into a title, a
 * colour and a status line. Each case builds a FakeReaper and a fake host context, and offers the
 * fake's interface only when the case is in REAPER. A ReaperHost then finds it, and TrackTitle or
 * TrackColor is checked against a ChannelTrack fallback. The title cases release the ReaperHost
 * before the fake goes out of scope, so no reference is left on it.
 */
#include "src/plugin/host/host_track.h"

#include <gtest/gtest.h>

#include "tests/host/host_context.h"
#include "tests/plugin/host/fake_reaper.h"

namespace ulvaren::plugin {
namespace {

TEST(HostTrack, TitleFromReaperElseFromTheChannelContext) {
  struct Case {
    const char* what;
    bool reaper, onTrack, nameCallFails, suppliesFunctions;
    const char* reaperName;
    ChannelTrack channel;
    const char* title;
  };
  // REAPER's answer wins only when it is on a track, its name call succeeds and it supplies the
  // functions; otherwise the channel's name and index make the title. An empty REAPER name still
  // gives "#3", but an empty channel name gives "" rather than "#4".
  const Case kCases[] = {
      {"REAPER track named Bass at 3", true, true, false, true, "Bass", {"Other", 7, 0}, "#3: Bass"},
      {"REAPER track without a name", true, true, false, true, "", {"Other", 7, 0}, "#3"},
      {"REAPER not on a track", true, false, false, true, "Bass", {"Vocals", 2, 0}, "#2: Vocals"},
      {"REAPER's name call fails", true, true, true, true, "Bass", {"Vocals", 2, 0}, "#2: Vocals"},
      {"REAPER without the functions", true, true, false, false, "Bass", {"Vocals", 2, 0}, "#2: Vocals"},
      {"channel context only", false, false, false, true, "", {"Drums", 12, 0}, "#12: Drums"},
      {"nothing known", false, false, false, true, "", {"", 4, 0}, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    test::FakeReaper fake;
    fake.onTrack = c.onTrack;
    fake.trackName = c.reaperName;
    // The REAPER cases expect "#3", so the title truncates 3.9 instead of rounding it.
    fake.trackNumber = 3.9;  // truncated
    fake.nameCallFails = c.nameCallFails;
    fake.suppliesFunctions = c.suppliesFunctions;
    vst3::testhost::FakeHostContext context;
    // Without this offer Find sees no REAPER interface, so HasHost is false and only the channel
    // context counts.
    if (c.reaper) context.OfferExtra(IReaperHostApplication::iid, fake.Unknown());
    ReaperHost reaper;
    reaper.Find(context.Unknown());
    EXPECT_EQ(reaper.HasHost(), c.reaper);
    EXPECT_EQ(TrackTitle(reaper, c.channel), c.title);
    reaper.Release();
    // Release must drop every reference Find took, because the fake is destroyed at the end of
    // each pass.
    EXPECT_EQ(fake.ForeignRefs(), 0u);
  }
}

TEST(HostTrack, LongNamesAreCutToTheTitleLimit) {
  test::FakeReaper fake;
  fake.trackName = std::string(3000, 'x');
  fake.trackNumber = 1234567;
  vst3::testhost::FakeHostContext context;
  context.OfferExtra(IReaperHostApplication::iid, fake.Unknown());
  ReaperHost reaper;
  reaper.Find(context.Unknown());
  const std::string title = TrackTitle(reaper, {});
  EXPECT_LE(title.size(), static_cast<std::size_t>(kTrackTitleLimit));
  // The number is kept whole and the name is cut to fit within kTrackTitleLimit.
  EXPECT_EQ(title.rfind("#1234567: xxx", 0), 0u);

  // A multi-byte letter is never cut in half.
  const std::string longName = std::string(510, 'a') + "\xC3\xA9" + "tail";
  // A default ReaperHost has no host, so the channel name is used; the expected title stops before
  // the two-byte letter, which is dropped whole.
  const std::string t = TrackTitle(ReaperHost(), {longName, 1, 0});
  EXPECT_EQ(t, "#1: " + std::string(510, 'a'));
}

TEST(HostTrack, ColourFromReaperElseFromTheChannelContext) {
  struct Case {
    const char* what;
    bool reaper;
    double customColor;
    std::uint32_t channelArgb;
    std::int32_t color;
  };
  // REAPER's I_CUSTOMCOLOR counts only with bit 24 set, and native 0xBBGGRR becomes 0xRRGGBB, so
  // 0x332211 gives 0x112233 and the bare flag gives black. Otherwise the channel's ARGB counts,
  // but only with a non-zero alpha. -1 means no colour.
  constexpr Case kCases[] = {
      {"REAPER custom colour", true, 0x1000000 | 0x332211, 0xFF00FF00, 0x112233},
      {"REAPER custom black", true, 0x1000000, 0xFF00FF00, 0x000000},
      {"REAPER without custom flag", true, 0x332211, 0xFF123456, 0x123456},
      {"REAPER without any colour", true, 0, 0, -1},
      {"channel colour with alpha", false, 0, 0x80ABCDEF, 0xABCDEF},
      {"channel colour without alpha", false, 0, 0x00ABCDEF, -1},
      {"no colour", false, 0, 0, -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    test::FakeReaper fake;
    fake.customColor = c.customColor;
    vst3::testhost::FakeHostContext context;
    if (c.reaper) context.OfferExtra(IReaperHostApplication::iid, fake.Unknown());
    ReaperHost reaper;
    reaper.Find(context.Unknown());
    EXPECT_EQ(TrackColor(reaper, {"", 0, c.channelArgb}), c.color);
  }
}

TEST(HostTrack, StatusLine) {
  // The latency count is printed as given, zero included.
  EXPECT_EQ(StatusText(72), "Ulvaren 0.4.11 \xC2\xB7 72 samples latency");
  EXPECT_EQ(StatusText(0), "Ulvaren 0.4.11 \xC2\xB7 0 samples latency");
}

}  // namespace
}  // namespace ulvaren::plugin
