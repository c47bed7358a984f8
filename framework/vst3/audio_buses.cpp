/*
 * Keeps an input bus list, an output bus list and a list of accepted configurations, and answers
 * the VST 3 bus queries from them. Every indexed call checks the index against Count first, and
 * List returns null for any direction other than input or output, which Count turns into 0.
 * Accepts and Apply work on whole configurations: a wanted one must give an arrangement for each
 * declared bus, and Apply changes arrangements only after Accepts agrees.
 */
#include "framework/vst3/audio_buses.h"

#include <bit>

#include "framework/vst3/strings.h"

namespace vst3 {

using namespace Steinberg::Vst;

void AudioBuses::AddBus(BusDirection dir, std::string name, SpeakerArrangement arrangement, BusType type) {
  // New buses start active; an unknown direction adds nothing.
  if (auto* list = List(dir)) list->push_back({std::move(name), arrangement, type, true});
}

void AudioBuses::AddConfiguration(BusConfiguration configuration) {
  mConfigurations.push_back(std::move(configuration));
}

const std::vector<AudioBuses::Bus>* AudioBuses::List(BusDirection dir) const {
  if (dir == kInput) return &mInputs;
  if (dir == kOutput) return &mOutputs;
  return nullptr;
}

std::vector<AudioBuses::Bus>* AudioBuses::List(BusDirection dir) {
  // The mutable overload reuses the const lookup, so both map directions the same way.
  return const_cast<std::vector<Bus>*>(static_cast<const AudioBuses*>(this)->List(dir));
}

int32 AudioBuses::Count(BusDirection dir) const {
  const auto* list = List(dir);
  return list ? static_cast<int32>(list->size()) : 0;
}

bool AudioBuses::Describe(BusDirection dir, int32 index, BusInfo& info) const {
  if (index < 0 || index >= Count(dir)) return false;
  const Bus& bus = (*List(dir))[static_cast<std::size_t>(index)];
  info = {};
  info.mediaType = kAudio;
  info.direction = dir;
  // The channel count is the number of speaker bits set: stereo, with two speaker bits, gives 2.
  info.channelCount = std::popcount(bus.arrangement);
  CopyToField(info.name, kString128Units, bus.name);
  info.busType = bus.type;
  // Only main buses are flagged active by default; auxiliary buses report no flags.
  info.flags = bus.type == kMain ? static_cast<Steinberg::uint32>(BusInfo::kDefaultActive) : 0u;
  return true;
}

bool AudioBuses::Activate(BusDirection dir, int32 index, bool active) {
  if (index < 0 || index >= Count(dir)) return false;
  (*List(dir))[static_cast<std::size_t>(index)].active = active;
  return true;
}

bool AudioBuses::IsActive(BusDirection dir, int32 index) const {
  return index >= 0 && index < Count(dir) && (*List(dir))[static_cast<std::size_t>(index)].active;
}

bool AudioBuses::Arrangement(BusDirection dir, int32 index, SpeakerArrangement& arrangement) const {
  if (index < 0 || index >= Count(dir)) return false;
  arrangement = (*List(dir))[static_cast<std::size_t>(index)].arrangement;
  return true;
}

int32 AudioBuses::ChannelCount(BusDirection dir, int32 index) const {
  SpeakerArrangement arrangement = 0;
  // An out-of-range index gives 0 channels.
  return Arrangement(dir, index, arrangement) ? std::popcount(arrangement) : 0;
}

bool AudioBuses::Accepts(const BusConfiguration& wanted) const {
  // Sizes are checked first, which also keeps the indexing below within both vectors.
  if (wanted.inputs.size() != mInputs.size() || wanted.outputs.size() != mOutputs.size()) return false;
  // With no configurations added, only the current arrangements pass, so Apply can then only write
  // back what is already there.
  if (mConfigurations.empty()) {
    for (std::size_t i = 0; i < mInputs.size(); ++i)
      if (wanted.inputs[i] != mInputs[i].arrangement) return false;
    for (std::size_t i = 0; i < mOutputs.size(); ++i)
      if (wanted.outputs[i] != mOutputs[i].arrangement) return false;
    return true;
  }
  for (const BusConfiguration& c : mConfigurations) {
    // Both vectors must match exactly, in bus order; the same arrangements in another order fail.
    if (c.inputs == wanted.inputs && c.outputs == wanted.outputs) return true;
  }
  return false;
}

bool AudioBuses::Apply(const BusConfiguration& wanted) {
  if (!Accepts(wanted)) return false;
  for (std::size_t i = 0; i < mInputs.size(); ++i) mInputs[i].arrangement = wanted.inputs[i];
  for (std::size_t i = 0; i < mOutputs.size(); ++i) mOutputs[i].arrangement = wanted.outputs[i];
  return true;
}

}  // namespace vst3
