#pragma once
// The controller half of the VST 3 binding: the framework's parameters as VST 3 describes them,
// the host's bypass parameter that follows them, and the track the host reports through the
// channel context.

#include <atomic>
#include <string>

#include "framework/iplug/param.h"
#include "framework/vst3/edit_controller.h"
#include "framework/vst3/messages.h"

namespace iplug {

class IPlugVST3ControllerBase {
 public:
  // The host's bypass parameter has the id after the plug-in's last one.
  static constexpr const char* kBypassTitle = "Bypass";

  // --- The track, as the host last described it [host-call lock] -------------------------

  // False until the host has sent a channel context.
  bool HasChannelContext() const { return mHasChannelContext; }
  // UTF-8; empty when the host gave no name.
  const std::string& GetChannelName() const { return mChannelName; }
  // The host's index of the track (Ardour counts from 1); 0 when not given.
  int GetChannelIndex() const { return mChannelIndex; }
  // ARGB: alpha in the top byte, then red, green, blue; 0 when not given.
  Steinberg::uint32 GetChannelColor() const { return mChannelColor; }

 protected:
  // [any] (parameter descriptions never change).
  static void DescribeParam(const IParam& param, Steinberg::Vst::ParamID id, Steinberg::Vst::ParameterInfo& info);
  static void DescribeBypass(Steinberg::Vst::ParamID id, Steinberg::Vst::ParameterInfo& info);
  static const char* BypassText(double normalized) { return normalized >= 0.5 ? "on" : "off"; }

  // [any] The host bypass as a normalised value: written by the host's setParamNormalized and
  // state calls and by [audio] (the block's parameter changes), read by both.
  double GetHostBypass() const { return mHostBypass.load(std::memory_order_relaxed); }
  void SetHostBypass(double normalized) { mHostBypass.store(normalized >= 0.5 ? 1.0 : 0.0, std::memory_order_relaxed); }

  // [host-call lock] Takes every key the list holds; a key it lacks is forgotten.
  void StoreChannelContext(Steinberg::Vst::IAttributeList& list);

 private:
  std::atomic<double> mHostBypass{0.0};
  bool mHasChannelContext = false;
  std::string mChannelName;
  int mChannelIndex = 0;
  Steinberg::uint32 mChannelColor = 0;
};

}  // namespace iplug
