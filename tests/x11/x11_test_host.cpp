/*
 * Implements the test host: a run loop that fires registered timers and watches descriptors with
 * poll, an X window on its own connection, and view attach and detach. The window fakes input with
 * XSendEvent and reads its pixels back into cairo images. The frame answers resize requests. Tests
 * drive the editor by sending events to its child window, then RunFor lets the editor's timers and
 * X descriptor handlers run. Capture and the pixel helpers then compare what the server shows.
 */
#include "tests/x11/x11_test_host.h"

#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace x11test {

// ---- PollRunLoop --------------------------------------------------------------------------------

PollRunLoop::~PollRunLoop() {
  // Each handler still listed holds the reference taken at registration, which is given back here.
  for (Timer& t : mTimers) t.handler->release();
  for (Handler& h : mHandlers) h.handler->release();
}

// Due timers are gathered first and fired afterwards, because a callback may register or
// unregister timers and change mTimers while the loop reads it.
void PollRunLoop::FireDueTimers() {
  std::vector<Linux::ITimerHandler*> due;
  const auto now = Clock::now();
  for (Timer& t : mTimers) {
    if (t.due > now) continue;
    // Advancing by the interval keeps the phase. For example, with due at 100, interval 10 and now
    // 135, the due time becomes 110, which is still behind, so it is set to 145 and missed ticks
    // do not fire in a burst.
    t.due += t.interval;
    if (t.due < now) t.due = now + t.interval;  // behind: count afresh
    due.push_back(t.handler);
  }
  for (Linux::ITimerHandler* handler : due) {
    // An earlier callback may have unregistered this one.
    if (std::none_of(mTimers.begin(), mTimers.end(), [&](const Timer& t) { return t.handler == handler; })) continue;
    // The extra reference keeps the handler alive through onTimer, even if the handler unregisters
    // itself there, since Unregister releases it.
    handler->addRef();
    handler->onTimer();
    handler->release();
    ++mTimerTicks;
  }
}

// The predicate is never true, so this returns only after the full time has passed.
void PollRunLoop::RunFor(int ms) {
  RunUntil([] { return false; }, ms);
}

// Each round fires due timers, then checks done, then polls the descriptors until the earliest
// timer or the deadline. It returns true once done holds after a round's timers and false at the
// deadline.
bool PollRunLoop::RunUntil(const std::function<bool()>& done, int maxMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(maxMs);
  for (;;) {
    FireDueTimers();
    if (done()) return true;
    const auto now = Clock::now();
    if (now >= end) return false;
    auto next = end;
    for (const Timer& t : mTimers) next = std::min(next, t.due);
    // Rounding up keeps a wait of 0.3 ms from becoming 0, which would spin. A timer already past
    // due waits 0.
    const auto waitMs = std::chrono::ceil<std::chrono::milliseconds>(std::max(next - now, Clock::duration::zero()));
    std::vector<pollfd> fds;
    for (const Handler& h : mHandlers) fds.push_back({h.fd, POLLIN, 0});
    // A timeout or failed poll starts the next round. With no handlers, the poll only sleeps.
    if (poll(fds.data(), fds.size(), static_cast<int>(waitMs.count())) <= 0) continue;
    for (const pollfd& p : fds) {
      if ((p.revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      // A copy is iterated because onFDIsSet may change mHandlers. The registered check skips a
      // handler removed by an earlier callback in this round.
      const std::vector<Handler> handlers = mHandlers;
      for (const Handler& h : handlers) {
        const bool registered = std::any_of(mHandlers.begin(), mHandlers.end(),
                                            [&](const Handler& r) { return r.handler == h.handler; });
        if (h.fd != p.fd || !registered) continue;
        h.handler->addRef();
        h.handler->onFDIsSet(p.fd);
        h.handler->release();
      }
    }
  }
}

namespace {

// Both lists share this. An unknown handler gives kInvalidArgument. The entry is erased before
// release, so a release that destroys the handler leaves no listed pointer.
template <class Entry, class H>
tresult Unregister(std::vector<Entry>& list, H* handler) {
  auto it = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.handler == handler; });
  if (it == list.end()) return kInvalidArgument;
  H* gone = it->handler;
  list.erase(it);
  gone->release();
  return kResultOk;
}

}  // namespace

// A null handler or a negative descriptor is refused. Nothing checks for duplicates, so one
// handler may be listed for several descriptors, and each unregister call removes one entry.
tresult PollRunLoop::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) {
  if (handler == nullptr || fd < 0) return kInvalidArgument;
  handler->addRef();
  mHandlers.push_back({handler, fd});
  return kResultOk;
}

