/*
 * Adapts interleaved float frames to the plug-in's process call. The constructor sizes per-channel
 * buffers once for the 32- or 64-bit sample size in the set-up. Each Process copies a block into
 * them and calls process with one input and one output bus. It then copies the result back
 * interleaved and advances the transport position. Because the buffers never grow, frames must
 * stay within maxSamplesPerBlock.
 */
#include "tools/render/block_processor.h"

#include <string>

#include "tools/tool_failure.h"

namespace ulvaren::tools {

using namespace Steinberg;
using namespace Steinberg::Vst;

BlockProcessor::BlockProcessor(IAudioProcessor* processor, const ProcessSetup& setup, int channels)
    : mProcessor(processor), mSetup(setup), mChannels(channels) {
  // Only the buffer set for the set-up's sample size is filled; Process branches on the same
  // field, so the empty set is never used.
  if (setup.symbolicSampleSize == kSample64) {
    Prepare(m64, setup.maxSamplesPerBlock);
  } else {
    Prepare(m32, setup.maxSamplesPerBlock);
  }
  // An offline render is a transport that plays from the start of the file to its end.
  mContext.state = ProcessContext::kPlaying;
  mContext.sampleRate = setup.sampleRate;
}

template <class Sample>
void BlockProcessor::Prepare(Channels<Sample>& c, int32 frames) {
  // out is a copy of in, so both hold mChannels buffers of frames samples each. The vectors are
  // not resized after this, so the pointers taken below stay valid.
  c.in.assign(static_cast<std::size_t>(mChannels), std::vector<Sample>(static_cast<std::size_t>(frames)));
  c.out = c.in;
  for (int ch = 0; ch < mChannels; ++ch) {
    c.inPointers.push_back(c.in[static_cast<std::size_t>(ch)].data());
    c.outPointers.push_back(c.out[static_cast<std::size_t>(ch)].data());
  }
}

void BlockProcessor::Process(const float* in, float* out, int32 frames, IParameterChanges* changes) {
  if (mSetup.symbolicSampleSize == kSample64) {
    Run(m64, in, out, frames, changes);
  } else {
    Run(m32, in, out, frames, changes);
  }
  // The position moves on after the block, so a failure message reports the block's first frame:
  // the third 512-frame block reports 1024.
  mContext.projectTimeSamples += frames;
  mContext.continousTimeSamples += frames;
}

template <class Sample>
void BlockProcessor::Run(Channels<Sample>& c, const float* in, float* out, int32 frames, IParameterChanges* changes) {
  for (int ch = 0; ch < mChannels; ++ch) {
    Sample* channel = c.inPointers[static_cast<std::size_t>(ch)];
    // Channel ch of frame i sits at in[i * mChannels + ch]; with 2 channels, the right sample of
    // frame 3 is in[7].
    for (int32 i = 0; i < frames; ++i) channel[i] = static_cast<Sample>(in[i * mChannels + ch]);
  }

  AudioBusBuffers inputs{};
  AudioBusBuffers outputs{};
  inputs.numChannels = outputs.numChannels = mChannels;
  // Picks at compile time the buffer member that matches Sample.
  if constexpr (sizeof(Sample) == sizeof(float)) {
    inputs.channelBuffers32 = c.inPointers.data();
    outputs.channelBuffers32 = c.outPointers.data();
  } else {
    inputs.channelBuffers64 = c.inPointers.data();
    outputs.channelBuffers64 = c.outPointers.data();
  }
  // Cleared before each call, so the output queues hold only what the plug-in writes in this
  // block.
  mOutputChanges.Clear();

  ProcessData data{};
  data.processMode = mSetup.processMode;
  data.symbolicSampleSize = mSetup.symbolicSampleSize;
  data.numSamples = frames;
  data.numInputs = 1;
  data.numOutputs = 1;
  data.inputs = &inputs;
  data.outputs = &outputs;
  data.inputParameterChanges = changes;
  data.outputParameterChanges = &mOutputChanges;
  data.processContext = &mContext;
  if (mProcessor->process(&data) != kResultOk)
    FailInput("the plug-in failed to process the block at frame " + std::to_string(mContext.projectTimeSamples));

  for (int ch = 0; ch < mChannels; ++ch) {
    const Sample* channel = c.outPointers[static_cast<std::size_t>(ch)];
    for (int32 i = 0; i < frames; ++i) out[i * mChannels + ch] = static_cast<float>(channel[i]);
  }
}

}  // namespace ulvaren::tools
