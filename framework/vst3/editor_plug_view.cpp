#include "framework/vst3/editor_plug_view.h"

#include <cstring>
#include <mutex>

#include "framework/vst3/guard.h"
#include "framework/vst3/plug_vst3.h"

namespace vst3 {

using namespace Steinberg;

EditorPlugView::EditorPlugView(iplug::IPlugVST3& plug) : mPlug(plug) { mPlug.addRef(); }

EditorPlugView::~EditorPlugView() {
  if (mAttached) removed();
  mFrame.Reset();
  mPlug.release();
}

tresult EditorPlugView::queryInterface(const TUID iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (SameUid(iid, FUnknown::iid) || SameUid(iid, IPlugView::iid)) {
    addRef();
    *obj = static_cast<IPlugView*>(this);
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

uint32 EditorPlugView::addRef() { return mRefCount.fetch_add(1, std::memory_order_relaxed) + 1; }

uint32 EditorPlugView::release() {
  const uint32 left = mRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) {
    try {
      delete this;
    } catch (...) {
      // Nothing may unwind into the host.
    }
  }
  return left;
}

tresult EditorPlugView::isPlatformTypeSupported(FIDString type) {
  return type != nullptr && std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0 ? kResultTrue : kResultFalse;
}

tresult EditorPlugView::attached(void* parent, FIDString type) {
  return Guarded([&] {
    if (parent == nullptr || isPlatformTypeSupported(type) != kResultTrue) return kInvalidArgument;
    std::lock_guard lock(mPlug.HostCallLock());
    if (mAttached) return kResultFalse;
    if (mPlug.OpenWindow(parent) == nullptr) return kResultFalse;
    mAttached = true;
    mPlug.ViewAttached(this, mFrameLoop.get());
    return kResultOk;
  });
}

tresult EditorPlugView::removed() {
  return Guarded([&] {
    std::lock_guard lock(mPlug.HostCallLock());
    if (!mAttached) return kResultFalse;
    mAttached = false;
    mPlug.CloseWindow();
    mPlug.ViewRemoved(this);
    return kResultOk;
  });
}

// Keys and the wheel reach the editor's own X11 window directly.
tresult EditorPlugView::onWheel(float) { return kResultFalse; }
tresult EditorPlugView::onKeyDown(char16, int16, int16) { return kResultFalse; }
tresult EditorPlugView::onKeyUp(char16, int16, int16) { return kResultFalse; }
tresult EditorPlugView::onFocus(TBool) { return kResultOk; }

tresult EditorPlugView::getSize(ViewRect* size) {
  if (size == nullptr) return kInvalidArgument;
  *size = {0, 0, mPlug.GetEditorWidth(), mPlug.GetEditorHeight()};
  return kResultOk;
}

tresult EditorPlugView::onSize(ViewRect* newSize) {
  return Guarded([&] {
    if (newSize == nullptr || newSize->right <= newSize->left || newSize->bottom <= newSize->top)
      return kInvalidArgument;
    std::lock_guard lock(mPlug.HostCallLock());
    mPlug.OnParentWindowResize(newSize->right - newSize->left, newSize->bottom - newSize->top);
    return kResultOk;
  });
}

tresult EditorPlugView::setFrame(IPlugFrame* frame) {
  return Guarded([&] {
    std::lock_guard lock(mPlug.HostCallLock());
    mFrame = Ref<IPlugFrame>::Share(frame);
    mFrameLoop = Ref<Linux::IRunLoop>::Query(frame);
    if (mAttached) mPlug.ViewAttached(this, mFrameLoop.get());
    return kResultOk;
  });
}

tresult EditorPlugView::canResize() { return mPlug.GetHostResizeEnabled() ? kResultTrue : kResultFalse; }

tresult EditorPlugView::checkSizeConstraint(ViewRect* rect) {
  return Guarded([&] {
    if (rect == nullptr) return kInvalidArgument;
    int width = rect->right - rect->left;
    int height = rect->bottom - rect->top;
    mPlug.ConstrainEditorResize(width, height);
    rect->right = rect->left + width;
    rect->bottom = rect->top + height;
    return kResultOk;
  });
}

bool EditorPlugView::ResizeFrame(int width, int height) {
  if (!mFrame) return false;
  ViewRect size{0, 0, width, height};
  return mFrame->resizeView(this, &size) == kResultOk;
}

}  // namespace vst3
