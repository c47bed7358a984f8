#pragma once
// The "editor" view a host embeds: it opens the framework's editor as an X11 child window of the
// host's window and drives it from the host's run loop: the connection's descriptor through an
// event handler, the frame loop through a timer at the editor's frame rate, and the idle timer
// moved to the frame's loop while attached. A host that offers no run loop gets a thread of ours
// that runs the frames (events included) under the plug-in's host-call lock, so the editor is
// never touched by two threads at once. The editor's window follows every size the host gives
// (onSize), also one given before attached, and the host's UI scale (setContentScaleFactor)
// replaces the desktop's reading. Before attached every size the view reports or takes is for the
// screen the window will open on: the host's UI scale, else the desktop's ($DISPLAY). Every
// IPlugView method that reaches the plug-in takes the host-call lock ([host-call lock]); the frames
// and events it drives are [editor] steps.

#include <atomic>

#include "framework/iplug/timer.h"
#include "framework/vst3/idle_timer_sources.h"
#include "framework/vst3/linux_run_loop.h"
#include "framework/vst3/plug_view.h"
#include "framework/vst3/ref.h"
#include "framework/vst3/run_loop_event_handler.h"
#include "framework/vst3/run_loop_timer.h"

namespace iplug {
class IPlugVST3;
}

namespace vst3 {

class EditorPlugView final : public Steinberg::IPlugView,
                             public Steinberg::IPlugViewContentScaleSupport,
                             private iplug::ITimerClient {
 public:
  // Holds a reference to the plug-in for its lifetime; starts with one reference for the host.
  explicit EditorPlugView(iplug::IPlugVST3& plug);
  EditorPlugView(const EditorPlugView&) = delete;
  EditorPlugView& operator=(const EditorPlugView&) = delete;

  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 addRef() override;
  Steinberg::uint32 release() override;

  Steinberg::tresult isPlatformTypeSupported(Steinberg::FIDString type) override;
  // parent: the host's X11 window id. kResultFalse when no editor window could be made there.
  // A UI scale and a size the host gave before apply once the window is open.
  Steinberg::tresult attached(void* parent, Steinberg::FIDString type) override;
  // Stops the frames and the event handler, closes the editor (OnUIClose first), then the
  // window and its connection go.
  Steinberg::tresult removed() override;
  Steinberg::tresult onWheel(float distance) override;
  Steinberg::tresult onKeyDown(Steinberg::char16 key, Steinberg::int16 keyCode, Steinberg::int16 modifiers) override;
  Steinberg::tresult onKeyUp(Steinberg::char16 key, Steinberg::int16 keyCode, Steinberg::int16 modifiers) override;
  // Before attached: the stored size for the screen the window will open on.
  Steinberg::tresult getSize(Steinberg::ViewRect* size) override;
  // Attached: the plug-in's OnParentWindowResize, then the window takes the size it accepted.
  // Before: the size the plug-in accepts is kept for the opening.
  Steinberg::tresult onSize(Steinberg::ViewRect* newSize) override;
  Steinberg::tresult onFocus(Steinberg::TBool state) override;
  Steinberg::tresult setFrame(Steinberg::IPlugFrame* frame) override;
  Steinberg::tresult canResize() override;
  Steinberg::tresult checkSizeConstraint(Steinberg::ViewRect* rect) override;
  // A scale of no use (screen_scale.h) withdraws the host's: the desktop's stands again, and the
  // call still succeeds. While attached the window scale is kept and the host is asked once for
  // the window's new size when the screen scale changed.
  Steinberg::tresult setContentScaleFactor(ScaleFactor factor) override;

  // [host-call lock] Asks the host to give the view this size; true when it did. Refused, the open
  // editor goes back into the window the host has.
  bool ResizeFrame(int width, int height);
  // [host-call lock] Whether the frames run on the host's loop (false: on our own thread, or not
  // at all).
  bool FramesOnHostLoop() const { return mFrameTimer.IsRunning(); }
  // [host-call lock] Whether the frames run on the host's loop often enough to carry the idle
  // ticks on their wake-ups (IPlugVST3::ChooseIdleTimer), so that the thread wakes once where it
  // would twice.
  bool FramesCarryIdle() const;

 private:
  ~EditorPlugView();

  // [host-call lock] Drives the open editor from the best loop there is now.
  void StartWindowDriver();
  void StopWindowDriver();
  // [editor] Our own frame thread's tick, with the host-call lock held.
  void OnTimerTick() override;
  // [host-call lock], with the editor open: the host's window has this size.
  void FollowHostSize(int width, int height);
  // [host-call lock], with no editor open: the plug-in learns the screen scale the window will
  // open on.
  void PrepareScreenScale();
  void ForgetHostSize();

  std::atomic<Steinberg::uint32> mRefCount{1};
  iplug::IPlugVST3& mPlug;
  Ref<Steinberg::IPlugFrame> mFrame;
  Ref<Steinberg::Linux::IRunLoop> mFrameLoop;
  bool mAttached = false;
  RunLoopTimer mFrameTimer;
  int mFrameIntervalMs = 0;  // of mFrameTimer while it runs
  RunLoopEventHandler mEventHandler;
  BackgroundTimerSource mOwnFrames;
  bool mOwnFramesRunning = false;
  // The host's UI scale, applied at every opening (0: none given).
  float mContentScale = 0.f;
  // The host's window as far as the view knows (0: nothing): before attached the size onSize gave
  // (mHostGaveSize), else the one getSize reported last; while attached the one it gave or took.
  int mHostWidth = 0;
  int mHostHeight = 0;
  bool mHostGaveSize = false;
  // onSize calls so far: whether a host answered a resize request at once.
  unsigned mHostAnswers = 0;
};

}  // namespace vst3
