#pragma once
// The "editor" view a host embeds: it opens the framework's editor inside the host's X11 window
// and moves the idle timer to the run loop of the host's frame while it is attached. The editor
// itself comes from the plug-in's make-graphics function (the graphics layer). Host UI thread.

#include <atomic>

#include "framework/vst3/linux_run_loop.h"
#include "framework/vst3/plug_view.h"
#include "framework/vst3/ref.h"

namespace iplug {
class IPlugVST3;
}

namespace vst3 {

class EditorPlugView final : public Steinberg::IPlugView {
 public:
  // Holds a reference to the plug-in for its lifetime; starts with one reference for the host.
  explicit EditorPlugView(iplug::IPlugVST3& plug);
  EditorPlugView(const EditorPlugView&) = delete;
  EditorPlugView& operator=(const EditorPlugView&) = delete;

  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 addRef() override;
  Steinberg::uint32 release() override;

  Steinberg::tresult isPlatformTypeSupported(Steinberg::FIDString type) override;
  Steinberg::tresult attached(void* parent, Steinberg::FIDString type) override;
  Steinberg::tresult removed() override;
  Steinberg::tresult onWheel(float distance) override;
  Steinberg::tresult onKeyDown(Steinberg::char16 key, Steinberg::int16 keyCode, Steinberg::int16 modifiers) override;
  Steinberg::tresult onKeyUp(Steinberg::char16 key, Steinberg::int16 keyCode, Steinberg::int16 modifiers) override;
  Steinberg::tresult getSize(Steinberg::ViewRect* size) override;
  Steinberg::tresult onSize(Steinberg::ViewRect* newSize) override;
  Steinberg::tresult onFocus(Steinberg::TBool state) override;
  Steinberg::tresult setFrame(Steinberg::IPlugFrame* frame) override;
  Steinberg::tresult canResize() override;
  Steinberg::tresult checkSizeConstraint(Steinberg::ViewRect* rect) override;

  // Asks the host to give the view this size; true when it did.
  bool ResizeFrame(int width, int height);

 private:
  ~EditorPlugView();

  std::atomic<Steinberg::uint32> mRefCount{1};
  iplug::IPlugVST3& mPlug;
  Ref<Steinberg::IPlugFrame> mFrame;
  Ref<Steinberg::Linux::IRunLoop> mFrameLoop;
  bool mAttached = false;
};

}  // namespace vst3
