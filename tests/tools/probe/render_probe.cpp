/*
 * Implements the render probe's processing and its four parameters on top of
 * SingleComponentEffect. Parameter values live as normalised atomics in mValues: the host writes
 * them on the main thread, and OnProcess applies the last point of each incoming queue. OnProcess
 * reads Mode and Fail from mValues to choose its gain and whether to fail, and it publishes the
 * plain Reduction as a negative dB figure in mReported, which getGainReductionValueInDb returns on
 * any thread. The Normalized/Plain conversions and DescribeParameter give the framework the ranges
 * and steps it shows to the host.
 */
#include "tests/tools/probe/render_probe.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "framework/vst3/strings.h"

namespace renderprobe {

// Every parameter starts at normalised 0. The probe offers stereo buses and accepts mono-to-mono
// or stereo-to-stereo.
RenderProbe::RenderProbe() {
  for (auto& v : mValues) v = 0.0;
  Buses().AddBus(kInput, "Input", SpeakerArr::kStereo);
  Buses().AddBus(kOutput, "Output", SpeakerArr::kStereo);
  Buses().AddConfiguration({{SpeakerArr::kMono}, {SpeakerArr::kMono}});
  Buses().AddConfiguration({{SpeakerArr::kStereo}, {SpeakerArr::kStereo}});
}

// The cast picks the IAudioProcessor path to FUnknown among the two bases. On allocation failure,
// nothrow new gives null.
FUnknown* RenderProbe::Create(void* /*context*/) {
  return static_cast<IAudioProcessor*>(new (std::nothrow) RenderProbe);
}

// IGainReductionInfo is answered here, and every other interface goes to the base.
tresult RenderProbe::queryInterface(const TUID iid, void** obj) {
  if (obj != nullptr && Answer<Presonus::IGainReductionInfo>(this, iid, obj)) return kResultOk;
  return SingleComponentEffect::queryInterface(iid, obj);
}

// Only an exact match with 44100, 48000 or 96000 Hz is accepted; 22050 gets kResultFalse.
tresult RenderProbe::OnSetupProcessing(const ProcessSetup& setup) {
  const bool accepted = std::find(std::begin(kAcceptedRatesHz), std::end(kAcceptedRatesHz), setup.sampleRate) !=
                        std::end(kAcceptedRatesHz);
  return accepted ? kResultOk : kResultFalse;
}

tresult RenderProbe::OnProcess(ProcessData& data) {
  // Only the last point of a queue counts. Points for unknown ids, or with values outside 0..1,
  // are ignored.
  if (IParameterChanges* changes = data.inputParameterChanges) {
    for (int32 i = 0; i < changes->getParameterCount(); ++i) {
      IParamValueQueue* queue = changes->getParameterData(i);
      int32 offset = 0;
      ParamValue value = 0.0;
      const int32 points = queue != nullptr ? queue->getPointCount() : 0;
      if (points > 0 && queue->getParameterId() < static_cast<ParamID>(kNumParams) &&
          queue->getPoint(points - 1, &offset, &value) == kResultOk && value >= 0.0 && value <= 1.0)
        mValues[queue->getParameterId()].store(value);
    }
  }
  // Empty blocks still apply parameter changes, but they do not count as the first block and do
  // not update the reported reduction.
  if (data.numSamples == 0 || data.numOutputs == 0) return kResultOk;
  // mProcessedOne is set only after a block that did process, so with Fail on, the first block
  // succeeds and the second fails. With a block size of 100 that is the block at frame 100.
  if (mValues[kFail].load() >= 0.5 && mProcessedOne) return kInternalError;
  mProcessedOne = true;
  // Both the set-up and this block must be offline. Otherwise the gain is 0 and the outputs are
  // silence.
  const bool offline = data.processMode == kOffline && Setup().processMode == kOffline;
  // For example, Mode at normalised 0.5 gives plain round(1.0) = 1, so the gain is 2.
  const double gain = offline ? 1.0 + NormalizedToPlain(kMode, mValues[kMode].load()) : 0.0;
  if (data.symbolicSampleSize == kSample64) {
    Run<double>(data, gain);
  } else {
    Run<float>(data, gain);
  }
  // For example, Reduction at normalised 0.25 gives 6 dB, which is published as -6.
  mReported.store(-NormalizedToPlain(kReduction, mValues[kReduction].load()));
  return kResultOk;
}

template <class Sample>
void RenderProbe::Run(ProcessData& data, double gain) {
  // Selects the 32-bit or 64-bit channel pointers to match Sample.
  auto channels = [](AudioBusBuffers& bus) -> Sample** {
    if constexpr (sizeof(Sample) == sizeof(float)) return bus.channelBuffers32;
    else return bus.channelBuffers64;
  };
  Sample** outs = channels(data.outputs[0]);
  Sample** ins = data.numInputs > 0 ? channels(data.inputs[0]) : nullptr;
  for (int32 c = 0; c < data.outputs[0].numChannels; ++c) {
    // Output channels with no matching input channel, or any output when there is no input bus,
    // are filled with zeros.
    const Sample* in = ins != nullptr && c < data.inputs[0].numChannels ? ins[c] : nullptr;
    for (int32 i = 0; i < data.numSamples; ++i) outs[c][i] = static_cast<Sample>(in != nullptr ? in[i] * gain : 0.0);
  }
}

bool RenderProbe::DescribeParameter(int32 index, ParameterInfo& info) const {
  struct Row {
    const char* title;
    int32 steps;
    int32 flags;
  };
  // Rows are indexed by ParamID. Mode is a list with two steps, Meter is read-only, and Fail is a
  // one-step switch.
  static constexpr Row kRows[kNumParams] = {
      {"Reduction", 0, ParameterInfo::kCanAutomate},
      {"Mode", kModeSteps, ParameterInfo::kCanAutomate | ParameterInfo::kIsList},
      {"Meter", 0, ParameterInfo::kIsReadOnly},
      {"Fail", 1, ParameterInfo::kNoFlags},
  };
  // Only indices 0 to 3 describe a parameter.
  if (index < 0 || index >= kNumParams) return false;
  info.id = static_cast<ParamID>(index);
  vst3::CopyToField(info.title, kString128Units, kRows[index].title);
  vst3::CopyToField(info.shortTitle, kString128Units, kRows[index].title);
  vst3::CopyToField(info.units, kString128Units, "");
  info.stepCount = kRows[index].steps;
  info.defaultNormalizedValue = 0.0;
  info.unitId = kRootUnitId;
  info.flags = kRows[index].flags;
  return true;
}

ParamValue RenderProbe::NormalizedToPlain(ParamID id, ParamValue normalized) const {
  if (id == kReduction) return normalized * kMaxReductionDb;
  // Rounds to the nearest step; for example, 0.4 * 2 = 0.8 gives 1.
  if (id == kMode) return std::round(normalized * kModeSteps);
  // Fail's plain value is 0 or 1, with 0.5 as the boundary.
  if (id == kFail) return std::round(normalized);
  return normalized;
}

ParamValue RenderProbe::PlainToNormalized(ParamID id, ParamValue plain) const {
  if (id == kReduction) return plain / kMaxReductionDb;
  // Mode's plain value 1 maps to 0.5. The result is not clamped.
  if (id == kMode) return plain / kModeSteps;
  return plain;
}

ParamValue RenderProbe::NormalizedValue(ParamID id) const {
  // Ids past the last parameter read as 0.
  return id < static_cast<ParamID>(kNumParams) ? mValues[id].load() : 0.0;
}

bool RenderProbe::SetNormalizedValue(ParamID id, ParamValue normalized) {
  if (id >= static_cast<ParamID>(kNumParams)) return false;
  // The value is stored as given. Only the queue path in OnProcess rejects values outside 0..1.
  mValues[id].store(normalized);
  return true;
}

}  // namespace renderprobe
