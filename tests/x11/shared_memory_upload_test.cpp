// Frames through memory shared with the X server and through the socket: the same pixels in the
// window on both paths (the environment forces the socket), a frame that never draws into the
// shared buffer before the server has confirmed its puts, and a server's refusal of a segment
// taken without an error reaching Xlib's handler.

#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "framework/igraphics/x11_backend.h"
#include "framework/igraphics/x11_shm_image.h"
#include "tests/host/component_handler.h"
#include "tests/host/host_context.h"
#include "tests/x11/host_instance.h"
#include "tests/x11/scene_plug.h"
#include "tests/x11/x11_test_host.h"

namespace x11test {
namespace {

using namespace iplug::igraphics;
using Image = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// The environment variable set (or cleared) for the scope, as it was afterwards.
class ScopedSharedMemorySetting {
 public:
  explicit ScopedSharedMemorySetting(const char* value) {
    if (const char* before = std::getenv(kX11SharedMemoryVariable)) mBefore = before;
    if (value != nullptr)
      setenv(kX11SharedMemoryVariable, value, 1);
    else
      unsetenv(kX11SharedMemoryVariable);
  }
  ~ScopedSharedMemorySetting() {
    if (mBefore.empty())
      unsetenv(kX11SharedMemoryVariable);
    else
      setenv(kX11SharedMemoryVariable, mBefore.c_str(), 1);
  }

 private:
  std::string mBefore;
};

class SharedMemoryUpload : public ::testing::Test {
 protected:
  void SetUp() override {
    context.OfferRunLoop(&loop);
    plug = new ScenePlug;
    ASSERT_TRUE(InitializeLikeAHost(*plug, context.Unknown(), &handler));
  }
  void TearDown() override {
    if (view) {
      EXPECT_TRUE(DetachEditorView(view));
    }
    EXPECT_EQ(TerminateLikeAHost(*plug), 0u);
  }
  void Open() {
    view = AttachEditorView(*plug, host, frame, &child);
    ASSERT_TRUE(view);
  }
  void Close() { EXPECT_TRUE(DetachEditorView(view)); }
  X11Backend& Backend() { return static_cast<X11Backend&>(plug->GetUI()->GetBackend()); }
  Image Shot(const std::string& name) {
    Image shot(host.Capture(child), &cairo_surface_destroy);
    WriteScreenshot(shot.get(), name);
    return shot;
  }
  // The window after opening, and after a drag up the knob redrew a part of it.
  std::pair<Image, Image> OpenDragAndClose(const std::string& path, bool shared) {
    plug->GetParam(kGainParam)->Set(0.5);
    Open();
    EXPECT_EQ(Backend().UsesSharedMemory(), shared) << path;
    loop.RunFor(150);
    Image opened = Shot("x11_" + path + "_opened.png");
    host.SendDrag(child, 100, 120, 100, 90, mTime);
    mTime += 1000;
    loop.RunFor(150);
    Image dragged = Shot("x11_" + path + "_dragged.png");
    Close();
    return {std::move(opened), std::move(dragged)};
  }