tresult PollRunLoop::unregisterEventHandler(Linux::IEventHandler* handler) { return Unregister(mHandlers, handler); }

// A zero interval or an already registered handler is refused. The first tick comes one interval
// after registration.
tresult PollRunLoop::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds) {
  if (handler == nullptr || milliseconds == 0) return kInvalidArgument;
  if (std::any_of(mTimers.begin(), mTimers.end(), [&](const Timer& t) { return t.handler == handler; }))
    return kInvalidArgument;
  handler->addRef();
  const auto interval = std::chrono::milliseconds(milliseconds);
  mTimers.push_back({handler, interval, Clock::now() + interval});
  return kResultOk;
}

tresult PollRunLoop::unregisterTimer(Linux::ITimerHandler* handler) { return Unregister(mTimers, handler); }

// ---- HostWindow ---------------------------------------------------------------------------------

HostWindow::HostWindow(int width, int height) {
  // The window has its own connection, separate from the editor's.
  mDisplay = XOpenDisplay(nullptr);
  if (mDisplay == nullptr) throw std::runtime_error("no X display: run under tests/x11/run_with_xvfb.sh");
  const int screen = DefaultScreen(mDisplay);
  mWindow = XCreateSimpleWindow(mDisplay, RootWindow(mDisplay, screen), 0, 0, static_cast<unsigned>(width),
                                static_cast<unsigned>(height), 0, BlackPixel(mDisplay, screen),
                                WhitePixel(mDisplay, screen));
  XMapWindow(mDisplay, mWindow);
  // Syncing makes the window exist and be mapped on the server before the editor embeds into it.
  XSync(mDisplay, False);
}

HostWindow::~HostWindow() {
  Destroy();
  XCloseDisplay(mDisplay);
}

// The window id is passed as the parent pointer for kPlatformTypeX11EmbedWindowID.
void* HostWindow::AsParent() const { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(mWindow)); }

// The sync makes windows created on the editor's connection visible here. The result is empty once
// the window is destroyed or if the query fails.
std::vector<Window> HostWindow::Children() const {
  XSync(mDisplay, False);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  std::vector<Window> out;
  if (mWindow != 0 && XQueryTree(mDisplay, mWindow, &root, &parent, &children, &count) != 0) {
    out.assign(children, children + count);
    if (children != nullptr) XFree(children);
  }
  return out;
}

void HostWindow::Resize(int width, int height) {
  XResizeWindow(mDisplay, mWindow, static_cast<unsigned>(width), static_cast<unsigned>(height));
  // Syncing makes the server apply the size before the editor's onSize runs.
  XSync(mDisplay, False);
}

void HostWindow::SetBackground(unsigned long rgb) {
  XSetWindowBackground(mDisplay, mWindow, rgb);
  // Clearing repaints the window with the new background at once.
  XClearWindow(mDisplay, mWindow);
  XSync(mDisplay, False);
}

// mWindow of 0 marks the window as gone, so the destructor may call this again.
void HostWindow::Destroy() {
  if (mWindow == 0) return;
  XDestroyWindow(mDisplay, mWindow);
  XSync(mDisplay, False);
  mWindow = 0;
}

// Events are synthesized, so the real pointer never moves. x_root and y_root copy x and y, and
// only clients selecting the given mask on the window receive them.
void HostWindow::SendButton(Window window, bool press, unsigned int button, int x, int y, Time timeMs,
                            unsigned int state) {
  XEvent e{};
  e.xbutton.type = press ? ButtonPress : ButtonRelease;
  e.xbutton.window = window;
  e.xbutton.root = DefaultRootWindow(mDisplay);
  e.xbutton.time = timeMs;
  e.xbutton.x = x;
  e.xbutton.y = y;
  e.xbutton.x_root = x;
  e.xbutton.y_root = y;
  // A release still holds the button it releases, as the server reports it.
  e.xbutton.state = state | (press ? 0u : (button == Button1 ? Button1Mask : button == Button3 ? Button3Mask : 0u));
  e.xbutton.button = button;
  e.xbutton.same_screen = True;
  XSendEvent(mDisplay, window, False, press ? ButtonPressMask : ButtonReleaseMask, &e);
  // Flush sends the event without waiting for the server.
  XFlush(mDisplay);
}

