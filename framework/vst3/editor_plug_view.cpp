#include "framework/vst3/editor_plug_view.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "framework/igraphics/igraphics.h"
#include "framework/igraphics/x11_backend.h"
#include "framework/igraphics/x11_screen_scale.h"
#include "framework/iplug/screen_scale.h"
#include "framework/vst3/guard.h"
#include "framework/vst3/plug_vst3.h"

namespace vst3 {

using namespace Steinberg;

namespace {

// The side of a host's rectangle, or a coordinate moved by one, kept inside int32: a host may send
// any four numbers.
int32 Clamped(std::int64_t value) {
  return static_cast<int32>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

EditorPlugView::EditorPlugView(iplug::IPlugVST3& plug) : mPlug(plug), mOwnFrames(plug.HostCallLock()) {
  mPlug.addRef();
}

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
  if (SameUid(iid, IPlugViewContentScaleSupport::iid)) {
    addRef();
    *obj = static_cast<IPlugViewContentScaleSupport*>(this);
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
    iplug::igraphics::InstallX11Backend();
    PrepareScreenScale();
    // A host that knows a size has made its window of it; one that knows none is asked for the
    // window its UI scale makes. A size getSize reported may have gone stale since: the screen's
    // scale changed in between.
    const bool hostKnowsSize = mHostWidth > 0;
    const bool hostSizeHolds =
        mHostGaveSize || (mHostWidth == mPlug.GetEditorWidth() && mHostHeight == mPlug.GetEditorHeight());
    if (mPlug.OpenWindow(parent) == nullptr) return kResultFalse;
    mAttached = true;
    mPlug.ViewAttached(this, mFrameLoop.get());
    if (iplug::IEditorView* editor = mPlug.GetEditorView(); editor != nullptr && mContentScale > 0.f) {
      editor->SetScreenScaleFromHost(mContentScale, !hostKnowsSize);
    }
    if (hostKnowsSize && hostSizeHolds) {
      FollowHostSize(mHostWidth, mHostHeight);
    } else if (hostKnowsSize) {
      ResizeFrame(mPlug.GetEditorWidth(), mPlug.GetEditorHeight());
    }
    StartWindowDriver();
    // The first frame now, so the window never shows what was under it.
    if (iplug::IEditorView* editor = mPlug.GetEditorView()) editor->OnFrameTimer();
    return kResultOk;
  });
}

tresult EditorPlugView::removed() {
  return Guarded([&] {
    std::lock_guard lock(mPlug.HostCallLock());
    if (!mAttached) return kResultFalse;
    mAttached = false;
    ForgetHostSize();
    // No frame or event may reach the editor once its window starts closing.
    StopWindowDriver();
    mPlug.CloseWindow();
    mPlug.ViewRemoved(this);
    return kResultOk;
  });
}

void EditorPlugView::StartWindowDriver() {
  iplug::IEditorView* editor = mPlug.GetEditorView();
  if (!mAttached || editor == nullptr) return;
  const int fd = editor->GetEventFd();
  if (fd < 0) return;  // an editor without a window of its own has nothing to drive
  const int intervalMs = editor->GetFrameIntervalMs();
  const Ref<Linux::IRunLoop> loop = mFrameLoop ? mFrameLoop : mPlug.FindRunLoop();
  if (loop) {
    auto locked = [this](void (iplug::IEditorView::*call)()) {
      return [this, call] {
        std::lock_guard lock(mPlug.HostCallLock());
        if (iplug::IEditorView* open = mPlug.GetEditorView()) (open->*call)();
      };
    };
    // The idle tick first, when due: what it hands the editor shows in the frame it rides on.
    auto frame = [this] {
      std::lock_guard lock(mPlug.HostCallLock());
      mPlug.mFrameCarriedTimer.Carry(CarriedTimerSource::Clock::now());
      if (iplug::IEditorView* open = mPlug.GetEditorView()) open->OnFrameTimer();
    };
    mFrameIntervalMs = intervalMs;
    if (mEventHandler.Start(loop.get(), fd, locked(&iplug::IEditorView::HandleEvents)) &&
        mFrameTimer.Start(loop.get(), static_cast<uint64>(intervalMs), frame)) {
      mPlug.ChooseIdleTimer();
      return;
    }
    mEventHandler.Stop();
    mFrameTimer.Stop();
  }
  // No loop, or one that refused us: the frames (which handle the waiting events first) run on
  // our own thread, each only while it holds the host-call lock.
  mOwnFramesRunning = mOwnFrames.AddTimer(this, intervalMs);
}

void EditorPlugView::StopWindowDriver() {
  const bool carriedIdle = FramesCarryIdle();
  mFrameTimer.Stop();
  mEventHandler.Stop();
  if (mOwnFramesRunning) mOwnFrames.RemoveTimer(this);
  mOwnFramesRunning = false;
  // The idle ticks rode on the frames just stopped: they go back to a timer of their own.
  if (carriedIdle) mPlug.ChooseIdleTimer();
}

bool EditorPlugView::FramesCarryIdle() const {
  return mFrameTimer.IsRunning() && mFrameIntervalMs <= iplug::IPlugAPIBase::kIdleTimerIntervalMs;
}

void EditorPlugView::OnTimerTick() {
  if (iplug::IEditorView* editor = mPlug.GetEditorView()) editor->OnFrameTimer();
}

// The wheel and keys reach the editor through its own X11 window, which takes the keyboard
// while a text entry, menu or box is open.
tresult EditorPlugView::onWheel(float) { return kResultFalse; }
tresult EditorPlugView::onKeyDown(char16, int16, int16) { return kResultFalse; }
tresult EditorPlugView::onKeyUp(char16, int16, int16) { return kResultFalse; }

tresult EditorPlugView::onFocus(TBool state) {
  return Guarded([&] {
    if (state != 0) return kResultOk;
    std::lock_guard lock(mPlug.HostCallLock());
    if (iplug::igraphics::IGraphics* ui = mPlug.GetUI()) ui->OnFocusLost();
    return kResultOk;
  });
}

tresult EditorPlugView::getSize(ViewRect* size) {
  return Guarded([&] {
    if (size == nullptr) return kInvalidArgument;
    std::lock_guard lock(mPlug.HostCallLock());
    if (!mAttached) {
      PrepareScreenScale();
      // The host makes its window of this size, unless it gave one itself.
      if (!mHostGaveSize) {
        mHostWidth = mPlug.GetEditorWidth();
        mHostHeight = mPlug.GetEditorHeight();
      }
    }
    *size = {0, 0, mPlug.GetEditorWidth(), mPlug.GetEditorHeight()};
    return kResultOk;
  });
}

tresult EditorPlugView::onSize(ViewRect* newSize) {
  return Guarded([&] {
    if (newSize == nullptr || newSize->right <= newSize->left || newSize->bottom <= newSize->top)
      return kInvalidArgument;
    std::lock_guard lock(mPlug.HostCallLock());
    const int width = Clamped(std::int64_t{newSize->right} - newSize->left);
    const int height = Clamped(std::int64_t{newSize->bottom} - newSize->top);
    ++mHostAnswers;
    mHostWidth = width;
    mHostHeight = height;
    mHostGaveSize = true;
    if (mAttached) {
      FollowHostSize(width, height);
      return kResultOk;
    }
    // The window opens at the stored size, which getSize reports meanwhile; the plug-in sees the
    // host's size itself once the window is open.
    PrepareScreenScale();
    int accepted = width;
    int acceptedHeight = height;
    mPlug.ConstrainEditorResize(accepted, acceptedHeight);
    mPlug.SetEditorSize(accepted, acceptedHeight);
    return kResultOk;
  });
}

void EditorPlugView::FollowHostSize(int width, int height) {
  mPlug.OnParentWindowResize(width, height);
  if (iplug::IEditorView* editor = mPlug.GetEditorView()) {
    editor->SetWindowSizeFromHost(mPlug.GetEditorWidth(), mPlug.GetEditorHeight());
  }
}

tresult EditorPlugView::setContentScaleFactor(ScaleFactor factor) {
  return Guarded([&] {
    std::lock_guard lock(mPlug.HostCallLock());
    // A scale of no use is none at all: the desktop's reading stands, and its changes are followed.
    mContentScale = iplug::IsUsableScreenScale(factor) ? factor : 0.f;
    if (!mAttached) {
      PrepareScreenScale();
    } else if (iplug::IEditorView* editor = mPlug.GetEditorView()) {
      editor->SetScreenScaleFromHost(mContentScale, true);
    }
    return kResultOk;
  });
}

tresult EditorPlugView::setFrame(IPlugFrame* frame) {
  return Guarded([&] {
    std::lock_guard lock(mPlug.HostCallLock());
    // The old frame's loop must hold nothing of ours once its reference goes.
    StopWindowDriver();
    mFrame = Ref<IPlugFrame>::Share(frame);
    mFrameLoop = Ref<Linux::IRunLoop>::Query(frame);
    if (mAttached) {
      mPlug.ViewAttached(this, mFrameLoop.get());
      StartWindowDriver();
    }
    return kResultOk;
  });
}

tresult EditorPlugView::canResize() { return mPlug.GetHostResizeEnabled() ? kResultTrue : kResultFalse; }

tresult EditorPlugView::checkSizeConstraint(ViewRect* rect) {
  return Guarded([&] {
    if (rect == nullptr) return kInvalidArgument;
    std::lock_guard lock(mPlug.HostCallLock());
    int width = Clamped(std::int64_t{rect->right} - rect->left);
    int height = Clamped(std::int64_t{rect->bottom} - rect->top);
    if (!mAttached) PrepareScreenScale();
    mPlug.ConstrainEditorResize(width, height);
    rect->right = Clamped(std::int64_t{rect->left} + width);
    rect->bottom = Clamped(std::int64_t{rect->top} + height);
    return kResultOk;
  });
}

void EditorPlugView::PrepareScreenScale() {
  mPlug.OnScreenScaleBeforeOpening(mContentScale > 0.f ? mContentScale : iplug::igraphics::ReadDesktopScreenScale());
}

void EditorPlugView::ForgetHostSize() {
  mHostWidth = 0;
  mHostHeight = 0;
  mHostGaveSize = false;
}

bool EditorPlugView::ResizeFrame(int width, int height) {
  const unsigned answersBefore = mHostAnswers;
  ViewRect size{0, 0, width, height};
  if (mFrame && mFrame->resizeView(this, &size) == kResultOk) {
    // A host that answered at once through onSize has set the size already; else it takes ours.
    if (mHostAnswers == answersBefore) {
      mHostWidth = width;
      mHostHeight = height;
      mPlug.SetEditorSize(width, height);
    }
    return true;
  }
  // Refused: the editor goes back into the window the host has, scaled to fit it.
  if (mHostWidth > 0) FollowHostSize(mHostWidth, mHostHeight);
  return false;
}

}  // namespace vst3
