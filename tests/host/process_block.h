#pragma once
// What a host hands to process: parameter queues, empty event lists, bus buffers, and a
// renderer that feeds planar audio through a processor block by block.

#include <deque>
#include <utility>
#include <vector>

#include "framework/vst3/audio_processor.h"
#include "tests/host/host_object.h"

namespace vst3::testhost {

class ParamValueQueue final : public HostObject<Vst::IParamValueQueue> {
 public:
  explicit ParamValueQueue(Vst::ParamID id) : mId(id) {}

  Vst::ParamID getParameterId() override { return mId; }
  int32 getPointCount() override { return static_cast<int32>(mPoints.size()); }
  tresult getPoint(int32 index, int32* sampleOffset, Vst::ParamValue* value) override;
  tresult addPoint(int32 sampleOffset, Vst::ParamValue value, int32* index) override;

 private:
  Vst::ParamID mId;
  std::vector<std::pair<int32, Vst::ParamValue>> mPoints;
};

class ParameterChanges final : public HostObject<Vst::IParameterChanges> {
 public:
  // Adds a point to the queue of id, making the queue when needed.
  void Add(Vst::ParamID id, int32 sampleOffset, Vst::ParamValue value);
  void Clear() { mQueues.clear(); }

  int32 getParameterCount() override { return static_cast<int32>(mQueues.size()); }
  Vst::IParamValueQueue* getParameterData(int32 index) override;
  Vst::IParamValueQueue* addParameterData(const Vst::ParamID* id, int32* index) override;

 private:
  // A deque keeps queue addresses stable while queues are added.
  std::deque<ParamValueQueue> mQueues;
};

class EmptyEventList final : public HostObject<Vst::IEventList> {
 public:
  int32 getEventCount() override { return 0; }
  tresult getEvent(int32, Vst::Event*) override { return kInvalidArgument; }
  tresult addEvent(Vst::Event*) override { return kResultOk; }
};

template <class Sample>
using Planar = std::vector<std::vector<Sample>>;

struct RenderOptions {
  int32 blockSize = 256;
  int32 processMode = Vst::kRealtime;
  // Output buffers are the input buffers (channel by channel, as far as both go).
  bool inPlace = false;
  // Handed to the first block only.
  ParameterChanges* firstBlockChanges = nullptr;
};

struct RenderResult {
  tresult firstError = kResultOk;
  int32 blocks = 0;
};

// Runs input (one vector per input channel, all of one length) through processor, writing
// outputChannels channels of the same length into output. Each block has one bus each way.
template <class Sample>
RenderResult Render(Vst::IAudioProcessor* processor, const Planar<Sample>& input, int32 outputChannels,
                    Planar<Sample>& output, const RenderOptions& options = {});

// Calls process with no audio, only parameter changes (numSamples 0, no buses).
tresult FlushParameters(Vst::IAudioProcessor* processor, ParameterChanges& changes,
                        int32 symbolicSampleSize = Vst::kSample32);

}  // namespace vst3::testhost
