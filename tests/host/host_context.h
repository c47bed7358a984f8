#pragma once
// The context a host passes to initialize (and to the factory's setHostContext): its name, the
// objects it creates for the plug-in, which plug-in interfaces it supports, and optionally a
// run loop. Also the plug frame a host hands to an editor view.

#include <string>
#include <vector>

#include "framework/vst3/host_application.h"
#include "framework/vst3/linux_run_loop.h"
#include "framework/vst3/plug_view.h"
#include "tests/host/host_object.h"

namespace vst3::testhost {

class FakeHostContext final : public HostObject<Vst::IHostApplication, Vst::IPlugInterfaceSupport> {
 public:
  explicit FakeHostContext(std::string name = "Ulvaren Test Host") : mName(std::move(name)) {}

  // Offers loop (not owned) through queryInterface; null offers none, as Ardour's context.
  void OfferRunLoop(Linux::IRunLoop* loop) { mRunLoop = loop; }
  // Offers another object's interface (for instance a fake REAPER API) under iid.
  void OfferExtra(const Uid& iid, FUnknown* object);
  void SetSupported(std::vector<Uid> iids) { mSupported = std::move(iids); }

  tresult getName(Vst::String128 name) override;
  tresult createInstance(TUID cid, TUID iid, void** obj) override;
  tresult isPlugInterfaceSupported(const TUID iid) override;

 protected:
  tresult QueryExtra(const TUID iid, void** obj) override;

 private:
  std::string mName;
  Linux::IRunLoop* mRunLoop = nullptr;
  std::vector<std::pair<Uid, FUnknown*>> mExtras;
  std::vector<Uid> mSupported;
};

class RecordingPlugFrame final : public HostObject<IPlugFrame> {
 public:
  void OfferRunLoop(Linux::IRunLoop* loop) { mRunLoop = loop; }
  const std::vector<ViewRect>& Resizes() const { return mResizes; }

  tresult resizeView(IPlugView* view, ViewRect* newSize) override;

 protected:
  tresult QueryExtra(const TUID iid, void** obj) override;

 private:
  Linux::IRunLoop* mRunLoop = nullptr;
  std::vector<ViewRect> mResizes;
};

}  // namespace vst3::testhost
