#pragma once
// Runs the plug-in's process call on interleaved float frames: de-interleaves into the channel
// buffers of the chosen sample size, passes the block's parameter changes and a transport
// position, and interleaves the output. Buffers are sized once for the largest block.

#include <cstdint>
#include <vector>

#include "framework/vst3/audio_processor.h"
#include "tools/render/host_objects.h"

namespace ulvaren::tools {

class BlockProcessor {
 public:
  // Queues the plug-in may write back per block: far more than any meter or readout needs.
  static constexpr int32 kOutputQueues = 256;

  BlockProcessor(Steinberg::Vst::IAudioProcessor* processor, const Steinberg::Vst::ProcessSetup& setup,
                 int channels);

  // frames <= the set-up's block size. changes may be null. Throws ToolFailure (bad input) when
  // the plug-in reports a failed block.
  void Process(const float* in, float* out, int32 frames, Steinberg::Vst::IParameterChanges* changes);

 private:
  template <class Sample>
  struct Channels {
    std::vector<std::vector<Sample>> in;
    std::vector<std::vector<Sample>> out;
    std::vector<Sample*> inPointers;
    std::vector<Sample*> outPointers;
  };
  template <class Sample>
  void Prepare(Channels<Sample>& c, int32 frames);
  template <class Sample>
  void Run(Channels<Sample>& c, const float* in, float* out, int32 frames, Steinberg::Vst::IParameterChanges* changes);

  Steinberg::Vst::IAudioProcessor* mProcessor;
  Steinberg::Vst::ProcessSetup mSetup;
  int mChannels;
  Channels<float> m32;
  Channels<double> m64;
  BlockParameterChanges mOutputChanges{kOutputQueues};
  Steinberg::Vst::ProcessContext mContext{};
};

}  // namespace ulvaren::tools
