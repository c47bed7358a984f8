/*
 * Fills the VST 3 parameter records for the framework's parameters and for the host's bypass, and
 * keeps the track details that the host sends in a channel context. Each describe call clears the
 * record first, so any field it does not set stays zero. StoreChannelContext overwrites all four
 * track fields on every call.
 */
#include "framework/vst3/plug_vst3_controller_base.h"

#include "framework/vst3/channel_context.h"
#include "framework/vst3/strings.h"

namespace iplug {

using namespace Steinberg;
using namespace Steinberg::Vst;

void IPlugVST3ControllerBase::DescribeParam(const IParam& param, ParamID id, ParameterInfo& info) {
  // Clearing first leaves every field that is not set below zero or empty, such as units for the
  // bypass.
  info = {};
  info.id = id;
  vst3::CopyToField(info.title, kString128Units, param.GetName());
  vst3::CopyToField(info.shortTitle, kString128Units, param.GetName());
  vst3::CopyToField(info.units, kString128Units, param.GetLabel());
  info.stepCount = param.GetStepCount();
  info.defaultNormalizedValue = param.GetDefault(true);
  info.unitId = kRootUnitId;
  info.flags = param.GetCanAutomate() ? ParameterInfo::kCanAutomate : ParameterInfo::kNoFlags;
  // Enum parameters are also flagged as lists, so hosts offer their value texts as choices.
  if (param.Type() == IParam::kTypeEnum) info.flags |= ParameterInfo::kIsList;
}

void IPlugVST3ControllerBase::DescribeBypass(ParamID id, ParameterInfo& info) {
  info = {};
  info.id = id;
  vst3::CopyToField(info.title, kString128Units, kBypassTitle);
  vst3::CopyToField(info.shortTitle, kString128Units, kBypassTitle);
  // One step makes the bypass a two-state switch, which matches SetHostBypass rounding at 0.5.
  info.stepCount = 1;
  info.defaultNormalizedValue = 0.0;
  info.unitId = kRootUnitId;
  info.flags = ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass;
}

void IPlugVST3ControllerBase::StoreChannelContext(IAttributeList& list) {
  // The name is read up to its 0 unit: the length some hosts send with it is not reliable.
  String128 name{};
  mChannelName.clear();
  if (list.getString(ChannelContext::kChannelNameKey, name, sizeof name) == kResultOk) {
    // Forcing the last unit to 0 keeps Utf16Length within the buffer even when the host fills all
    // 128 units.
    name[kString128Units - 1] = 0;
    mChannelName = vst3::Utf16ToUtf8({name, vst3::Utf16Length(name, kString128Units)});
  }
  int64 value = 0;
  // A missing or out-of-range index becomes 0, so the cast to int cannot overflow. For example, -1
  // gives 0.
  mChannelIndex = list.getInt(ChannelContext::kChannelIndexKey, &value) == kResultOk &&
                          value >= 0 && value <= 0x7FFFFFFF
                      ? static_cast<int>(value)
                      : 0;
  value = 0;
  // The cast keeps only the low 32 bits of the colour.
  mChannelColor = list.getInt(ChannelContext::kChannelColorKey, &value) == kResultOk ? static_cast<uint32>(value) : 0u;
  // This is set even when the list held none of the keys.
  mHasChannelContext = true;
}

}  // namespace iplug
