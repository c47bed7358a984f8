/*
 * Records each handler call with its calling thread under one mutex, so plug-in threads can call
 * in while a test reads; the queries below work on snapshots of that list.
 */
#include "tests/host/component_handler.h"

namespace vst3::testhost {

tresult RecordingComponentHandler::Record(HandlerCall::Kind kind, ParamID id, ParamValue value, int32 flags) {
  std::lock_guard lock(mLock);
  // The calling thread is stored so a test can tell which thread an edit, restart or dirty flag
  // came from.
  mCalls.push_back({kind, id, value, flags, std::this_thread::get_id()});
  return kResultOk;
}

std::vector<HandlerCall> RecordingComponentHandler::Calls() const {
  std::lock_guard lock(mLock);
  return mCalls;
}

void RecordingComponentHandler::Clear() {
  std::lock_guard lock(mLock);
  mCalls.clear();
}

int RecordingComponentHandler::RestartCount(int32 flag) const {
  std::lock_guard lock(mLock);
  int n = 0;
  // Each comparison adds 1 or 0, and any shared bit counts: a call with flags 0x3 counts for flag
  // 0x1.
  for (const HandlerCall& c : mCalls) n += c.kind == HandlerCall::kRestart && (c.flags & flag) != 0;
  return n;
}

std::vector<std::string> RecordingComponentHandler::EditsOf(ParamID id, bool collapsePerforms) const {
  std::vector<std::string> out;
  // Iterates the copy from Calls(), so the lock is not held while strings are built; calls for
  // other ids are skipped, so performs separated only by them still collapse into one.
  for (const HandlerCall& c : Calls()) {
    if (c.id != id) continue;
    if (c.kind == HandlerCall::kBeginEdit) out.push_back("begin");
    if (c.kind == HandlerCall::kPerformEdit && !(collapsePerforms && !out.empty() && out.back() == "perform"))
      out.push_back("perform");
    if (c.kind == HandlerCall::kEndEdit) out.push_back("end");
  }
  return out;
}

}  // namespace vst3::testhost