void HostWindow::SendMotion(Window window, int x, int y, unsigned int state, Time timeMs) {
  XEvent e{};
  e.xmotion.type = MotionNotify;
  e.xmotion.window = window;
  e.xmotion.root = DefaultRootWindow(mDisplay);
  e.xmotion.time = timeMs;
  e.xmotion.x = x;
  e.xmotion.y = y;
  e.xmotion.x_root = x;
  e.xmotion.y_root = y;
  e.xmotion.state = state;
  e.xmotion.same_screen = True;
  XSendEvent(mDisplay, window, False, PointerMotionMask, &e);
  XFlush(mDisplay);
}

void HostWindow::SendCrossing(Window window, bool enter, int x, int y) {
  XEvent e{};
  e.xcrossing.type = enter ? EnterNotify : LeaveNotify;
  e.xcrossing.window = window;
  e.xcrossing.root = DefaultRootWindow(mDisplay);
  e.xcrossing.x = x;
  e.xcrossing.y = y;
  e.xcrossing.mode = NotifyNormal;
  e.xcrossing.detail = NotifyAncestor;
  e.xcrossing.same_screen = True;
  XSendEvent(mDisplay, window, False, enter ? EnterWindowMask : LeaveWindowMask, &e);
  XFlush(mDisplay);
}

// Only a press is sent, with time 0. The keycode comes from the server's keymap for the keysym.
void HostWindow::SendKey(Window window, KeySym keysym, unsigned int state) {
  XEvent e{};
  e.xkey.type = KeyPress;
  e.xkey.window = window;
  e.xkey.root = DefaultRootWindow(mDisplay);
  e.xkey.state = state;
  e.xkey.keycode = XKeysymToKeycode(mDisplay, keysym);
  e.xkey.same_screen = True;
  XSendEvent(mDisplay, window, False, KeyPressMask, &e);
  XFlush(mDisplay);
}

// The drag is a press, a motion to the midpoint, a motion to the end and a release, 40 ms apart,
// with Button1 held. For example, 100,100 to 180,140 passes 140,120.
void HostWindow::SendDrag(Window window, int x1, int y1, int x2, int y2, Time startMs) {
  SendButton(window, true, Button1, x1, y1, startMs);
  SendMotion(window, (x1 + x2) / 2, (y1 + y2) / 2, Button1Mask, startMs + 40);
  SendMotion(window, x2, y2, Button1Mask, startMs + 80);
  SendButton(window, false, Button1, x2, y2, startMs + 120);
}

std::pair<int, int> HostWindow::SizeOf(Window window) const {
  XWindowAttributes a{};
  // A window whose attributes cannot be read reads as 0 by 0.
  if (XGetWindowAttributes(mDisplay, window, &a) == 0) return {0, 0};
  return {a.width, a.height};
}

Window HostWindow::FocusedWindow() const {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(mDisplay, &focus, &revert);
  return focus;
}

// The sync lets earlier drawing reach the server first. An empty window or a failed XGetImage
// gives a blank surface of at least 1 by 1. The caller destroys the result.
cairo_surface_t* HostWindow::Capture(Window window) const {
  XSync(mDisplay, False);
  const auto [w, h] = SizeOf(window);
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(w, 1), std::max(h, 1));
  if (w <= 0 || h <= 0) return out;
  XImage* image = XGetImage(mDisplay, window, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (image == nullptr) return out;
  // A channel of a pixel value by its mask, as 8 bits.
  auto channel = [](unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0u;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    const unsigned long bits = mask >> shift;
    return static_cast<unsigned>(((pixel & mask) >> shift) * 255u / bits);
  };
  // Flushing before writing the data directly, and marking it dirty after, keeps cairo's view in
  // step.
  cairo_surface_flush(out);
  unsigned char* data = cairo_image_surface_get_data(out);
  const int stride = cairo_image_surface_get_stride(out);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      // Alpha is set opaque because X pixels carry none.
      row[x] = 0xFF000000u | (channel(p, image->red_mask) << 16) | (channel(p, image->green_mask) << 8) |
               channel(p, image->blue_mask);
    }
  }
  cairo_surface_mark_dirty(out);
  XDestroyImage(image);
  return out;
}

// ---- HostFrame ----------------------------------------------------------------------------------

vst3::Ref<IPlugView> AttachEditorView(Vst::IEditController& controller, HostWindow& host, IPlugFrame& frame,
                                      Window* child) {
  *child = 0;
  // Adopt takes over the reference that createView returns. Any failing step, or anything other
  // than exactly one child window afterwards, gives an empty view.
  auto view = vst3::Ref<IPlugView>::Adopt(controller.createView("editor"));
  if (!view || view->setFrame(&frame) != kResultOk ||
      view->attached(host.AsParent(), kPlatformTypeX11EmbedWindowID) != kResultOk) {
    return {};
  }
  const std::vector<Window> children = host.Children();
  if (children.size() != 1) return {};
  *child = children[0];
  return view;
}

