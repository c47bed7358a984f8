/*
 * Implements the host-side objects a plug-in sees during an offline render. Each answers
 * queryInterface through one template and reports a fixed count of 1, so the plug-in never frees
 * them. BlockParameterChanges hands out queues from storage sized at construction. Clear empties
 * the set for reuse, Add places one point at offset 0, and a plug-in writing back through
 * addParameterData gets the same queues.
 */
#include "tools/render/host_objects.h"

#include "framework/vst3/audio_processor.h"
#include "framework/vst3/component.h"
#include "framework/vst3/gain_reduction.h"
#include "framework/vst3/strings.h"

namespace ulvaren::tools {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr char kHostName[] = "ulvaren-render";

// Stores self under obj when iid names FUnknown or one of the listed interfaces (FUnknown
// through the first of them), adding no reference: these objects are never deleted by a count.
template <class First, class... Rest, class Self>
tresult Answer(Self* self, const TUID iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  *obj = nullptr;
  if (SameUid(iid, FUnknown::iid) || SameUid(iid, First::iid)) *obj = static_cast<First*>(self);
  ((*obj == nullptr && SameUid(iid, Rest::iid) ? (*obj = static_cast<Rest*>(self), 0) : 0), ...);
  return *obj != nullptr ? kResultOk : kNoInterface;
}

}  // namespace

tresult RenderHostContext::queryInterface(const TUID iid, void** obj) {
  return Answer<IHostApplication, IPlugInterfaceSupport>(this, iid, obj);
}

tresult RenderHostContext::getName(String128 name) {
  if (name == nullptr) return kInvalidArgument;
  // Fills the 128-unit field the plug-in passed with the host name.
  vst3::CopyToField(name, kString128Units, kHostName);
  return kResultOk;
}

tresult RenderHostContext::createInstance(TUID /*cid*/, TUID /*iid*/, void** obj) {
  // The pointer is cleared so that, with kResultFalse, the plug-in holds no stale value.
  if (obj != nullptr) *obj = nullptr;
  return kResultFalse;
}

tresult RenderHostContext::isPlugInterfaceSupported(const TUID iid) {
  // Only these four interfaces are reported as supported, and any other iid gets kResultFalse.
  const bool supported = SameUid(iid, IComponent::iid) || SameUid(iid, IAudioProcessor::iid) ||
                         SameUid(iid, IEditController::iid) || SameUid(iid, Presonus::IGainReductionInfo::iid);
  return supported ? kResultTrue : kResultFalse;
}

tresult RenderComponentHandler::queryInterface(const TUID iid, void** obj) {
  return Answer<IComponentHandler>(this, iid, obj);
}

tresult RenderComponentHandler::restartComponent(int32 flags) {
  // Only the latency flag is counted, and other restart requests are accepted and ignored. The
  // atomic add lets the plug-in call from any thread.
  if ((flags & kLatencyChanged) != 0) mLatencyChanges.fetch_add(1);
  return kResultOk;
}

BlockParameterChanges::BlockParameterChanges(int32 capacity) : mQueues(static_cast<std::size_t>(capacity)) {}

bool BlockParameterChanges::Add(ParamID id, ParamValue value) {
  int32 index = 0;
  IParamValueQueue* queue = addParameterData(&id, &index);
  // Add fails when every queue is taken or this queue already holds kCapacity points. Example:
  // Add(7, 0.5) twice in one block finds the same queue both times and appends a second point at
  // offset 0.
  return queue != nullptr && queue->addPoint(0, value, &index) == kResultOk;
}

tresult BlockParameterChanges::queryInterface(const TUID iid, void** obj) {
  return Answer<IParameterChanges>(this, iid, obj);
}

IParamValueQueue* BlockParameterChanges::getParameterData(int32 index) {
  // Only queues below mUsed are live, so Clear makes the rest unreachable without freeing any
  // storage.
  return index >= 0 && index < mUsed ? &mQueues[static_cast<std::size_t>(index)] : nullptr;
}

IParamValueQueue* BlockParameterChanges::addParameterData(const ParamID* id, int32* index) {
  if (id == nullptr) return nullptr;
  // A repeated id returns its existing queue, so one parameter never takes two slots.
  for (int32 i = 0; i < mUsed; ++i) {
    if (mQueues[static_cast<std::size_t>(i)].getParameterId() == *id) {
      if (index != nullptr) *index = i;
      return &mQueues[static_cast<std::size_t>(i)];
    }
  }
  // When every slot is used it returns null rather than growing the vector, so a block never
  // allocates.
  if (mUsed == static_cast<int32>(mQueues.size())) return nullptr;
  Queue& queue = mQueues[static_cast<std::size_t>(mUsed)];
  queue.Reset(*id);
  if (index != nullptr) *index = mUsed;
  ++mUsed;
  return &queue;
}

tresult BlockParameterChanges::Queue::queryInterface(const TUID iid, void** obj) {
  return Answer<IParamValueQueue>(this, iid, obj);
}

tresult BlockParameterChanges::Queue::getPoint(int32 index, int32* sampleOffset, ParamValue* value) {
  if (index < 0 || index >= getPointCount() || sampleOffset == nullptr || value == nullptr) return kInvalidArgument;
  *sampleOffset = mPoints[static_cast<std::size_t>(index)].offset;
  *value = mPoints[static_cast<std::size_t>(index)].value;
  return kResultOk;
}

tresult BlockParameterChanges::Queue::addPoint(int32 sampleOffset, ParamValue value, int32* index) {
  // The constructor reserves kCapacity points, so push_back below this cap never reallocates.
  if (getPointCount() == kCapacity) return kResultFalse;
  mPoints.push_back({sampleOffset, value});
  if (index != nullptr) *index = getPointCount() - 1;
  return kResultOk;
}

}  // namespace ulvaren::tools
