#pragma once
// A component handler that records every call with the thread it came from.

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/vst3/edit_controller.h"
#include "tests/host/host_object.h"

namespace vst3::testhost {

using Vst::ParamID;
using Vst::ParamValue;

struct HandlerCall {
  enum Kind { kBeginEdit, kPerformEdit, kEndEdit, kRestart, kSetDirty, kRequestOpenEditor, kStartGroup, kFinishGroup };
  Kind kind;
  ParamID id = 0;
  ParamValue value = 0.0;
  int32 flags = 0;
  std::thread::id thread{};
};

class RecordingComponentHandler final : public HostObject<Vst::IComponentHandler, Vst::IComponentHandler2> {
 public:
  std::vector<HandlerCall> Calls() const;
  void Clear();
  // The restartComponent calls whose flags include flag.
  int RestartCount(int32 flag) const;
  // The edits of one parameter in order: "begin", "perform", "end"; with collapsePerforms a run of
  // values counts as one "perform".
  std::vector<std::string> EditsOf(ParamID id, bool collapsePerforms = false) const;

  tresult beginEdit(ParamID id) override { return Record(HandlerCall::kBeginEdit, id); }
  tresult performEdit(ParamID id, ParamValue value) override { return Record(HandlerCall::kPerformEdit, id, value); }
  tresult endEdit(ParamID id) override { return Record(HandlerCall::kEndEdit, id); }
  tresult restartComponent(int32 flags) override { return Record(HandlerCall::kRestart, 0, 0.0, flags); }
  tresult setDirty(TBool state) override { return Record(HandlerCall::kSetDirty, 0, 0.0, state); }
  tresult requestOpenEditor(FIDString) override { return Record(HandlerCall::kRequestOpenEditor); }
  tresult startGroupEdit() override { return Record(HandlerCall::kStartGroup); }
  tresult finishGroupEdit() override { return Record(HandlerCall::kFinishGroup); }

 private:
  tresult Record(HandlerCall::Kind kind, ParamID id = 0, ParamValue value = 0.0, int32 flags = 0);

  mutable std::mutex mLock;
  std::vector<HandlerCall> mCalls;
};

}  // namespace vst3::testhost
