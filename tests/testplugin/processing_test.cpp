// Audio through the bundle: arrangements, both sample sizes, gain, latency and bypass.
#include <chrono>
#include <cmath>
#include <random>
#include <thread>

#include "tests/host/process_block.h"
#include "tests/testplugin/test_gain_fixture.h"

namespace testgain_host {
namespace {

template <class Sample>
Planar<Sample> Noise(int channels, std::size_t length, unsigned seed = 7) {
  // The fixed seed makes every run produce the same noise, with samples kept within ±0.9.
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> dist(-0.9, 0.9);
  Planar<Sample> out(static_cast<std::size_t>(channels), std::vector<Sample>(length));
  for (auto& c : out)
    for (auto& s : c) s = static_cast<Sample>(dist(rng));
  return out;
}

template <class Sample>
Planar<Sample> Impulse(int channels, std::size_t length, std::size_t at) {
  // Puts a single 1 at index at in every channel. at must be below length.
  Planar<Sample> out(static_cast<std::size_t>(channels), std::vector<Sample>(length, 0));
  for (auto& c : out) c[at] = 1;
  return out;
}

// The position of the largest magnitude.
template <class Sample>
std::size_t PeakIndex(const std::vector<Sample>& x) {
  std::size_t best = 0;
  // Only a strictly larger magnitude replaces best, so ties keep the earlier index.
  for (std::size_t i = 1; i < x.size(); ++i)
    if (std::abs(x[i]) > std::abs(x[best])) best = i;
  return best;
}

class TestGainProcessing : public TestGainHost {
 protected:
  void SetUp() override {
    TestGainHost::SetUp();
    // The run loop is offered before the instance is made, so the instance can set its timer on
    // it. Later tests advance this loop to run idle ticks.
    context.OfferRunLoop(&loop);
    instance = MakeInstance();
    ASSERT_NE(instance, nullptr);
  }
  std::unique_ptr<PluginInstance> instance;
};

TEST_F(TestGainProcessing, ArrangementsAcceptedAndRefused) {
  using namespace SpeakerArr;
  struct Case {
    std::vector<SpeakerArrangement> in;
    std::vector<SpeakerArrangement> out;
    tresult result;
  };
  // Accepted: stereo or mono straight through, and mono to stereo. Refused: stereo down to mono,
  // three channels, two input buses, no input bus and empty arrangements.
  const Case kCases[] = {
      {{kStereo}, {kStereo}, kResultTrue},     {{kMono}, {kMono}, kResultTrue},
      {{kMono}, {kStereo}, kResultTrue},       {{kStereo}, {kMono}, kResultFalse},
      {{kSpeakerL | kSpeakerR | kSpeakerC}, {kStereo}, kResultFalse},
      {{kStereo, kStereo}, {kStereo}, kResultFalse},  {{}, {kStereo}, kResultFalse},
      {{kEmpty}, {kEmpty}, kResultFalse},
  };
  IAudioProcessor* p = instance->Processor();
  for (const Case& c : kCases) {
    // Start from a known state each time: stereo to stereo.
    SpeakerArrangement s = kStereo, t = kStereo;
    ASSERT_EQ(p->setBusArrangements(&s, 1, &t, 1), kResultTrue);
    // Copies are made because setBusArrangements takes non-const pointers.
    auto in = c.in, out = c.out;
    EXPECT_EQ(p->setBusArrangements(in.data(), static_cast<int32>(in.size()), out.data(),
                                    static_cast<int32>(out.size())),
              c.result);
    SpeakerArrangement nowIn = 0, nowOut = 0;
    ASSERT_EQ(p->getBusArrangement(kInput, 0, &nowIn), kResultOk);
    ASSERT_EQ(p->getBusArrangement(kOutput, 0, &nowOut), kResultOk);
    // A refusal keeps what was there.
    EXPECT_EQ(nowIn, c.result == kResultTrue ? c.in[0] : kStereo);
    EXPECT_EQ(nowOut, c.result == kResultTrue ? c.out[0] : kStereo);
  }
  // Null arrays with counts of one are refused as invalid.
  EXPECT_EQ(p->setBusArrangements(nullptr, 1, nullptr, 1), kInvalidArgument);
  BusInfo bus{};
  SpeakerArrangement mono = kMono;
  // Once mono is accepted, the component's bus information reports one channel, so both views stay
  // in step.
  ASSERT_EQ(p->setBusArrangements(&mono, 1, &mono, 1), kResultTrue);
  ASSERT_EQ(instance->Component()->getBusInfo(kAudio, kInput, 0, &bus), kResultOk);
  EXPECT_EQ(bus.channelCount, 1);
}

TEST_F(TestGainProcessing, SampleSizesAndSetUpChecks) {
  IAudioProcessor* p = instance->Processor();
  EXPECT_EQ(p->canProcessSampleSize(kSample32), kResultTrue);
  EXPECT_EQ(p->canProcessSampleSize(kSample64), kResultTrue);
  // Any symbolic sample size other than the two constants is refused.
  EXPECT_EQ(p->canProcessSampleSize(2), kResultFalse);
  struct Case {
    ProcessSetup setup;
    tresult result;
  };
  // Refused set-ups: a zero block size, a zero or NaN sample rate, an unknown sample size and an
  // unknown process mode.
  const Case kCases[] = {
      {{kRealtime, kSample32, 1024, 48000.0}, kResultOk}, {{kOffline, kSample64, 64, 96000.0}, kResultOk},
      {{kRealtime, kSample32, 0, 48000.0}, kInvalidArgument}, {{kRealtime, kSample32, 512, 0.0}, kInvalidArgument},
      {{kRealtime, kSample32, 512, std::nan("")}, kInvalidArgument}, {{kRealtime, 7, 512, 48000.0}, kInvalidArgument},
      {{9, kSample32, 512, 48000.0}, kInvalidArgument},
  };
  for (const Case& c : kCases) {
    ProcessSetup s = c.setup;
    EXPECT_EQ(p->setupProcessing(&s), c.result) << s.maxSamplesPerBlock << " " << s.sampleRate;
  }
  EXPECT_EQ(p->setupProcessing(nullptr), kInvalidArgument);
}

TEST_F(TestGainProcessing, GainAndPolarityEqualIn32And64BitAndLongBlocksAreSplit) {
  struct Case {
    double gainDb;
    bool invert;
  };
  constexpr int32 kMaxBlock = 256;
  ProcessSetup setup = DefaultSetup();
  // Render sends blocks of 1000 against an announced maximum of 256, so those blocks have to be
  // split.
  setup.maxSamplesPerBlock = kMaxBlock;
  ASSERT_EQ(instance->Start(setup), kResultOk);
  const auto in64 = Noise<double>(2, 3000);
  Planar<float> in32(2);
  // The float input is the double noise rounded, so both paths see the same signal.
  for (int c = 0; c < 2; ++c) in32[c].assign(in64[c].begin(), in64[c].end());
  for (const Case& k : {Case{-6.0, false}, Case{0.0, true}, Case{12.0, true}}) {
    ASSERT_EQ(instance->Controller()->setParamNormalized(kGain, GainNormalized(k.gainDb)), kResultOk);
    ASSERT_EQ(instance->Controller()->setParamNormalized(kInvert, k.invert ? 1.0 : 0.0), kResultOk);
    Planar<double> out64;
    Planar<float> out32;
    // Blocks longer than the announced maximum, and shorter ones written in place.
    EXPECT_EQ(Render(instance->Processor(), in64, 2, out64, {.blockSize = 1000}).firstError, kResultOk);
    EXPECT_EQ(Render(instance->Processor(), in32, 2, out32, {.blockSize = 333, .inPlace = true}).firstError, kResultOk);
    // For example, -6 dB without invert gives 10^(-0.3), about 0.501, and 12 dB inverted gives
    // about -3.98.
    const double gain = (k.invert ? -1.0 : 1.0) * std::pow(10.0, k.gainDb / 20.0);
    for (int c = 0; c < 2; ++c) {
      for (std::size_t i = 0; i < in64[c].size(); ++i) {
        ASSERT_NEAR(out64[c][i], in64[c][i] * gain, 1e-12) << k.gainDb << " " << c << " " << i;
        // The 32-bit path computes in doubles too: it differs only by the float rounding.
        ASSERT_NEAR(out32[c][i], static_cast<double>(in32[c][i]) * gain, 1e-6) << k.gainDb << " " << c << " " << i;
      }
    }
  }
}

TEST_F(TestGainProcessing, MonoInputReachesBothOutputs) {
  // Mono input with stereo output.
  ASSERT_EQ(instance->Start(DefaultSetup(), SpeakerArr::kMono, SpeakerArr::kStereo), kResultOk);
  const auto in = Noise<float>(1, 700);
  for (bool inPlace : {false, true}) {
    Planar<float> out;
    ASSERT_EQ(Render(instance->Processor(), in, 2, out, {.inPlace = inPlace}).firstError, kResultOk);
    // Gain is at its 0 dB default, a factor of exactly 1, so each output must be a bit-for-bit
    // copy of the mono input, in place or not.
    EXPECT_EQ(out[0], in[0]) << inPlace;
    EXPECT_EQ(out[1], in[0]) << inPlace;
  }
}

TEST_F(TestGainProcessing, ReportedLatencyEqualsTheMeasuredDelay) {
  IAudioProcessor* p = instance->Processor();
  EXPECT_EQ(p->getLatencySamples(), 0u);
  ASSERT_EQ(instance->Controller()->setParamNormalized(kLatency, 1.0), kResultOk);
  loop.Advance(20);
  // After the loop advances, the new latency must have reached the handler as exactly one latency
  // restart.
  EXPECT_EQ(handler.RestartCount(kLatencyChanged), 1);
  const uint32 reported = p->getLatencySamples();
  EXPECT_EQ(reported, kLatencySamples);
  // Nothing more to tell while the latency stays.
  ASSERT_EQ(instance->Controller()->setParamNormalized(kLatency, 0.9), kResultOk);
  loop.Advance(100);
  EXPECT_EQ(handler.RestartCount(kLatencyChanged), 1);

  // Restarting with 64-bit samples lets the impulse level be compared exactly.
  ASSERT_EQ(instance->Start(DefaultSetup(kSample64)), kResultOk);
  for (std::size_t at : {0u, 10u, 250u}) {
    Planar<double> out;
    ASSERT_EQ(Render(p, Impulse<double>(2, 1000, at), 2, out, {.blockSize = 64}).firstError, kResultOk);
    // An impulse at 10 must peak at 10 + 75 = 85 in both channels. At 250 the peak lands at 325,
    // still inside 1000 samples, and the 64-sample blocks make the delay cross block edges.
    EXPECT_EQ(PeakIndex(out[0]), at + reported) << at;
    EXPECT_EQ(PeakIndex(out[1]), at + reported) << at;
    EXPECT_DOUBLE_EQ(out[0][at + reported], 1.0);
  }
}

TEST_F(TestGainProcessing, LatencySwitchedOnTheAudioThreadReachesTheHostWithinOneIdleTick) {
  ASSERT_EQ(instance->Start(DefaultSetup()), kResultOk);
  ParameterChanges changes;
  // The Latency change arrives at offset 0 of the first audio block.
  changes.Add(kLatency, 0, 1.0);
  Planar<float> out;
  // Rendering on another thread exercises the audio-thread path. join finishes it before the
  // checks run.
  std::thread audio([&] { Render(instance->Processor(), Noise<float>(2, 256), 2, out, {.firstBlockChanges = &changes}); });
  audio.join();
  // Nothing reaches the host from the audio thread itself.
  EXPECT_EQ(handler.RestartCount(kLatencyChanged), 0);
  loop.Advance(20);
  ASSERT_EQ(handler.RestartCount(kLatencyChanged), 1);
  // Every handler call came on the thread that advanced the loop, which is this test's thread.
  for (const HandlerCall& call : handler.Calls()) EXPECT_EQ(call.thread, std::this_thread::get_id());
  EXPECT_EQ(instance->Processor()->getLatencySamples(), kLatencySamples);
  loop.Advance(100);
  EXPECT_EQ(handler.RestartCount(kLatencyChanged), 1);
}

TEST_F(TestGainHost, WithoutAnyRunLoopTheLatencyStillReachesTheHost) {
  auto instance = MakeInstance();  // the context offers no run loop, as Ardour 7's
  ASSERT_NE(instance, nullptr);
  ASSERT_EQ(instance->Start(DefaultSetup()), kResultOk);
  ParameterChanges changes;
  changes.Add(kLatency, 0, 1.0);
  Planar<float> out;
  std::thread::id audioThread;
  std::thread audio([&] {
    audioThread = std::this_thread::get_id();
    Render(instance->Processor(), Noise<float>(2, 256), 2, out, {.firstBlockChanges = &changes});
  });
  // join makes the audio block finish before the wait starts.
  audio.join();
  // Bounded wait: the idle thread ticks every 20 ms.
  for (int i = 0; i < 400 && handler.RestartCount(kLatencyChanged) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The wait above polls at most 400 × 5 ms = 2 s. Exactly one restart must have arrived by then.
  ASSERT_EQ(handler.RestartCount(kLatencyChanged), 1);
  EXPECT_EQ(instance->Processor()->getLatencySamples(), kLatencySamples);
  // Calls from neither the audio thread nor this test's thread mean that some other thread
  // delivered them.
  for (const HandlerCall& call : handler.Calls()) {
    EXPECT_NE(call.thread, audioThread);
    EXPECT_NE(call.thread, std::this_thread::get_id());
  }
}

TEST_F(TestGainProcessing, HostBypassPassesTheInputDelayedByTheLatency) {
  ASSERT_EQ(instance->Controller()->setParamNormalized(kGain, 0.0), kResultOk);  // -60 dB
  for (const uint32 latency : {0u, kLatencySamples}) {
    ASSERT_EQ(instance->Controller()->setParamNormalized(kLatency, latency > 0 ? 1.0 : 0.0), kResultOk);
    // Start resets the instance, and OnReset reports the latency at once, so the check below needs
    // no idle tick.
    ASSERT_EQ(instance->Start(DefaultSetup()), kResultOk);
    ASSERT_EQ(instance->Processor()->getLatencySamples(), latency);
    ParameterChanges changes;
    changes.Add(kBypass, 0, 1.0);
    const auto in = Noise<float>(2, 700);
    Planar<float> out;
    ASSERT_EQ(Render(instance->Processor(), in, 2, out, {.blockSize = 100, .firstBlockChanges = &changes}).firstError,
              kResultOk);
    EXPECT_EQ(instance->Controller()->getParamNormalized(kBypass), 1.0);
    // Bypassed output is the input shifted by the latency. With 75, the first 75 samples are
    // silent and output 100 equals input 25. The exact comparison means bypass must not change
    // levels.
    for (int c = 0; c < 2; ++c) {
      for (std::size_t i = 0; i < in[c].size(); ++i)
        ASSERT_EQ(out[c][i], i < latency ? 0.0f : in[c][i - latency]) << latency << " " << c << " " << i;
    }
    // The host ends the bypass: the plug-in's own processing (-60 dB) is back.
    changes.Clear();
    changes.Add(kBypass, 0, 0.0);
    ASSERT_EQ(Render(instance->Processor(), in, 2, out, {.firstBlockChanges = &changes}).firstError, kResultOk);
    // Sample 650 lies well past the latency. -60 dB on noise of at most 0.9 gives at most 0.0009,
    // which is under 1e-3.
    EXPECT_LT(std::abs(out[0][650]), 1e-3f);
    // Stops before the next pass calls Start again.
    instance->Stop();
  }
}

TEST_F(TestGainProcessing, ParameterOnlyCallsAndMalformedBlocks) {
  ASSERT_EQ(instance->Start(DefaultSetup()), kResultOk);
  ParameterChanges changes;
  changes.Add(kGain, 0, 0.1);
  changes.Add(kGain, 17, 0.3);  // the block's last value wins
  changes.Add(99, 0, 1.0);      // unknown ids are ignored
  // A call that carries only parameter changes still applies them.
  EXPECT_EQ(FlushParameters(instance->Processor(), changes), kResultOk);
  EXPECT_NEAR(instance->Controller()->getParamNormalized(kGain), 0.3, 1e-12);

  struct Case {
    const char* what;
    void (*spoil)(ProcessData&);
  };
  // Each case spoils one field of an otherwise valid block, and every one must be refused.
  const Case kCases[] = {
      {"negative length", [](ProcessData& d) { d.numSamples = -1; }},
      {"unknown sample size", [](ProcessData& d) { d.symbolicSampleSize = 5; }},
      {"more buses than declared", [](ProcessData& d) { d.numOutputs = 2; }},
      {"bus count without buses", [](ProcessData& d) { d.inputs = nullptr; }},
  };
  for (const Case& c : kCases) {
    // The valid base block: one stereo bus serving as both input and output, 8 samples, 32-bit.
    float left[8] = {}, right[8] = {};
    float* channels[2] = {left, right};
    AudioBusBuffers bus{};
    bus.numChannels = 2;
    bus.channelBuffers32 = channels;
    ProcessData data{};
    data.symbolicSampleSize = kSample32;
    data.numSamples = 8;
    data.numInputs = data.numOutputs = 1;
    data.inputs = data.outputs = &bus;
    c.spoil(data);
    EXPECT_EQ(instance->Processor()->process(&data), kInvalidArgument) << c.what;
  }
  // A null ProcessData is refused like the malformed ones.
  EXPECT_EQ(instance->Processor()->process(nullptr), kInvalidArgument);
}

}  // namespace
}  // namespace testgain_host
