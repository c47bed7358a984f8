#include "tests/testplugin/module/test_gain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/vst3/strings.h"

namespace testgain {

namespace {

constexpr double kDefaultGainDb = 0.0;
constexpr char kStateMagic[4] = {'T', 'G', 'N', '1'};
constexpr std::size_t kStateSize = sizeof(kStateMagic) + kNumParams * sizeof(double);

double GainNormalized(double db) { return (db - kMinGainDb) / (kMaxGainDb - kMinGainDb); }
double GainDb(double normalized) { return kMinGainDb + normalized * (kMaxGainDb - kMinGainDb); }

}  // namespace

TestGain::TestGain() {
  mValues[kGain] = GainNormalized(kDefaultGainDb);
  mValues[kLatency] = 0.0;
  mValues[kBypass] = 0.0;
  Buses().AddBus(kInput, "Input", SpeakerArr::kStereo);
  Buses().AddBus(kOutput, "Output", SpeakerArr::kStereo);
  Buses().AddConfiguration({{SpeakerArr::kMono}, {SpeakerArr::kMono}});
  Buses().AddConfiguration({{SpeakerArr::kMono}, {SpeakerArr::kStereo}});
  Buses().AddConfiguration({{SpeakerArr::kStereo}, {SpeakerArr::kStereo}});
}

FUnknown* TestGain::Create(void* /*context*/) {
  return static_cast<IAudioProcessor*>(new (std::nothrow) TestGain);
}

tresult TestGain::OnInitialize() {
  if (auto loop = FindRunLoop()) {
    mTimer.Start(loop.get(), kTimerMs, [this] {
      if (mLatencyPending.exchange(false)) RestartComponent(kLatencyChanged);
    });
  }
  return kResultOk;
}

void TestGain::OnTerminate() { mTimer.Stop(); }

tresult TestGain::OnSetProcessing(bool /*processing*/) {
  ClearDelay();
  return kResultOk;
}

void TestGain::ClearDelay() {
  for (auto& channel : mDelay) channel.fill(0.0);
  mDelayPos = 0;
}

uint32 TestGain::LatencySamples() const { return mValues[kLatency].load() >= 0.5 ? kLatencySamples : 0; }

void TestGain::ApplyQueues(IParameterChanges* changes) {
  if (changes == nullptr) return;
  const int32 count = changes->getParameterCount();
  for (int32 i = 0; i < count; ++i) {
    IParamValueQueue* queue = changes->getParameterData(i);
    if (queue == nullptr) continue;
    const ParamID id = queue->getParameterId();
    const int32 points = queue->getPointCount();
    int32 offset = 0;
    ParamValue value = 0.0;
    // The block uses the last value of each queue.
    if (id >= static_cast<ParamID>(kNumParams) || points <= 0 || queue->getPoint(points - 1, &offset, &value) != kResultOk ||
        std::isnan(value))
      continue;
    value = std::clamp(value, 0.0, 1.0);
    const double before = mValues[id].exchange(value);
    if (id == kLatency && (before >= 0.5) != (value >= 0.5)) mLatencyPending.store(true);
  }
}

tresult TestGain::OnProcess(ProcessData& data) {
  ApplyQueues(data.inputParameterChanges);
  if (data.numSamples == 0 || data.numOutputs == 0) return kResultOk;
  if (data.symbolicSampleSize == kSample64) {
    Run<double>(data);
  } else {
    Run<float>(data);
  }
  return kResultOk;
}

template <class Sample>
void TestGain::Run(ProcessData& data) {
  auto channels = [](AudioBusBuffers& bus) -> Sample** {
    if constexpr (sizeof(Sample) == sizeof(float)) return bus.channelBuffers32;
    else return bus.channelBuffers64;
  };
  AudioBusBuffers& out = data.outputs[0];
  Sample** outs = channels(out);
  if (outs == nullptr) return;
  Sample** ins = data.numInputs > 0 ? channels(data.inputs[0]) : nullptr;
  const int32 inChannels = ins != nullptr ? data.inputs[0].numChannels : 0;
  const int32 outChannels = std::min(out.numChannels, kMaxChannels);

  const bool bypass = mValues[kBypass].load() >= 0.5;
  const double gain = bypass ? 1.0 : std::pow(10.0, GainDb(mValues[kGain].load()) / 20.0);
  const bool delayOn = mValues[kLatency].load() >= 0.5;
  if (delayOn != mDelayWasOn) ClearDelay();
  mDelayWasOn = delayOn;

  const uint32 startPos = mDelayPos;
  // Last channel first: with mono in and stereo out in place, output 0 is the input buffer.
  for (int32 c = outChannels - 1; c >= 0; --c) {
    const Sample* in = inChannels > 0 && ins[std::min(c, inChannels - 1)] != nullptr ? ins[std::min(c, inChannels - 1)]
                                                                                      : nullptr;
    Sample* o = outs[c];
    if (o == nullptr) continue;
    auto& line = mDelay[static_cast<std::size_t>(c)];
    uint32 pos = startPos;
    for (int32 i = 0; i < data.numSamples; ++i) {
      double x = in != nullptr ? static_cast<double>(in[i]) : 0.0;
      if (delayOn) {
        std::swap(x, line[pos]);
        pos = pos + 1 == kLatencySamples ? 0 : pos + 1;
      }
      o[i] = static_cast<Sample>(x * gain);
    }
    if (c == 0) mDelayPos = pos;
  }
  out.silenceFlags = 0;
}

bool TestGain::DescribeParameter(int32 index, ParameterInfo& info) const {
  struct Row {
    const char* title;
    const char* units;
    int32 steps;
    double defaultValue;
    int32 flags;
  };
  static constexpr Row kRows[kNumParams] = {
      {"Gain", "dB", 0, (kDefaultGainDb - kMinGainDb) / (kMaxGainDb - kMinGainDb), ParameterInfo::kCanAutomate},
      {"Latency", "", 1, 0.0, ParameterInfo::kCanAutomate | ParameterInfo::kIsList},
      {"Bypass", "", 1, 0.0, ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass},
  };
  if (index < 0 || index >= kNumParams) return false;
  const Row& row = kRows[index];
  info.id = static_cast<ParamID>(index);
  vst3::CopyToField(info.title, kString128Units, row.title);
  vst3::CopyToField(info.shortTitle, kString128Units, row.title);
  vst3::CopyToField(info.units, kString128Units, row.units);
  info.stepCount = row.steps;
  info.defaultNormalizedValue = row.defaultValue;
  info.unitId = kRootUnitId;
  info.flags = row.flags;
  return true;
}

bool TestGain::ParameterToText(ParamID id, ParamValue normalized, std::string& utf8) const {
  if (id == kGain) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", GainDb(normalized));
    utf8 = text;
    return true;
  }
  if (id == kLatency || id == kBypass) {
    utf8 = normalized >= 0.5 ? "On" : "Off";
    return true;
  }
  return false;
}