// Both steps are tried even if the first fails. Reset then drops the host's reference.
bool DetachEditorView(vst3::Ref<IPlugView>& view) {
  const bool removed = view->removed() == kResultOk;
  const bool cleared = view->setFrame(nullptr) == kResultOk;
  view.Reset();
  return removed && cleared;
}

// The answer set here applies to every later resizeView.
void HostFrame::AnswerWith(Answer answer, int otherWidth, int otherHeight) {
  mAnswer = answer;
  mOther = {0, 0, otherWidth, otherHeight};
}

// Every request is recorded, even refused ones. Otherwise the X window takes the granted size
// before onSize is told it.
tresult HostFrame::resizeView(IPlugView* view, ViewRect* newSize) {
  if (view == nullptr || newSize == nullptr) return kInvalidArgument;
  mResizes.push_back(*newSize);
  if (mAnswer == Answer::kRefuses) return kResultFalse;
  ViewRect given = mAnswer == Answer::kGivesOther ? mOther : *newSize;
  mWindow.Resize(given.right - given.left, given.bottom - given.top);
  return view->onSize(&given);
}

// The run loop is offered only when one was given.
tresult HostFrame::QueryExtra(const TUID iid, void** obj) {
  if (mLoop != nullptr && SameUid(iid, Linux::IRunLoop::iid)) return mLoop->queryInterface(iid, obj);
  *obj = nullptr;
  return kNoInterface;
}

// ---- images and descriptors ---------------------------------------------------------------------

int OpenFdCount() {
  int count = 0;
  // The count includes the descriptor the directory iterator itself holds open.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

// Only the three colour channels are compared, each within the tolerance, and alpha is ignored.
bool NearColor(unsigned int a, unsigned int b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

unsigned int PixelAt(cairo_surface_t* image, int x, int y) {
  cairo_surface_flush(image);
  // A position outside the image reads as 0, the same as black.
  if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(image) || y >= cairo_image_surface_get_height(image))
    return 0;
  const unsigned char* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
  // Masking off alpha makes every comparison colour only.
  return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
}

int CountDifferentPixels(cairo_surface_t* a, cairo_surface_t* b, int tolerance) {
  const int w = cairo_image_surface_get_width(a);
  const int h = cairo_image_surface_get_height(a);
  // Images of different sizes count every pixel of a as different.
  if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b)) return w * h;
  return CountDifferentPixelsIn(a, b, 0, 0, w, h, tolerance);
}

int CountDifferentPixelsIn(cairo_surface_t* a, cairo_surface_t* b, int left, int top, int width, int height,
                           int tolerance) {
  const int w = std::min(cairo_image_surface_get_width(a), cairo_image_surface_get_width(b));
  const int h = std::min(cairo_image_surface_get_height(a), cairo_image_surface_get_height(b));
  // What lies outside either image counts as different.
  const int outside = width * height - std::max(0, std::min(left + width, w) - std::max(left, 0)) *
                                           std::max(0, std::min(top + height, h) - std::max(top, 0));
  int different = outside;
  for (int y = std::max(top, 0); y < std::min(top + height, h); ++y) {
    for (int x = std::max(left, 0); x < std::min(left + width, w); ++x) {
      const unsigned int p = PixelAt(a, x, y);
      const unsigned int q = PixelAt(b, x, y);
      for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)) > tolerance) {
          ++different;
          break;
        }
      }
    }
  }
  return different;
}

// Only an exact colour match counts, and alpha is ignored.
int CountPixelsOf(cairo_surface_t* image, unsigned int rgb) {
  int count = 0;
  for (int y = 0; y < cairo_image_surface_get_height(image); ++y) {
    for (int x = 0; x < cairo_image_surface_get_width(image); ++x) count += PixelAt(image, x, y) == rgb ? 1 : 0;
  }
  return count;
}

std::string WriteScreenshot(cairo_surface_t* image, const std::string& name) {
  // The directory comes from the X11_SCREENSHOT_DIR macro and is created if missing. The written
  // path is returned.
  const std::filesystem::path dir = X11_SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  const std::string path = (dir / name).string();
  cairo_surface_write_to_png(image, path.c_str());
  return path;
}

}  // namespace x11test
