// The idle handler and the host integration: track title and colour from REAPER or the channel
// context, the latency report, the threshold/ceiling link, the preset-modified mark and the
// gain-reduction reading.
#include <cmath>
#include <vector>

#include "tests/host/attribute_list.h"
#include "tests/plugin/host/fake_reaper.h"
#include "tests/plugin/local_ulvaren.h"

namespace ulvaren_local {
namespace {

// The fixture adds a channel-context sender and one FakeReaper that lives as long as the fixture,
// so every plug-in made within a test can hold it.
class UlvarenIdle : public LocalUlvaren {
 protected:
  // Sends a name, an index and an ARGB colour through the plug-in's IInfoListener, as a host's
  // channel context does; the assertions stop the test if the interface is missing or the list is
  // refused.
  void SendChannel(const char* name, int64 index, int64 argb) {
    AttributeList list;
    list.SetText(ChannelContext::kChannelNameKey, name);
    list.setInt(ChannelContext::kChannelIndexKey, index);
    list.setInt(ChannelContext::kChannelColorKey, argb);
    auto listener = vst3::Ref<ChannelContext::IInfoListener>::Query(static_cast<IComponent*>(plug));
    ASSERT_TRUE(listener);
    ASSERT_EQ(listener->setChannelContextInfos(&list), kResultOk);
  }
  ulvaren::plugin::test::FakeReaper reaper;
};

TEST_F(UlvarenIdle, TitleAndColourFollowTheHostsTrack) {
  struct Case {
    const char* what;
    bool inReaper;
    const char* reaperName;
    double customColor;
    const char* channelName;
    int64 channelArgb;
    const char* title;
    std::int32_t color;
  };
  // With bit 24 set, REAPER's native 0x0000FF becomes 0xFF0000. Without the bit, the channel's
  // 0xFF00AA00 gives 0x00AA00, while REAPER's name still makes the title.
  constexpr Case kCases[] = {
      {"REAPER track Bass at 3", true, "Bass", 0x1000000 | 0x0000FF, "", 0, "#3: Bass", 0xFF0000},
      {"REAPER track without name", true, "", 0, "", 0, "#3", -1},
      {"REAPER without custom colour", true, "Bass", 0x0000FF, "Other", 0xFF00AA00, "#3: Bass", 0x00AA00},
      {"outside REAPER", false, "", 0, "Keys", 0xFF123456, "#7: Keys", 0x123456},
      {"no track information", false, "", 0, "", 0, "", -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    FakeHostContext host;
    host.OfferRunLoop(&loop);
    reaper.trackName = c.reaperName;
    reaper.trackNumber = 3;
    reaper.customColor = c.customColor;
    if (c.inReaper) host.OfferExtra(IReaperHostApplication::iid, reaper.Unknown());
    Make(&host);
    // The channel context is sent only when the case has something in it, so the last case has
    // neither source and expects "" and -1.
    if (c.channelName[0] != '\0' || c.channelArgb != 0) SendChannel(c.channelName, 7, c.channelArgb);
    // Title and colour are read on the idle tick, not when the channel context arrives.
    Tick();
    EXPECT_STREQ(plug->GetTrackTitle().Get(), c.title);
    EXPECT_EQ(plug->GetTrackColor(), c.color);
    Destroy();
    EXPECT_EQ(reaper.ForeignRefs(), 0u);  // terminate gave REAPER's interface back
  }
}

TEST_F(UlvarenIdle, TerminateGivesReaperItsInterfaceBack) {
  FakeHostContext host;
  host.OfferRunLoop(&loop);
  host.OfferExtra(IReaperHostApplication::iid, reaper.Unknown());
  reaper.trackName = "Bass";
  Make(&host);
  EXPECT_GT(reaper.ForeignRefs(), 0u);
  plug->terminate();
  plug->terminate();  // the last one, as the host holds two interfaces
  EXPECT_EQ(reaper.ForeignRefs(), 0u);
  // The title is now empty, which shows the tick no longer reaches REAPER.
  Tick();  // nothing of REAPER is used any more
  EXPECT_STREQ(plug->GetTrackTitle().Get(), "");
  // trackNumber keeps the fake's default of 1, hence "#1: Bass".
  ASSERT_EQ(plug->initialize(host.Unknown()), kResultOk);  // found again on a new initialize
  Tick();
  EXPECT_STREQ(plug->GetTrackTitle().Get(), "#1: Bass");
  Destroy();  // before the host context goes
}

// Restore(1) picks a fixed accent; after that the new channel colour is ignored and the last
// followed value stays.
TEST_F(UlvarenIdle, TrackColourIsFollowedOnlyWhileTheAccentFollowsIt) {
  Make();
  SendChannel("Drums", 2, 0xFF336699);
  Tick();
  EXPECT_EQ(plug->GetTrackColor(), 0x336699);
  // Another accent restored: track colours are no longer looked at.
  Restore(1);
  SendChannel("Drums", 2, 0xFF112233);
  Tick();
  EXPECT_EQ(plug->GetTrackColor(), 0x336699);
}

TEST_F(UlvarenIdle, LatencyFromTheParametersReportedOnceAndSteady) {
  Make();
  Start();
  handler.Clear();
  // With lookahead on, the latency becomes 72 samples.
  SetPlain(kLimiterLookahead, 1.0);
  // The host sets processing up again before any block (as on a latency restart).
  plug->setProcessing(false);
  plug->setActive(false);
  Start();
  // Five ticks check that the value holds steady and that the restart is reported once, not on
  // each tick or each start.
  for (int i = 0; i < 5; ++i) {
    Tick();
    EXPECT_EQ(Processor()->getLatencySamples(), 72u) << "tick " << i;
  }
  EXPECT_EQ(handler.RestartCount(kLatencyChanged), 1);

  SetPlain(kLimiterLookahead, 0.0);
  Tick();
  EXPECT_EQ(Processor()->getLatencySamples(), 0u);
  SetPlain(kLimiterTruePeak, 1.0);
  Tick();
  EXPECT_EQ(Processor()->getLatencySamples(), 72u);
  // Three restarts: lookahead on, lookahead off, then true peak on, which alone also gives 72.
  EXPECT_EQ(handler.RestartCount(kLatencyChanged), 3);
}

// An editor edit as a control makes it: one gesture around the new value.
void EditorEdit(Ulvaren* plug, int index, double plain) {
  // Begin, perform and end around one normalized value, as an editor control does.
  plug->BeginInformHostOfParamChangeFromUI(index);
  plug->SendParameterValueFromUI(index, plug->GetParam(index)->ToNormalized(plain));
  plug->EndInformHostOfParamChangeFromUI(index);
}

TEST_F(UlvarenIdle, LinkMovesTheOtherParameterAsOneGesture) {
  struct Case {
    const char* what;
    double threshold, ceiling;  // last seen
    int edited;
    double to;
    double threshold2, ceiling2;  // after
  };
  // The other parameter moves by the same step as the edited one. When that step would push the
  // other past its range (the ceiling here stops at -30 and 0), the step is cut and the edited
  // parameter is set back. For example, -6 to -28 is a step of -22, cut to -20, which gives -26
  // and -30.
  constexpr Case kCases[] = {
      {"-6 -> -8 moves the ceiling -1 -> -3", -6, -1, kLimiterThreshold, -8, -8, -3},
      {"-22 limited to -20", -6, -10, kLimiterThreshold, -28, -26, -30},
      {"+2 limited to +0.3", -2, -0.3, kLimiterThreshold, 0, -1.7, 0},
      {"ceiling edited", -10, -1, kLimiterCeiling, -4, -13, -4},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Make();
    SetPlain(kLimiterThreshold, c.threshold);
    SetPlain(kLimiterCeiling, c.ceiling);
    SetPlain(kLimiterLink, 1.0);
    handler.Clear();
    EditorEdit(plug, c.edited, c.to);
    EXPECT_NEAR(Plain(kLimiterThreshold), c.threshold2, 1e-9);
    EXPECT_NEAR(Plain(kLimiterCeiling), c.ceiling2, 1e-9);

    const int other = c.edited == kLimiterThreshold ? kLimiterCeiling : kLimiterThreshold;
    // The edited parameter ended away from the asked value, so the step was cut.
    const bool setBack = std::fabs((c.edited == kLimiterThreshold ? c.threshold2 : c.ceiling2) - c.to) > 1e-9;
    std::vector<HandlerCall::Kind> kinds;
    std::vector<ParamID> ids;
    for (const auto& call : handler.Calls()) {
      // Restarts are left out; only the order of the gesture is compared.
      if (call.kind == HandlerCall::kRestart) continue;
      kinds.push_back(call.kind);
      ids.push_back(call.id);
    }
    using K = HandlerCall;
    // The other parameter's whole gesture sits inside the edited one's, and a cut step adds a
    // second perform of the edited parameter before its end.
    std::vector<HandlerCall::Kind> wantKinds = {K::kBeginEdit, K::kPerformEdit, K::kBeginEdit, K::kPerformEdit,
                                                K::kEndEdit};
    std::vector<ParamID> wantIds = {ParamID(c.edited), ParamID(c.edited), ParamID(other), ParamID(other), ParamID(other)};
    if (setBack) {
      wantKinds.push_back(K::kPerformEdit);
      wantIds.push_back(ParamID(c.edited));
    }
    wantKinds.push_back(K::kEndEdit);
    wantIds.push_back(ParamID(c.edited));
    EXPECT_EQ(kinds, wantKinds);
    EXPECT_EQ(ids, wantIds);
  }
}

TEST_F(UlvarenIdle, LinkOnlyResynchronisesAfterAutomationMovedTheOther) {
  Make();
  Start();
  SetPlain(kLimiterThreshold, -6.0);
  SetPlain(kLimiterCeiling, -1.0);
  SetPlain(kLimiterLink, 1.0);
  // Automation moves the ceiling with a block; the editor edits before any idle tick.
  ParameterChanges automation;
  automation.Add(kLimiterCeiling, 0, plug->GetParam(kLimiterCeiling)->ToNormalized(-4.0));
  // The block applies the automation to the ceiling, so the link's last-seen pair is now stale.
  Run(Constant(2, 256, 0.1), 2, 5 * kMs, kRealtime, &automation);
  // This edit only resynchronises the link: the ceiling stays at -4, and the new offset is -8 - -4
  // = -4.
  EditorEdit(plug, kLimiterThreshold, -8.0);
  EXPECT_NEAR(Plain(kLimiterThreshold), -8.0, 1e-9);
  EXPECT_NEAR(Plain(kLimiterCeiling), -4.0, 1e-9);
  // Now in step again: the next edit moves both.
  EditorEdit(plug, kLimiterThreshold, -9.0);
  // With the offset at -4, threshold -9 moves the ceiling to -5.
  EXPECT_NEAR(Plain(kLimiterCeiling), -5.0, 1e-9);
}

TEST_F(UlvarenIdle, PresetModifiedMark) {
  Make();
  SetPlain(kWidth, 40.0);
  // 0.75 * 500 = 375, the value the later release step starts from.
  SetPlain(kSmootherRelease, 0.75 * 500);
  Tick();
  EXPECT_FALSE(plug->IsCurrentPresetModified());  // no current preset: never marked
  SetPlain(kWidth, 20.0);
  Tick();
  EXPECT_FALSE(plug->IsCurrentPresetModified());

  Restore(5, "Bright");  // a current preset
  Tick();  // the snapshot
  struct Step {
    int index;
    double plain;
    bool modified;
  };
  // The mark uses a relative tolerance of 1e-6 of the snapshot value. For the width, 20 * 1e-6 =
  // 2e-5, so 0.9e-5 does not mark and 3e-5 does. For the release, 375 * 1e-6 = 3.75e-4 is above
  // 3e-4.
  constexpr Step kSteps[] = {
      {kWidth, 20.0 + 0.9e-5, false},     // below 20 * 1e-6
      {kSmootherRelease, 375.0 + 3e-4, false},
      {kWidth, 20.0 + 3e-5, true},
      {kWidth, 20.0, true},  // turning back does not clear
  };
  for (const auto& s : kSteps) {
    plug->SetParameterFromEditor(s.index, s.plain);
    Tick();
    EXPECT_EQ(plug->IsCurrentPresetModified(), s.modified) << s.index << " " << s.plain;
  }
}

TEST_F(UlvarenIdle, GainReductionReading) {
  Make();
  Start();
  SetPlain(kLimiterThreshold, -12.0);
  SetPlain(kSmootherActive, 0.0);
  SetPlain(kWidthActive, 0.0);
  auto reduction = vst3::Ref<Presonus::IGainReductionInfo>::Query(static_cast<IComponent*>(plug));
  ASSERT_TRUE(reduction);
  // Before any block the reading is 0.
  EXPECT_EQ(reduction->getGainReductionValueInDb(), 0.0);

  Planar<double> tone(2, std::vector<double>(4800));
  // A peak of 0.5 is about -6 dBFS, some 6 dB over the -12 threshold.
  for (std::size_t i = 0; i < 4800; ++i) tone[0][i] = tone[1][i] = 0.5 * std::sin(0.05 * i);
  Run(tone);
  const double first = reduction->getGainReductionValueInDb();
  EXPECT_LT(first, -3.0);
  // No block since: minus the latest block's reduction, which is no more than the peak.
  const double second = reduction->getGainReductionValueInDb();
  EXPECT_LT(second, 0.0);
  EXPECT_GE(second, first);
  // Reading again without a block in between gives the same value.
  EXPECT_EQ(reduction->getGainReductionValueInDb(), second);

  SetPlain(kBypass, 1.0);
  // With kBypass on, the reading is 0 at once, without a block.
  EXPECT_EQ(reduction->getGainReductionValueInDb(), 0.0);
  SetPlain(kBypass, 0.0);
  ParameterChanges hostBypass;
  // A block that carries parameter 45 at 1.0 leaves the reading at 0 as well.
  hostBypass.Add(45, 0, 1.0);
  Run(tone, 2, 5 * kMs, kRealtime, &hostBypass);
  EXPECT_EQ(reduction->getGainReductionValueInDb(), 0.0);
}

}  // namespace
}  // namespace ulvaren_local
