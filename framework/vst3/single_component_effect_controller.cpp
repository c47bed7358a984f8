// The controller side of SingleComponentEffect: parameters, handler, view, connection, units.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/vst3/guard.h"
#include "framework/vst3/single_component_effect.h"
#include "framework/vst3/strings.h"

namespace Steinberg::Vst {

using vst3::Guarded;
using vst3::GuardedOr;

namespace {

// Normalised values outside 0..1 are the host's rounding; NaN is refused before this.
ParamValue ClampNormalized(ParamValue v) { return std::clamp(v, 0.0, 1.0); }

}  // namespace

// Nothing is read: a null stream is refused, any other succeeds.
tresult SingleComponentEffect::setComponentState(IBStream* state) {
  // The component's setState already loaded these bytes into this same object.
  return state == nullptr ? kInvalidArgument : kResultOk;
}

int32 SingleComponentEffect::getParameterCount() {
  // A negative count from the hook is reported as zero.
  return GuardedOr<int32>(0, [&] { return std::max<int32>(0, ParameterCount()); });
}

tresult SingleComponentEffect::getParameterInfo(int32 paramIndex, ParameterInfo* info) {
  return Guarded([&] {
    // The index is checked against ParameterCount before the hook sees it.
    if (info == nullptr || paramIndex < 0 || paramIndex >= ParameterCount()) return kInvalidArgument;
    ParameterInfo described{};
    if (!DescribeParameter(paramIndex, described)) return kInvalidArgument;
    *info = described;
    return kResultOk;
  });
}

tresult SingleComponentEffect::getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) {
  return Guarded([&] {
    // NaN is refused; other out-of-range values are clamped, so 1.2 is shown as the text for 1.0.
    if (string == nullptr || std::isnan(valueNormalized)) return kInvalidArgument;
    std::string text;
    if (!ParameterToText(id, ClampNormalized(valueNormalized), text)) return kResultFalse;
    // Written within the host's 128-unit field.
    vst3::CopyToField(string, kString128Units, text);
    return kResultOk;
  });
}

tresult SingleComponentEffect::getParamValueByString(ParamID id, TChar* string, ParamValue* valueNormalized) {
  return Guarded([&] {
    if (string == nullptr || valueNormalized == nullptr) return kInvalidArgument;
    // The host's text is read up to 128 units even when it carries no terminator.
    const std::string text = vst3::Utf16ToUtf8({string, vst3::Utf16Length(string, kString128Units)});
    ParamValue value = 0.0;
    // A NaN from the hook fails; other results are clamped, so -0.1 becomes 0.
    if (!ParameterFromText(id, text, value) || std::isnan(value)) return kResultFalse;
    *valueNormalized = ClampNormalized(value);
    return kResultOk;
  });
}

ParamValue SingleComponentEffect::normalizedParamToPlain(ParamID id, ParamValue valueNormalized) {
  return GuardedOr(0.0, [&] {
    // NaN yields 0 without reaching the hook; the input, not the result, is clamped here.
    return std::isnan(valueNormalized) ? 0.0 : NormalizedToPlain(id, ClampNormalized(valueNormalized));
  });
}

ParamValue SingleComponentEffect::plainParamToNormalized(ParamID id, ParamValue plainValue) {
  // Here the hook's result is clamped, since the plain input has no fixed range.
  return GuardedOr(0.0, [&] { return std::isnan(plainValue) ? 0.0 : ClampNormalized(PlainToNormalized(id, plainValue)); });
}

ParamValue SingleComponentEffect::getParamNormalized(ParamID id) {
  return GuardedOr(0.0, [&] { return NormalizedValue(id); });
}

tresult SingleComponentEffect::setParamNormalized(ParamID id, ParamValue value) {
  return Guarded([&] {
    if (std::isnan(value)) return kInvalidArgument;
    // An unknown id and a refusing hook both give kInvalidArgument.
    return SetNormalizedValue(id, ClampNormalized(value)) ? kResultOk : kInvalidArgument;
  });
}

tresult SingleComponentEffect::setComponentHandler(IComponentHandler* handler) {
  return Guarded([&] {
    std::lock_guard lock(mHandlerLock);
    // Passing the current handler again keeps both references; the second interface is queried
    // from the same handler, so the pair never mixes two handlers.
    if (handler != mHandler.get()) {
      mHandler = vst3::Ref<IComponentHandler>::Share(handler);
      mHandler2 = vst3::Ref<IComponentHandler2>::Query(handler);
    }
    return kResultOk;
  });
}

