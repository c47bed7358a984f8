#pragma once
// The audio buses an effect declares and the arrangements it accepts for them. Declared in the
// effect's constructor, then kept by the host's bus calls, which take no lock of ours (one at a
// time, outside processing). [audio] reads only Count, fixed since the constructor, and takes
// channel counts from each block's own buffers instead.

#include <string>
#include <vector>

#include "framework/vst3/audio_processor.h"
#include "framework/vst3/component.h"

namespace vst3 {

using Steinberg::int32;
using Steinberg::Vst::BusDirection;
using Steinberg::Vst::SpeakerArrangement;

// One accepted combination: an arrangement per input bus and per output bus, in bus order.
struct BusConfiguration {
  std::vector<SpeakerArrangement> inputs;
  std::vector<SpeakerArrangement> outputs;
};

class AudioBuses {
 public:
  void AddBus(BusDirection dir, std::string name, SpeakerArrangement arrangement,
              Steinberg::Vst::BusType type = Steinberg::Vst::kMain);
  // With no configuration added, the declared arrangements are the only ones accepted.
  void AddConfiguration(BusConfiguration configuration);

  int32 Count(BusDirection dir) const;
  bool Describe(BusDirection dir, int32 index, Steinberg::Vst::BusInfo& info) const;
  bool Activate(BusDirection dir, int32 index, bool active);
  bool IsActive(BusDirection dir, int32 index) const;
  bool Arrangement(BusDirection dir, int32 index, SpeakerArrangement& arrangement) const;
  int32 ChannelCount(BusDirection dir, int32 index) const;

  bool Accepts(const BusConfiguration& wanted) const;
  // Applies the arrangements when accepted; otherwise nothing changes.
  bool Apply(const BusConfiguration& wanted);

 private:
  struct Bus {
    std::string name;
    SpeakerArrangement arrangement;
    Steinberg::Vst::BusType type;
    bool active;
  };
  const std::vector<Bus>* List(BusDirection dir) const;
  std::vector<Bus>* List(BusDirection dir);

  std::vector<Bus> mInputs;
  std::vector<Bus> mOutputs;
  std::vector<BusConfiguration> mConfigurations;
};

}  // namespace vst3
