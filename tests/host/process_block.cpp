/*
 * Implements the parameter queues and change lists a host hands to process, plus Render, which
 * feeds a whole planar signal to a processor in fixed-size blocks through per-block buffers and
 * copies each block's output back. FlushParameters sends parameter changes with no audio. Render
 * is defined here and instantiated for float and double.
 */
#include "tests/host/process_block.h"

#include <algorithm>

namespace vst3::testhost {

tresult ParamValueQueue::getPoint(int32 index, int32* sampleOffset, Vst::ParamValue* value) {
  if (index < 0 || index >= getPointCount() || sampleOffset == nullptr || value == nullptr) return kInvalidArgument;
  *sampleOffset = mPoints[static_cast<std::size_t>(index)].first;
  *value = mPoints[static_cast<std::size_t>(index)].second;
  return kResultOk;
}

tresult ParamValueQueue::addPoint(int32 sampleOffset, Vst::ParamValue value, int32* index) {
  // Points are appended in call order, never sorted or merged.
  mPoints.emplace_back(sampleOffset, value);
  if (index != nullptr) *index = getPointCount() - 1;
  return kResultOk;
}

void ParameterChanges::Add(Vst::ParamID id, int32 sampleOffset, Vst::ParamValue value) {
  int32 index = 0;
  // addParameterData reuses the queue that already exists for this id, so repeated Adds for one id
  // become successive points in a single queue.
  addParameterData(&id, &index)->addPoint(sampleOffset, value, nullptr);
}

Vst::IParamValueQueue* ParameterChanges::getParameterData(int32 index) {
  if (index < 0 || index >= getParameterCount()) return nullptr;
  return &mQueues[static_cast<std::size_t>(index)];
}

Vst::IParamValueQueue* ParameterChanges::addParameterData(const Vst::ParamID* id, int32* index) {
  if (id == nullptr) return nullptr;
  // Linear search for a queue of this id; a new queue is added only when none matches.
  for (std::size_t i = 0; i < mQueues.size(); ++i) {
    if (mQueues[i].getParameterId() == *id) {
      if (index != nullptr) *index = static_cast<int32>(i);
      return &mQueues[i];
    }
  }
  mQueues.emplace_back(*id);
  if (index != nullptr) *index = getParameterCount() - 1;
  return &mQueues.back();
}

namespace {

template <class Sample>
Sample** ChannelPointers(Vst::AudioBusBuffers& bus);
template <>
float** ChannelPointers<float>(Vst::AudioBusBuffers& bus) { return bus.channelBuffers32; }
template <>
double** ChannelPointers<double>(Vst::AudioBusBuffers& bus) { return bus.channelBuffers64; }

template <class Sample>
void SetChannelPointers(Vst::AudioBusBuffers& bus, Sample** pointers) {
  // float selects the 32-bit pointer field; any other sample type selects the 64-bit one.
  if constexpr (sizeof(Sample) == sizeof(float)) bus.channelBuffers32 = pointers;
  else bus.channelBuffers64 = pointers;
}

}  // namespace

template <class Sample>
RenderResult Render(Vst::IAudioProcessor* processor, const Planar<Sample>& input, int32 outputChannels,
                    Planar<Sample>& output, const RenderOptions& options) {
  RenderResult result;
  // Every input channel is taken to be as long as channel 0; with no input channels the length is
  // 0, no block runs, and output holds outputChannels empty vectors.
  const std::size_t length = input.empty() ? 0 : input[0].size();
  const auto inputChannels = static_cast<int32>(input.size());
  // The output starts out zeroed at its full length.
  output.assign(static_cast<std::size_t>(outputChannels), std::vector<Sample>(length, Sample(0)));

  // A block size of 0 or less is treated as 1.
  const std::size_t block = static_cast<std::size_t>(std::max(1, options.blockSize));
  // Per-block buffers, as a host keeps its own; the plug-in never sees the caller's vectors.
  Planar<Sample> in(static_cast<std::size_t>(inputChannels), std::vector<Sample>(block));
  Planar<Sample> out(static_cast<std::size_t>(outputChannels), std::vector<Sample>(block));
  std::vector<Sample*> inPointers;
  std::vector<Sample*> outPointers;
  for (auto& c : in) inPointers.push_back(c.data());
  for (int32 c = 0; c < outputChannels; ++c) {
    // In place, output channel c reuses input channel c's buffer, so the plug-in sees the same
    // pointer on both buses; output channels beyond the inputs keep their own buffers.
    const bool shared = options.inPlace && c < inputChannels;
    outPointers.push_back(shared ? in[static_cast<std::size_t>(c)].data() : out[static_cast<std::size_t>(c)].data());
  }

  ParameterChanges noChanges;
  ParameterChanges outChanges;
  EmptyEventList inEvents;
  EmptyEventList outEvents;
  Vst::ProcessContext context{};
  context.state = Vst::ProcessContext::kPlaying;
  context.sampleRate = 48000.0;

  // For 2500 samples and blocks of 1024 the loop runs three times, with 1024, 1024 and 452
  // samples, and reports blocks = 3.
  for (std::size_t start = 0; start < length; start += block) {
    const std::size_t n = std::min(block, length - start);
    for (int32 c = 0; c < inputChannels; ++c) {
      std::copy_n(input[static_cast<std::size_t>(c)].begin() + static_cast<std::ptrdiff_t>(start), n,
                  in[static_cast<std::size_t>(c)].begin());
    }
    Vst::AudioBusBuffers inBus{};
    inBus.numChannels = inputChannels;
    SetChannelPointers(inBus, inPointers.data());
    Vst::AudioBusBuffers outBus{};
    outBus.numChannels = outputChannels;
    SetChannelPointers(outBus, outPointers.data());

    Vst::ProcessData data{};
    data.processMode = options.processMode;
    data.symbolicSampleSize = sizeof(Sample) == sizeof(float) ? Vst::kSample32 : Vst::kSample64;
    data.numSamples = static_cast<int32>(n);
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inBus;
    data.outputs = &outBus;
    data.inputParameterChanges =
        result.blocks == 0 && options.firstBlockChanges != nullptr ? options.firstBlockChanges : &noChanges;
    data.outputParameterChanges = &outChanges;
    data.inputEvents = &inEvents;
    data.outputEvents = &outEvents;
    data.processContext = &context;

    const tresult r = processor->process(&data);
    // Only the first non-OK result is kept, and rendering continues through the remaining blocks.
    if (r != kResultOk && result.firstError == kResultOk) result.firstError = r;
    ++result.blocks;
    // Project time advances by each block's length, so the second block of 1024 samples starts at
    // sample 1024.
    context.projectTimeSamples += static_cast<int64>(n);

    for (int32 c = 0; c < outputChannels; ++c) {
      // Reads through the bus's own pointers, so in place the result comes from the shared input
      // buffer.
      const Sample* from = ChannelPointers<Sample>(outBus)[c];
      std::copy_n(from, n, output[static_cast<std::size_t>(c)].begin() + static_cast<std::ptrdiff_t>(start));
    }
  }
  return result;
}

// Explicit instantiations, because the template body exists only in this file.
template RenderResult Render<float>(Vst::IAudioProcessor*, const Planar<float>&, int32, Planar<float>&,
                                    const RenderOptions&);
template RenderResult Render<double>(Vst::IAudioProcessor*, const Planar<double>&, int32, Planar<double>&,
                                     const RenderOptions&);

tresult FlushParameters(Vst::IAudioProcessor* processor, ParameterChanges& changes, int32 symbolicSampleSize) {
  EmptyEventList events;
  // Zero samples and no buses: only the parameter changes and an EmptyEventList reach the
  // processor.
  Vst::ProcessData data{};
  data.symbolicSampleSize = symbolicSampleSize;
  data.inputParameterChanges = &changes;
  data.inputEvents = &events;
  return processor->process(&data);
}

}  // namespace vst3::testhost
