#pragma once
// The real plug-in under the virtual X server, made as a host makes it: initialised as component
// and as controller with a recording component handler, its editor view attached to a host
// window of the design size (at scale 1 the window shows design pixels) and detached at the end.

#include <gtest/gtest.h>

#include "framework/vst3/plug_view.h"
#include "src/plugin/ulvaren.h"
#include "tests/host/component_handler.h"
#include "tests/host/host_context.h"
#include "tests/x11/host_instance.h"
// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include "tests/x11/x11_test_host.h"

namespace x11test {

class UlvarenWindow : public ::testing::Test {
 protected:
  static constexpr int kEditorWidth = 880;
  static constexpr int kEditorHeight = 628;

  void SetUp() override {
    context.OfferRunLoop(&loop);
    plug = new Ulvaren(iplug::InstanceInfo{});
    ASSERT_TRUE(InitializeLikeAHost(*plug, context.Unknown(), &handler));
  }
  void TearDown() override {
    if (view) {
      EXPECT_TRUE(DetachEditorView(view));
    }
    EXPECT_EQ(TerminateLikeAHost(*plug), 0u);
    EXPECT_EQ(frame.ForeignRefs(), 0u);
    EXPECT_EQ(loop.ForeignRefs(), 0u);
  }
  // The editor in the host's window; child is the plug-in's window.
  void OpenView() {
    view = AttachEditorView(*plug, host, frame, &child);
    ASSERT_TRUE(view);
    ASSERT_NE(plug->GetUI(), nullptr);
  }

  HostWindow host{kEditorWidth, kEditorHeight};
  PollRunLoop loop;
  HostFrame frame{host, &loop};
  vst3::testhost::FakeHostContext context;
  vst3::testhost::RecordingComponentHandler handler;
  Ulvaren* plug = nullptr;
  vst3::Ref<IPlugView> view;
  Window child = 0;
};

}  // namespace x11test
