/*
 * Implements the test gain plug-in on the framework. The constructor declares three parameters,
 * and Create gives the factory a new instance. ProcessBlock applies gain and polarity and, while
 * Latency is on, a fixed delay through one ring buffer per channel. OnReset clears that delay and
 * reports the latency at once, while OnIdle reports later changes outside the audio thread.
 * mDelay, mDelayPos and mDelayWasOn are shared by ProcessBlock and OnReset.
 */
#include "tests/testplugin/module/test_gain.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace testgain {

namespace {

iplug::Config MakeConfig() {
  return iplug::Config{.nParams = kNumParams,
                       .nPresets = 1,
                       .channelIOStr = "1-1 1-2 2-2",
                       .pluginName = "Ulvaren Test Gain",
                       .productName = "Ulvaren Test Gain",
                       .mfrName = "Halvorsk",
                       .vendorVersion = 0x0000040B,
                       .uniqueID = iplug::FourCharCode("TGn1"),
                       .mfrID = iplug::FourCharCode("Hlvk")};
}

}  // namespace

TestGain::TestGain(const iplug::InstanceInfo& info) : IPlugVST3(info, MakeConfig()) {
  // Gain runs from -60 to +12 dB in 0.1 dB steps. Its 0 dB default sits 60 of the 72 dB up the
  // range, so it normalises to 60/72.
  GetParam(kGain)->InitDouble("Gain", 0.0, -60.0, 12.0, 0.1, "dB");
  GetParam(kLatency)->InitEnum("Latency", 0, {"Off", "75 samples"});
  GetParam(kInvert)->InitBool("Invert", false);
}

Steinberg::FUnknown* TestGain::Create(void* /*context*/) {
  try {
    // The cast picks the IAudioProcessor base, which then converts to FUnknown. A failed
    // allocation or a throwing constructor gives null, so no exception crosses the factory.
    return static_cast<Steinberg::Vst::IAudioProcessor*>(new TestGain(iplug::InstanceInfo{}));
  } catch (...) {
    return nullptr;
  }
}

// Latency entry 1 means kLatencySamples (75) of delay, and entry 0 means none.
int TestGain::WantedLatency() const { return GetParam(kLatency)->Int() == 1 ? kLatencySamples : 0; }

void TestGain::ClearDelay() {
  for (auto& line : mDelay) line.fill(0.0);
  mDelayPos = 0;
}

void TestGain::OnReset() {
  ClearDelay();
  // Records the current state so that the first ProcessBlock does not clear the lines a second
  // time.
  mDelayWasOn = WantedLatency() > 0;
  // The qualified call reaches the processor's SetLatency directly, without virtual dispatch.
  IPlugProcessor::SetLatency(WantedLatency());
}

void TestGain::OnIdle() {
  // Only a change is reported, so idle ticks with an unchanged latency do nothing.
  if (WantedLatency() != GetLatency()) SetLatency(WantedLatency());
}

void TestGain::ProcessBlock(double** inputs, double** outputs, int nFrames) {
  const int nIn = inputs != nullptr ? NChannelsConnected(iplug::kInput) : 0;
  // Capped at kMaxChannels because mDelay holds only that many lines.
  const int nOut = std::min(outputs != nullptr ? NChannelsConnected(iplug::kOutput) : 0, kMaxChannels);
  const double polarity = GetParam(kInvert)->Bool() ? -1.0 : 1.0;
  // Converts dB to a linear factor: -6 dB gives 10^(-0.3), about 0.501. Invert flips the sign.
  const double gain = polarity * std::pow(10.0, GetParam(kGain)->Value() / 20.0);
  const bool delayOn = WantedLatency() > 0;
  // Switching the delay on or off clears the stale samples left in the lines.
  if (delayOn != mDelayWasOn) ClearDelay();
  mDelayWasOn = delayOn;

  const int startPos = mDelayPos;
  // Last channel first: with mono in and stereo out in place, output 0 is the input buffer.
  for (int c = nOut - 1; c >= 0; --c) {
    // Outputs beyond the inputs reuse the last input, so with mono in both outputs read input 0.
    const double* in = nIn > 0 ? inputs[std::min(c, nIn - 1)] : nullptr;
    double* out = outputs[c];
    auto& line = mDelay[static_cast<std::size_t>(c)];
    int pos = startPos;
    for (int i = 0; i < nFrames; ++i) {
      double x = in != nullptr ? in[i] : 0.0;
      if (delayOn) {
        // The swap stores the input in the ring and takes out the sample stored kLatencySamples
        // frames earlier, which is zero after a clear.
        std::swap(x, line[static_cast<std::size_t>(pos)]);
        pos = pos + 1 == kLatencySamples ? 0 : pos + 1;
      }
      out[i] = x * gain;
    }
    // Every channel starts at startPos and advances by the same count, so channel 0's end position
    // serves as the start of the next block.
    if (c == 0) mDelayPos = pos;
  }
}

}  // namespace testgain
