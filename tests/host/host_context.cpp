/*
 * Answers a plug-in's requests to the host: its name, new messages and attribute lists, the
 * interface-support list, and extra interfaces reached through queryInterface; the plug frame only
 * records resize requests.
 */
#include "tests/host/host_context.h"

#include "framework/vst3/messages.h"
#include "framework/vst3/strings.h"
#include "tests/host/attribute_list.h"

namespace vst3::testhost {

void FakeHostContext::OfferExtra(const Uid& iid, FUnknown* object) { mExtras.emplace_back(iid, object); }

tresult FakeHostContext::getName(Vst::String128 name) {
  if (name == nullptr) return kInvalidArgument;
  CopyToField(name, Vst::kString128Units, mName);
  return kResultOk;
}

tresult FakeHostContext::createInstance(TUID cid, TUID iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  *obj = nullptr;
  FUnknown* made = nullptr;
  // Only IMessage and IAttributeList are made, chosen by cid; iid then picks which interface of
  // the new object is handed back.
  if (SameUid(cid, Vst::IMessage::iid)) {
    made = static_cast<Vst::IMessage*>(Message::NewOnHeap());
  } else if (SameUid(cid, Vst::IAttributeList::iid)) {
    made = static_cast<Vst::IAttributeList*>(AttributeList::NewOnHeap());
  } else {
    return kNoInterface;
  }
  const tresult result = made->queryInterface(iid, obj);
  // queryInterface added the caller's reference, so dropping the creation reference leaves the
  // caller's as the only one; when queryInterface fails, this is the last release and the object
  // is deleted.
  made->release();
  return result;
}

tresult FakeHostContext::isPlugInterfaceSupported(const TUID iid) {
  for (const Uid& u : mSupported) {
    if (SameUid(iid, u)) return kResultTrue;
  }
  return kResultFalse;
}

tresult FakeHostContext::QueryExtra(const TUID iid, void** obj) {
  *obj = nullptr;
  // The run loop is tried before the extras, and among extras the first one offered under a
  // matching iid wins.
  if (mRunLoop != nullptr && SameUid(iid, Linux::IRunLoop::iid)) return mRunLoop->queryInterface(iid, obj);
  for (auto& [id, object] : mExtras) {
    if (SameUid(iid, id)) return object->queryInterface(iid, obj);
  }
  return kNoInterface;
}

tresult RecordingPlugFrame::resizeView(IPlugView* view, ViewRect* newSize) {
  if (view == nullptr || newSize == nullptr) return kInvalidArgument;
  // The rectangle is only stored; the view's size is not changed here.
  mResizes.push_back(*newSize);
  return kResultOk;
}

tresult RecordingPlugFrame::QueryExtra(const TUID iid, void** obj) {
  *obj = nullptr;
  if (mRunLoop != nullptr && SameUid(iid, Linux::IRunLoop::iid)) return mRunLoop->queryInterface(iid, obj);
  return kNoInterface;
}

}  // namespace vst3::testhost