IPlugView* SingleComponentEffect::createView(FIDString name) {
  return GuardedOr<IPlugView*>(nullptr, [&]() -> IPlugView* {
    // Only the editor view type is offered; any other name gets null.
    if (name == nullptr || std::strcmp(name, kEditorViewType) != 0) return nullptr;
    return CreateEditor();
  });
}

tresult SingleComponentEffect::RestartComponent(int32 flags) {
  std::lock_guard lock(mHandlerLock);
  // The lock is held across the host's call; being recursive, it lets the host call back into
  // setComponentHandler on this thread without deadlock.
  return mHandler ? mHandler->restartComponent(flags) : kResultFalse;
}

tresult SingleComponentEffect::BeginEdit(ParamID id) {
  std::lock_guard lock(mHandlerLock);
  return mHandler ? mHandler->beginEdit(id) : kResultFalse;
}

tresult SingleComponentEffect::PerformEdit(ParamID id, ParamValue normalized) {
  std::lock_guard lock(mHandlerLock);
  return mHandler ? mHandler->performEdit(id, normalized) : kResultFalse;
}

tresult SingleComponentEffect::EndEdit(ParamID id) {
  std::lock_guard lock(mHandlerLock);
  return mHandler ? mHandler->endEdit(id) : kResultFalse;
}

tresult SingleComponentEffect::SetDirty(bool dirty) {
  std::lock_guard lock(mHandlerLock);
  // Marking the state dirty needs IComponentHandler2, so a host that lacks it gets kResultFalse.
  return mHandler2 ? mHandler2->setDirty(dirty ? 1 : 0) : kResultFalse;
}

tresult SingleComponentEffect::connect(IConnectionPoint* other) {
  if (other == nullptr) return kInvalidArgument;
  // Reconnecting the current peer succeeds; a second, different peer is refused while one is
  // connected.
  if (mPeer != nullptr && mPeer != other) return kResultFalse;
  mPeer = other;
  return kResultOk;
}

tresult SingleComponentEffect::disconnect(IConnectionPoint* other) {
  // Only the connected peer can disconnect.
  if (other == nullptr || other != mPeer) return kInvalidArgument;
  mPeer = nullptr;
  return kResultOk;
}

tresult SingleComponentEffect::notify(IMessage* message) {
  return Guarded([&] { return message == nullptr ? kInvalidArgument : OnNotify(message); });
}

int32 SingleComponentEffect::getUnitCount() { return 1; }

// Index 0, the root unit, is the only unit.
tresult SingleComponentEffect::getUnitInfo(int32 unitIndex, UnitInfo* info) {
  if (info == nullptr || unitIndex != 0) return kInvalidArgument;
  *info = {};
  info->id = kRootUnitId;
  info->parentUnitId = kNoParentUnitId;
  vst3::CopyToField(info->name, kString128Units, "Root");
  info->programListId = kNoProgramListId;
  return kResultOk;
}

int32 SingleComponentEffect::getProgramListCount() { return 0; }

// There are no program lists, so every program query is refused.
tresult SingleComponentEffect::getProgramListInfo(int32 /*listIndex*/, ProgramListInfo* /*info*/) {
  return kInvalidArgument;
}

tresult SingleComponentEffect::getProgramName(ProgramListID, int32, String128) { return kInvalidArgument; }

tresult SingleComponentEffect::getProgramInfo(ProgramListID, int32, CString, String128) { return kInvalidArgument; }

tresult SingleComponentEffect::hasProgramPitchNames(ProgramListID, int32) { return kResultFalse; }

tresult SingleComponentEffect::getProgramPitchName(ProgramListID, int32, int16, String128) { return kResultFalse; }

UnitID SingleComponentEffect::getSelectedUnit() { return kRootUnitId; }

// Only the root unit can be selected.
tresult SingleComponentEffect::selectUnit(UnitID unitId) {
  return unitId == kRootUnitId ? kResultOk : kInvalidArgument;
}

tresult SingleComponentEffect::getUnitByBus(MediaType, BusDirection, int32, int32, UnitID* unitId) {
  if (unitId == nullptr) return kInvalidArgument;
  *unitId = kRootUnitId;
  return kResultOk;
}

// Program data has nowhere to go without program lists.
tresult SingleComponentEffect::setUnitProgramData(int32, int32, IBStream*) { return kNotImplemented; }

}  // namespace Steinberg::Vst