bool TestGain::ParameterFromText(ParamID id, std::string_view utf8, ParamValue& normalized) const {
  const std::string text(utf8);
  if (id == kGain) {
    char* end = nullptr;
    const double db = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(db)) return false;
    normalized = std::clamp(GainNormalized(db), 0.0, 1.0);
    return true;
  }
  if (id == kLatency || id == kBypass) {
    if (text != "On" && text != "Off") return false;
    normalized = text == "On" ? 1.0 : 0.0;
    return true;
  }
  return false;
}

ParamValue TestGain::NormalizedToPlain(ParamID id, ParamValue normalized) const {
  if (id == kGain) return GainDb(normalized);
  return normalized >= 0.5 ? 1.0 : 0.0;
}

ParamValue TestGain::PlainToNormalized(ParamID id, ParamValue plain) const {
  if (id == kGain) return GainNormalized(plain);
  return plain >= 0.5 ? 1.0 : 0.0;
}

ParamValue TestGain::NormalizedValue(ParamID id) const { return id < static_cast<ParamID>(kNumParams) ? mValues[id].load() : 0.0; }

bool TestGain::SetNormalizedValue(ParamID id, ParamValue normalized) {
  if (id >= static_cast<ParamID>(kNumParams)) return false;
  const uint32 before = LatencySamples();
  mValues[id].store(normalized);
  if (LatencySamples() != before) RestartComponent(kLatencyChanged);
  return true;
}

bool TestGain::SaveState(std::vector<std::uint8_t>& bytes) {
  bytes.assign(kStateMagic, kStateMagic + sizeof kStateMagic);
  for (const auto& v : mValues) {
    const double value = v.load();
    const auto* raw = reinterpret_cast<const std::uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + sizeof value);
  }
  return true;
}

bool TestGain::LoadState(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != kStateSize || std::memcmp(bytes.data(), kStateMagic, sizeof kStateMagic) != 0) return false;
  double values[kNumParams];
  std::memcpy(values, bytes.data() + sizeof kStateMagic, sizeof values);
  for (double v : values) {
    if (!(v >= 0.0 && v <= 1.0)) return false;
  }
  const uint32 before = LatencySamples();
  for (int i = 0; i < kNumParams; ++i) mValues[static_cast<std::size_t>(i)].store(values[i]);
  if (LatencySamples() != before) RestartComponent(kLatencyChanged);
  return true;
}

}  // namespace testgain
