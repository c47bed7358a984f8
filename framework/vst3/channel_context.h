#pragma once
// The track (channel) the plug-in sits on, as the host describes it.

#include "framework/vst3/messages.h"

namespace Steinberg::Vst::ChannelContext {

// ARGB: alpha in bits 31-24, then red, green, blue.
using ColorSpec = uint32;

enum ChannelPluginLocation : int32 { kPreVolumeFader = 0, kPostVolumeFader = 1, kUsedAsPanner = 2 };

// The keys of the attribute list, exact and lower case.
inline constexpr char kChannelNameKey[] = "channel name";
// Not reliable: Ardour 7 reports a wrong length; read the name up to its 0 unit.
inline constexpr char kChannelNameLengthKey[] = "channel name length";
inline constexpr char kChannelUIDKey[] = "channel uid";
inline constexpr char kChannelUIDLengthKey[] = "channel uid length";
inline constexpr char kChannelRuntimeIDKey[] = "channel runtime id";
inline constexpr char kChannelColorKey[] = "channel color";
inline constexpr char kChannelIndexKey[] = "channel index";
inline constexpr char kChannelIndexNamespaceOrderKey[] = "channel index namespace order";
inline constexpr char kChannelIndexNamespaceKey[] = "channel index namespace";
inline constexpr char kChannelIndexNamespaceLengthKey[] = "channel index namespace length";
inline constexpr char kChannelImageKey[] = "channel image";
inline constexpr char kChannelPluginLocationKey[] = "channel plugin location";

// [host-call lock] (IPlugVST3 takes it); called again whenever the track changes. The list is
// borrowed for the call.
class IInfoListener : public FUnknown {
 public:
  virtual tresult setChannelContextInfos(IAttributeList* list) = 0;

  static constexpr Uid iid = MakeUid(0x0F194781, 0x8D984ADA, 0xBBA0C1EF, 0xC011D8D0);
};

}  // namespace Steinberg::Vst::ChannelContext
