#pragma once
// The host's side of an embedded editor, for tests under a virtual X server: a UI loop that
// really waits (poll on the registered descriptors, timers by the monotonic clock), the host's
// own window on a connection of its own, input sent to a window as the server would deliver it,
// screenshots, and a plug frame that resizes the host window and tells the view.

#include <X11/Xlib.h>
#include <cairo.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "framework/vst3/edit_controller.h"
#include "framework/vst3/linux_run_loop.h"
#include "framework/vst3/plug_view.h"
#include "framework/vst3/ref.h"
#include "tests/host/host_object.h"

namespace x11test {

using namespace Steinberg;

class PollRunLoop final : public vst3::testhost::HostObject<Linux::IRunLoop> {
 public:
  ~PollRunLoop() override;

  // Dispatches timers and readable descriptors for ms milliseconds of real time.
  void RunFor(int ms);
  // Runs until done() holds, for at most maxMs; whether it held.
  bool RunUntil(const std::function<bool()>& done, int maxMs);
  std::size_t TimerCount() const { return mTimers.size(); }
  std::size_t EventHandlerCount() const { return mHandlers.size(); }
  int TimerTicks() const { return mTimerTicks; }

  tresult registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override;
  tresult unregisterEventHandler(Linux::IEventHandler* handler) override;
  tresult registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds) override;
  tresult unregisterTimer(Linux::ITimerHandler* handler) override;

 private:
  using Clock = std::chrono::steady_clock;
  struct Timer {
    Linux::ITimerHandler* handler;
    Clock::duration interval;
    Clock::time_point due;
  };
  struct Handler {
    Linux::IEventHandler* handler;
    Linux::FileDescriptor fd;
  };
  void FireDueTimers();

  std::vector<Timer> mTimers;
  std::vector<Handler> mHandlers;
  int mTimerTicks = 0;
};

// A top-level window of the host's, mapped, on the host's own connection.
class HostWindow {
 public:
  HostWindow(int width, int height);
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  Display* GetDisplay() const { return mDisplay; }
  Window Id() const { return mWindow; }
  // The window id as IPlugView::attached takes it.
  void* AsParent() const;
  std::vector<Window> Children() const;
  void Resize(int width, int height);
  // The colour (0xRRGGBB, a 24-bit screen's pixel) the server fills the window with where no
  // child covers it.
  void SetBackground(unsigned long rgb);
  void Destroy();

  // Events sent straight to window (server time timeMs, window pixels), then flushed.
  void SendButton(Window window, bool press, unsigned int button, int x, int y, Time timeMs, unsigned int state = 0);
  void SendMotion(Window window, int x, int y, unsigned int state, Time timeMs);
  void SendCrossing(Window window, bool enter, int x, int y);
  void SendKey(Window window, KeySym keysym, unsigned int state = 0);
  // A press, a motion and a release: a drag from (x1, y1) to (x2, y2) with the left button.
  void SendDrag(Window window, int x1, int y1, int x2, int y2, Time startMs);

  // The window's size, or 0 x 0 when it does not exist.
  std::pair<int, int> SizeOf(Window window) const;
  Window FocusedWindow() const;
  // What the server shows in the window, as an opaque ARGB image (the caller destroys it).
  cairo_surface_t* Capture(Window window) const;

 private:
  Display* mDisplay = nullptr;
  Window mWindow = 0;
};

class HostFrame final : public vst3::testhost::HostObject<IPlugFrame> {
 public:
  // How a host answers a resize request.
  enum class Answer {
    kTakes,     // its window takes the size, then the view is told
    kRefuses,   // kResultFalse; its window stays as it is
    kGivesOther // its window takes another size (one of its own limits), and the view is told that
  };

  // loop (not owned) is offered through queryInterface; null offers none.
  HostFrame(HostWindow& window, Linux::IRunLoop* loop) : mWindow(window), mLoop(loop) {}
  // Every request, whatever the answer.
  const std::vector<ViewRect>& Resizes() const { return mResizes; }
  void AnswerWith(Answer answer, int otherWidth = 0, int otherHeight = 0);

  tresult resizeView(IPlugView* view, ViewRect* newSize) override;

 protected:
  tresult QueryExtra(const TUID iid, void** obj) override;

 private:
  HostWindow& mWindow;
  Linux::IRunLoop* mLoop;
  std::vector<ViewRect> mResizes;
  Answer mAnswer = Answer::kTakes;
  ViewRect mOther{};
};

// As a host opens the editor: a view of the controller, the frame set, attached to the host's
// window, whose one child window (the plug-in's) goes to *child. Empty when a step fails.
vst3::Ref<IPlugView> AttachEditorView(Vst::IEditController& controller, HostWindow& host, IPlugFrame& frame,
                                      Window* child);
// As a host closes it: removed, the frame cleared, the view released. Whether both calls succeeded.
bool DetachEditorView(vst3::Ref<IPlugView>& view);

// The descriptors this process holds open.
int OpenFdCount();

// The pixels where two same-sized images differ by more than tolerance in a colour channel;
// every pixel when the sizes differ.
int CountDifferentPixels(cairo_surface_t* a, cairo_surface_t* b, int tolerance);
// The same within the area (x, y, width, height) of two images of any size; a pixel of the area
// outside either image counts as different.
int CountDifferentPixelsIn(cairo_surface_t* a, cairo_surface_t* b, int x, int y, int width, int height, int tolerance);
// The pixels of the image that are exactly this colour (0xRRGGBB).
int CountPixelsOf(cairo_surface_t* image, unsigned int rgb);
// An opaque pixel's colour as 0xRRGGBB.
unsigned int PixelAt(cairo_surface_t* image, int x, int y);
// Two 0xRRGGBB colours within tolerance in every channel.
bool NearColor(unsigned int a, unsigned int b, int tolerance);
// Writes image as PNG under the build folder; the path.
std::string WriteScreenshot(cairo_surface_t* image, const std::string& name);

}  // namespace x11test