  HostWindow host{800, 600};
  PollRunLoop loop;
  HostFrame frame{host, &loop};
  vst3::testhost::FakeHostContext context;
  vst3::testhost::RecordingComponentHandler handler;
  ScenePlug* plug = nullptr;
  vst3::Ref<IPlugView> view;
  Window child = 0;
  Time mTime = 1000;
};

TEST_F(SharedMemoryUpload, BothPathsShowTheSamePixels) {
  struct Path {
    const char* setting;
    bool shared;
    const char* name;
  };
  const Path kPaths[] = {{nullptr, true, "shm"}, {"0", false, "socket"}};
  std::pair<Image, Image> shots[2] = {{Image(nullptr, &cairo_surface_destroy), Image(nullptr, &cairo_surface_destroy)},
                                      {Image(nullptr, &cairo_surface_destroy), Image(nullptr, &cairo_surface_destroy)}};
  for (int i = 0; i < 2; ++i) {
    const ScopedSharedMemorySetting setting(kPaths[i].setting);
    shots[i] = OpenDragAndClose(kPaths[i].name, kPaths[i].shared);
  }
  EXPECT_EQ(CountDifferentPixels(shots[0].first.get(), shots[1].first.get(), 0), 0);
  EXPECT_EQ(CountDifferentPixels(shots[0].second.get(), shots[1].second.get(), 0), 0);
  // The drag changed the window: the comparison saw a redrawn part, not two stale pictures.
  EXPECT_GT(CountDifferentPixels(shots[0].first.get(), shots[0].second.get(), 0), 100);
}

TEST_F(SharedMemoryUpload, AFrameWaitsForTheServersCompletionOfThePut) {
  const ScopedSharedMemorySetting setting(nullptr);
  Open();
  ASSERT_TRUE(Backend().UsesSharedMemory());
  IGraphics& ui = *plug->GetUI();
  ui.SetAllControlsDirty();
  ASSERT_TRUE(ui.DrawFrame());
  // The frame's own wait for the server's answer confirmed its puts: the next frame draws at once.
  EXPECT_FALSE(Backend().UploadPending());
  EXPECT_TRUE(Backend().ReadyForFrame());
  ui.SetAllControlsDirty();
  EXPECT_TRUE(ui.DrawFrame());
  EXPECT_FALSE(Backend().UploadPending());
  EXPECT_TRUE(Backend().UsesSharedMemory());
}

// Through the socket a frame's pixels are written at once, not in pieces the thread sleeps
// between: the connection's send buffer takes the analyser's area at twice the size (as far as
// the system's limit allows).
TEST_F(SharedMemoryUpload, TheSocketTakesALargeFramesAreaInOneWrite) {
  const ScopedSharedMemorySetting setting("0");
  Open();
  ASSERT_FALSE(Backend().UsesSharedMemory());
  constexpr long kAnalyserAreaAtScale2Bytes = 1648L * 432L * 4L;
  long systemLimit = 0;
  std::ifstream("/proc/sys/net/core/wmem_max") >> systemLimit;
  int buffer = 0;
  socklen_t size = sizeof buffer;
  ASSERT_EQ(getsockopt(Backend().GetEventFd(), SOL_SOCKET, SO_SNDBUF, &buffer, &size), 0);
  EXPECT_GE(buffer, std::min(kAnalyserAreaAtScale2Bytes, systemLimit));
}

// A put is unconfirmed until the server answers a later request; no event comes for it (an event
// for each put would wake the waiting thread once more).
TEST_F(SharedMemoryUpload, APutIsConfirmedByTheAnswerToALaterRequestWithoutAnEvent) {
  const ScopedSharedMemorySetting setting(nullptr);
  Display* display = host.GetDisplay();
  const int screen = DefaultScreen(display);
  auto image = X11ShmImage::Create(display, DefaultVisual(display, screen), DefaultDepth(display, screen), 64, 32);
  ASSERT_TRUE(image);
  GC gc = XCreateGC(display, host.Id(), 0, nullptr);
  XSync(display, False);
  EXPECT_FALSE(image->Busy());
  image->Put(host.Id(), gc, 0, 0, 64, 32);
  image->Put(host.Id(), gc, 8, 8, 16, 16);
  EXPECT_TRUE(image->Busy());
  XSync(display, False);
  EXPECT_FALSE(image->Busy());
  EXPECT_EQ(XPending(display), 0);  // no completion event came
  image.reset();
  XFreeGC(display, gc);
}

TEST_F(SharedMemoryUpload, ARefusedSegmentIsAnAnswerNotAnError) {
  Display* d = host.GetDisplay();
  const int good = shmget(IPC_PRIVATE, 4096, IPC_CREAT | 0600);
  ASSERT_GE(good, 0);
  const int gone = shmget(IPC_PRIVATE, 4096, IPC_CREAT | 0600);
  ASSERT_GE(gone, 0);
  ASSERT_EQ(shmctl(gone, IPC_RMID, nullptr), 0);  // no one holds it: it is gone at once
  EXPECT_TRUE(ServerAttachesSegment(d, good));
  EXPECT_FALSE(ServerAttachesSegment(d, gone));
  EXPECT_FALSE(ServerAttachesSegment(d, -1));
  // The connection still works after the refusals.
  EXPECT_TRUE(ServerAttachesSegment(d, good));
  shmctl(good, IPC_RMID, nullptr);
}

}  // namespace
}  // namespace x11test
