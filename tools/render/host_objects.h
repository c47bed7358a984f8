#pragma once
// What the render host offers a plug-in: a host context (its name, the interfaces it polls), a
// component handler that notes latency changes, and the parameter changes of one block. The tool
// owns each of these for longer than any plug-in instance lives, so their counts never delete.

#include <atomic>
#include <vector>

#include "framework/vst3/edit_controller.h"
#include "framework/vst3/host_application.h"
#include "framework/vst3/parameter_changes.h"

namespace ulvaren::tools {

using Steinberg::int32;
using Steinberg::tresult;
using Steinberg::TUID;
using Steinberg::uint32;
using Steinberg::Vst::ParamID;
using Steinberg::Vst::ParamValue;

class RenderHostContext final : public Steinberg::Vst::IHostApplication, public Steinberg::Vst::IPlugInterfaceSupport {
 public:
  // The context as initialize takes it.
  Steinberg::FUnknown* Unknown() { return static_cast<Steinberg::Vst::IHostApplication*>(this); }

  tresult queryInterface(const TUID iid, void** obj) override;
  uint32 addRef() override { return 1; }
  uint32 release() override { return 1; }
  tresult getName(Steinberg::Vst::String128 name) override;
  // The render host makes no objects for plug-ins (it never connects two of them).
  tresult createInstance(TUID cid, TUID iid, void** obj) override;
  tresult isPlugInterfaceSupported(const TUID iid) override;
};

class RenderComponentHandler final : public Steinberg::Vst::IComponentHandler {
 public:
  tresult queryInterface(const TUID iid, void** obj) override;
  uint32 addRef() override { return 1; }
  uint32 release() override { return 1; }
  // Offline, nobody edits: gestures are accepted and have no effect.
  tresult beginEdit(ParamID) override { return Steinberg::kResultOk; }
  tresult performEdit(ParamID, ParamValue) override { return Steinberg::kResultOk; }
  tresult endEdit(ParamID) override { return Steinberg::kResultOk; }
  tresult restartComponent(int32 flags) override;

  // How often the plug-in said its latency changed. Written by whichever thread the plug-in calls
  // from (a timer of its own, say), read by the render loop.
  int LatencyChanges() const { return mLatencyChanges.load(); }

 private:
  std::atomic<int> mLatencyChanges{0};
};

// One point per parameter at the start of a block; also takes what a plug-in writes back. Its
// storage is sized once, so a block never allocates.
class BlockParameterChanges final : public Steinberg::Vst::IParameterChanges {
 public:
  explicit BlockParameterChanges(int32 capacity);

  void Clear() { mUsed = 0; }
  bool Add(ParamID id, ParamValue value);

  tresult queryInterface(const TUID iid, void** obj) override;
  uint32 addRef() override { return 1; }
  uint32 release() override { return 1; }
  int32 getParameterCount() override { return mUsed; }
  Steinberg::Vst::IParamValueQueue* getParameterData(int32 index) override;
  Steinberg::Vst::IParamValueQueue* addParameterData(const ParamID* id, int32* index) override;

 private:
  class Queue final : public Steinberg::Vst::IParamValueQueue {
   public:
    // Points a plug-in may add to one queue in one block.
    static constexpr int32 kCapacity = 64;

    Queue() { mPoints.reserve(kCapacity); }
    void Reset(ParamID id) {
      mId = id;
      mPoints.clear();
    }

    tresult queryInterface(const TUID iid, void** obj) override;
    uint32 addRef() override { return 1; }
    uint32 release() override { return 1; }
    ParamID getParameterId() override { return mId; }
    int32 getPointCount() override { return static_cast<int32>(mPoints.size()); }
    tresult getPoint(int32 index, int32* sampleOffset, ParamValue* value) override;
    tresult addPoint(int32 sampleOffset, ParamValue value, int32* index) override;

   private:
    struct Point {
      int32 offset;
      ParamValue value;
    };
    ParamID mId = Steinberg::Vst::kNoParamId;
    std::vector<Point> mPoints;
  };

  std::vector<Queue> mQueues;
  int32 mUsed = 0;
};

}  // namespace ulvaren::tools
