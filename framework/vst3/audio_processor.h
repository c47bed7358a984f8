#pragma once
// The audio side of the component: arrangements, processing set-up and the block call.

#include <cstddef>

#include "framework/vst3/events.h"
#include "framework/vst3/parameter_changes.h"
#include "framework/vst3/process_context.h"
#include "framework/vst3/vst_types.h"

namespace Steinberg::Vst {

namespace SpeakerArr {
inline constexpr Speaker kSpeakerL = 1 << 0;
inline constexpr Speaker kSpeakerR = 1 << 1;
inline constexpr Speaker kSpeakerC = 1 << 2;
inline constexpr Speaker kSpeakerLfe = 1 << 3;
inline constexpr Speaker kSpeakerLs = 1 << 4;
inline constexpr Speaker kSpeakerRs = 1 << 5;
inline constexpr Speaker kSpeakerM = 1 << 19;

inline constexpr SpeakerArrangement kEmpty = 0;
inline constexpr SpeakerArrangement kMono = kSpeakerM;
inline constexpr SpeakerArrangement kStereo = kSpeakerL | kSpeakerR;
}  // namespace SpeakerArr

enum SymbolicSampleSizes : int32 { kSample32 = 0, kSample64 = 1 };
enum ProcessModes : int32 { kRealtime = 0, kPrefetch = 1, kOffline = 2 };

inline constexpr uint32 kNoTail = 0;
inline constexpr uint32 kInfiniteTail = 0xFFFFFFFF;

struct ProcessSetup {
  int32 processMode;
  int32 symbolicSampleSize;
  int32 maxSamplesPerBlock;
  SampleRate sampleRate;
};
static_assert(sizeof(ProcessSetup) == 24 && alignof(ProcessSetup) == 8);
static_assert(offsetof(ProcessSetup, maxSamplesPerBlock) == 8 && offsetof(ProcessSetup, sampleRate) == 16);

struct AudioBusBuffers {
  int32 numChannels;
  // Bit n set: channel n is silent.
  uint64 silenceFlags;
  // symbolicSampleSize of the block chooses the member. Null for an inactive bus.
  union {
    Sample32** channelBuffers32;
    Sample64** channelBuffers64;
  };
};
static_assert(sizeof(AudioBusBuffers) == 24 && alignof(AudioBusBuffers) == 8);
static_assert(offsetof(AudioBusBuffers, silenceFlags) == 8 && offsetof(AudioBusBuffers, channelBuffers32) == 16);

struct ProcessData {
  int32 processMode;
  int32 symbolicSampleSize;
  // May be 0: a call that only passes parameter changes.
  int32 numSamples;
  int32 numInputs;
  int32 numOutputs;
  AudioBusBuffers* inputs;
  AudioBusBuffers* outputs;
  IParameterChanges* inputParameterChanges;
  IParameterChanges* outputParameterChanges;
  IEventList* inputEvents;
  IEventList* outputEvents;
  // May be null.
  ProcessContext* processContext;
};
static_assert(sizeof(ProcessData) == 80 && alignof(ProcessData) == 8);
static_assert(offsetof(ProcessData, numOutputs) == 16 && offsetof(ProcessData, inputs) == 24 &&
              offsetof(ProcessData, outputs) == 32 && offsetof(ProcessData, inputParameterChanges) == 40 &&
              offsetof(ProcessData, outputParameterChanges) == 48 && offsetof(ProcessData, inputEvents) == 56 &&
              offsetof(ProcessData, outputEvents) == 64 && offsetof(ProcessData, processContext) == 72);

class IAudioProcessor : public FUnknown {
 public:
  // Bus calls, as IComponent's: no lock of ours, one at a time outside processing. While
  // inactive; kResultTrue when accepted, otherwise kResultFalse and the arrangements stay as they
  // were.
  virtual tresult setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                     int32 numOuts) = 0;
  virtual tresult getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement* arr) = 0;
  // [any] kResultTrue when the sample size is supported.
  virtual tresult canProcessSampleSize(int32 symbolicSampleSize) = 0;
  // [any]; asked again after restartComponent(kLatencyChanged).
  virtual uint32 getLatencySamples() = 0;
  // [host-call lock], and its OnReset [reset]; while inactive.
  virtual tresult setupProcessing(ProcessSetup* setup) = 0;
  // [reset], while active, never concurrently with process: hosts may call it on their audio
  // thread.
  virtual tresult setProcessing(TBool state) = 0;
  // [audio], while processing.
  virtual tresult process(ProcessData* data) = 0;
  // [any]
  virtual uint32 getTailSamples() = 0;

  static constexpr Uid iid = MakeUid(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);
};

}  // namespace Steinberg::Vst
