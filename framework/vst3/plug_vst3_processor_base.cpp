/*
 * Turns the host's process calls into framework blocks of doubles. Channel counts are taken from
 * each call's first input bus and first output bus only. The slices are handed to ProcessBuffers
 * one after another. 64-bit calls pass the host's pointers, offset to the slice, so nothing is
 * copied. 32-bit calls copy each slice into double storage sized by the last set-up, and copy the
 * results back to float after each slice.
 */
#include "framework/vst3/plug_vst3_processor_base.h"

#include <algorithm>

namespace iplug {

using namespace Steinberg::Vst;

namespace {

template <class Sample>
Sample** Channels(AudioBusBuffers& bus) {
  // The sample type is chosen by its size: float selects the 32-bit pointers and double the 64-bit
  // ones.
  if constexpr (sizeof(Sample) == sizeof(float)) return bus.channelBuffers32;
  else return bus.channelBuffers64;
}

// The channels of the first bus that can be used: up to the first missing pointer, at most max.
template <class Sample>
int UsableChannels(AudioBusBuffers* buses, Steinberg::int32 count, int max) {
  if (buses == nullptr || count <= 0) return 0;
  Sample** channels = Channels<Sample>(buses[0]);
  if (channels == nullptr) return 0;
  // Clamping makes a negative count 0 and caps it at the configured maximum. For example, a bus of
  // 4 channels with max 2 and channel 1 null gives 1.
  const int n = std::clamp(buses[0].numChannels, 0, max);
  for (int c = 0; c < n; ++c)
    if (channels[c] == nullptr) return c;
  return n;
}

}  // namespace

IPlugVST3ProcessorBase::IPlugVST3ProcessorBase(const Config& config)
    : IPlugProcessor(config),
      mMaxInputs(MaxNChannels(kInput)),
      mMaxOutputs(MaxNChannels(kOutput)),
      mInputs(static_cast<std::size_t>(std::max(mMaxInputs, 1))),
      mOutputs(static_cast<std::size_t>(std::max(mMaxOutputs, 1))) {
  // The storage exists before any set-up, so a process call that comes before setupProcessing
  // still has buffers.
  AllocateConversionBuffers(kDefaultBlockSize);
}

void IPlugVST3ProcessorBase::AllocateConversionBuffers(int maxBlock) {
  // A repeated set-up with the same block size keeps the existing storage.
  if (maxBlock == mBufferFrames) return;
  mInputStorage.assign(static_cast<std::size_t>(mMaxInputs) * static_cast<std::size_t>(maxBlock), 0.0);
  mOutputStorage.assign(static_cast<std::size_t>(mMaxOutputs) * static_cast<std::size_t>(maxBlock), 0.0);
  mBufferFrames = maxBlock;
}

void IPlugVST3ProcessorBase::SetupVST3Processing(const ProcessSetup& setup) {
  // The buffers are resized before PrepareProcessing, so they match the block size that OnReset
  // sees.
  AllocateConversionBuffers(setup.maxSamplesPerBlock);
  SetRenderingOffline(setup.processMode == kOffline);
  PrepareProcessing(setup.sampleRate, setup.maxSamplesPerBlock);
}

void IPlugVST3ProcessorBase::ProcessVST3Audio(ProcessData& data) {
  // A call with zero or negative frames does nothing, and its silence flags are left untouched.
  if (data.numSamples <= 0) return;
  // Any sample size other than kSample64 is treated as 32-bit.
  if (data.symbolicSampleSize == kSample64) {
    ProcessSlices<double>(data, UsableChannels<double>(data.inputs, data.numInputs, mMaxInputs),
                          UsableChannels<double>(data.outputs, data.numOutputs, mMaxOutputs));
  } else {
    ProcessSlices<float>(data, UsableChannels<float>(data.inputs, data.numInputs, mMaxInputs),
                         UsableChannels<float>(data.outputs, data.numOutputs, mMaxOutputs));
  }
  // Every output bus is marked as not silent, including buses that received no audio.
  for (Steinberg::int32 b = 0; b < data.numOutputs; ++b) data.outputs[b].silenceFlags = 0;
}

template <class Sample>
void IPlugVST3ProcessorBase::ProcessSlices(ProcessData& data, int nIn, int nOut) {
  Sample** ins = nIn > 0 ? Channels<Sample>(data.inputs[0]) : nullptr;
  Sample** outs = nOut > 0 ? Channels<Sample>(data.outputs[0]) : nullptr;
  // The slice is capped by the storage size, so 32-bit copies stay inside each channel's area. For
  // example, a block size of 512 and a 1200-frame call give slices of 512, 512 and 176.
  const int slice = std::max(1, std::min(GetBlockSize(), mBufferFrames));
  for (int start = 0; start < data.numSamples; start += slice) {
    const int n = std::min(slice, data.numSamples - start);
    for (int c = 0; c < nIn; ++c) {
      if constexpr (sizeof(Sample) == sizeof(double)) {
        mInputs[c] = ins[c] + start;
      } else {
        // Each channel owns mBufferFrames doubles in the storage, laid out one channel after
        // another.
        double* in = mInputStorage.data() + static_cast<std::size_t>(c) * static_cast<std::size_t>(mBufferFrames);
        std::copy_n(ins[c] + start, n, in);
        mInputs[c] = in;
      }
    }
    for (int c = 0; c < nOut; ++c) {
      if constexpr (sizeof(Sample) == sizeof(double)) {
        mOutputs[c] = outs[c] + start;
      } else {
        mOutputs[c] = mOutputStorage.data() + static_cast<std::size_t>(c) * static_cast<std::size_t>(mBufferFrames);
      }
    }
    // Null pointers are passed when a side has no usable channels.
    ProcessBuffers(nIn > 0 ? mInputs.data() : nullptr, nIn, nOut > 0 ? mOutputs.data() : nullptr, nOut, n);
    if constexpr (sizeof(Sample) == sizeof(float)) {
      for (int c = 0; c < nOut; ++c) {
        // Each 32-bit slice is converted back into the host's float buffers before the next slice
        // reuses the storage.
        for (int i = 0; i < n; ++i) outs[c][start + i] = static_cast<float>(mOutputs[c][i]);
      }
    }
  }
}

}  // namespace iplug
