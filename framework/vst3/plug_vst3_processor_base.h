#pragma once
// The processing half of the VST 3 binding: turns the host's process calls into the framework's
// 64-bit blocks. 32-bit blocks go through double buffers sized when processing is set up;
// blocks longer than the announced maximum are split; channel counts come from each block.

#include <vector>

#include "framework/iplug/plug_processor.h"
#include "framework/vst3/audio_processor.h"

namespace iplug {

class IPlugVST3ProcessorBase : public IPlugProcessor {
 public:
  explicit IPlugVST3ProcessorBase(const Config& config);

 protected:
  // [reset], with the host-call lock held too: sizes the conversion buffers for the set-up's block
  // size, takes its offline mode, then PrepareProcessing (which calls OnReset). The set-up is
  // checked.
  void SetupVST3Processing(const Steinberg::Vst::ProcessSetup& setup);

  // [audio], after the block's parameter changes and bypass were applied: the audio of one
  // process call, in slices of at most GetBlockSize frames. Allocates nothing.
  void ProcessVST3Audio(Steinberg::Vst::ProcessData& data);

 private:
  template <class Sample>
  void ProcessSlices(Steinberg::Vst::ProcessData& data, int nIn, int nOut);
  void AllocateConversionBuffers(int maxBlock);

  int mMaxInputs;
  int mMaxOutputs;
  int mBufferFrames = 0;
  // 32-bit blocks: the doubles the framework works on, channel after channel.
  std::vector<double> mInputStorage;
  std::vector<double> mOutputStorage;
  // Channel pointers of the current slice (into the host's 64-bit buffers or the storage).
  std::vector<double*> mInputs;
  std::vector<double*> mOutputs;
};

}  // namespace iplug
