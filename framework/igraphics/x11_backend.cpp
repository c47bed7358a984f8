#include "framework/igraphics/x11_backend.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>

#include "framework/igraphics/igraphics.h"
#include "framework/igraphics/make_graphics.h"
#include "framework/igraphics/pixel_areas.h"
#include "framework/igraphics/x11_error_trap.h"
#include "framework/igraphics/x11_shm_image.h"

// Last: Xlib's macros would break the framework headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>

namespace iplug::igraphics {
namespace {

constexpr long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            EnterWindowMask | LeaveWindowMask | KeyPressMask | FocusChangeMask |
                            StructureNotifyMask;

// Events handled per call; a flood continues at the next call (the next frame at the latest).
constexpr int kMaxEventsPerCall = 512;

// How long a modal loop sleeps between frames when nothing arrives: about one frame at 60 fps.
constexpr int kModalPollMs = 16;

// XEmbed's _XEMBED_INFO: protocol version 0, and the flag that the client wants to be mapped.
constexpr long kXEmbedVersion = 0;
constexpr long kXEmbedMapped = 1;

constexpr unsigned int kButtonMasks = Button1Mask | Button3Mask;

// The X cursor font shape of each cursor, in ECursor order.
constexpr std::array<unsigned int, HAND + 1> kCursorShapes = {
    XC_left_ptr,  XC_xterm,      XC_watch, XC_crosshair, XC_sb_up_arrow, XC_bottom_right_corner,
    XC_bottom_left_corner, XC_sb_h_double_arrow, XC_sb_v_double_arrow, XC_fleur, XC_X_cursor, XC_hand2};

cairo_surface_t* MakeBackBuffer(int width, int height) {
  return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

void CopyPixels(cairo_surface_t* from, cairo_surface_t* to) {
  cairo_t* cr = cairo_create(to);
  cairo_set_source_surface(cr, from, 0.0, 0.0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(to);
}

// The back buffer's pixels are 32-bit words 0xAARRGGBB in the machine's byte order; a visual
// with these masks and 32 bits a pixel takes them as they are.
constexpr unsigned long kRedMask = 0xFF0000ul;
constexpr unsigned long kGreenMask = 0x00FF00ul;
constexpr unsigned long kBlueMask = 0x0000FFul;

bool TakesBackBufferPixels(const Visual* visual, const XImage* image) {
  return visual->red_mask == kRedMask && visual->green_mask == kGreenMask && visual->blue_mask == kBlueMask &&
         image->bits_per_pixel == 32;
}

// 8 bits of colour scaled into a mask's bits.
unsigned long ScaledIntoMask(unsigned int value, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1ul) == 0) ++shift;
  const unsigned long bits = mask >> shift;
  return ((value * bits + 127) / 255) << shift;
}

// On the socket path a frame's pixels go through the connection: with the system's default send
// buffer (about 200 KiB) a large frame is written in pieces, the thread sleeping until the server
// has read each. This many bytes take the areas of most frames at once.
constexpr int kSocketSendBufferBytes = 4 << 20;

// Asks for the larger buffer; the system keeps to its own limit (net.core.wmem_max), and a
// refusal leaves the default, which only costs wake-ups.
void WidenSendBuffer(int fd) {
  int current = 0;
  socklen_t size = sizeof current;
  if (getsockopt(fd, SOL_SOCKET, SO_SNDBUF, &current, &size) == 0 && current >= kSocketSendBufferBytes) return;
  const int wanted = kSocketSendBufferBytes;
  setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &wanted, sizeof wanted);
}

}  // namespace

X11Backend::X11Backend(IGraphics& graphics) : mGraphics(graphics), mBackBuffer(MakeBackBuffer(mWidth, mHeight)) {
  mDisplay = XOpenDisplay(nullptr);
  if (mDisplay != nullptr) WidenSendBuffer(ConnectionNumber(mDisplay));
  mDesktopScale.Start(mDisplay);
}

X11Backend::~X11Backend() {
  CloseWindow();
  StopSharedMemory();
  cairo_surface_destroy(mBackBuffer);
  if (mDisplay != nullptr) XCloseDisplay(mDisplay);
}

void* X11Backend::OpenWindow(void* parent) {
  if (mDisplay == nullptr || parent == nullptr || mWindow != 0) return nullptr;
  const auto parentWindow = static_cast<Window>(reinterpret_cast<std::uintptr_t>(parent));
  X11ErrorTrap trap(mDisplay);
  XWindowAttributes parentAttributes{};
  if (XGetWindowAttributes(mDisplay, parentWindow, &parentAttributes) == 0 || trap.Failed()) return nullptr;

  XSetWindowAttributes attributes{};
  // No background: the server leaves exposed areas alone and the back buffer repairs them.
  attributes.background_pixmap = None;
  attributes.bit_gravity = NorthWestGravity;
  attributes.event_mask = kEventMask;
  const Window window =
      XCreateWindow(mDisplay, parentWindow, 0, 0, static_cast<unsigned>(mWidth), static_cast<unsigned>(mHeight), 0,
                    CopyFromParent, InputOutput, CopyFromParent, CWBackPixmap | CWBitGravity | CWEventMask, &attributes);
  const Atom xembedInfo = XInternAtom(mDisplay, "_XEMBED_INFO", False);
  const long info[2] = {kXEmbedVersion, kXEmbedMapped};
  XChangeProperty(mDisplay, window, xembedInfo, xembedInfo, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(info), 2);
  XMapWindow(mDisplay, window);
  if (trap.Failed()) {
    if (window != 0) XDestroyWindow(mDisplay, window);
    return nullptr;
  }
  mWindow = window;
  mWindowLost = false;
  mVisual = parentAttributes.visual;
  mDepth = parentAttributes.depth;
  mGC = XCreateGC(mDisplay, mWindow, 0, nullptr);
  StartSharedMemory();
  mDoubleClicks.Reset();
  SetCursor(mCursor);
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(mWindow));
}

void X11Backend::CloseWindow() {
  if (mWindow == 0) return;
  X11ErrorTrap trap(mDisplay);
  if (mTookFocus && !mWindowLost && mFocusBefore != None) {
    XSetInputFocus(mDisplay, mFocusBefore, RevertToPointerRoot, CurrentTime);
  }
  mTookFocus = false;
  StopSharedMemory();
  if (mGC != nullptr) XFreeGC(mDisplay, mGC);
  mGC = nullptr;
  if (!mWindowLost) XDestroyWindow(mDisplay, mWindow);
  for (X11Id& cursor : mCursors) {
    if (cursor != 0) XFreeCursor(mDisplay, cursor);
    cursor = 0;
  }
  mWindow = 0;
  mWindowLost = false;
}

void X11Backend::ForgetWindow() {
  mWindowLost = true;
  mTookFocus = false;
}

void X11Backend::SetSurfaceSize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == mWidth && height == mHeight) return;
  mWidth = width;
  mHeight = height;
  const bool shared = mShm != nullptr;
  StopSharedMemory();
  cairo_surface_destroy(mBackBuffer);
  mBackBuffer = MakeBackBuffer(width, height);
  if (shared) StartSharedMemory();
  if (mWindow == 0 || mWindowLost) return;
  X11ErrorTrap trap(mDisplay);
  XResizeWindow(mDisplay, mWindow, static_cast<unsigned>(width), static_cast<unsigned>(height));
}

void X11Backend::StartSharedMemory() {
  if (mShm || mWindow == 0 || mWindowLost) return;
  auto* visual = static_cast<Visual*>(mVisual);
  // Any other visual needs its pixels converted, which the socket path does.
  if (visual->red_mask != kRedMask || visual->green_mask != kGreenMask || visual->blue_mask != kBlueMask) return;
  mShm = X11ShmImage::Create(mDisplay, mVisual, mDepth, mWidth, mHeight);
  if (!mShm) return;
  CopyPixels(mBackBuffer, mShm->Surface());
  cairo_surface_destroy(mBackBuffer);
  mBackBuffer = mShm->Surface();
}

void X11Backend::StopSharedMemory() {
  if (!mShm) return;
  cairo_surface_t* plain = MakeBackBuffer(mWidth, mHeight);
  CopyPixels(mBackBuffer, plain);
  mBackBuffer = plain;
  mShm.reset();
}

bool X11Backend::UploadPending() const { return mShm && mShm->Busy(); }

bool X11Backend::ReadyForFrame() {
  if (!mShm || !mShm->Busy()) return true;
  // A put no wait has confirmed yet (one inside another trap, an exposure's in a modal loop): one
  // round trip does, as the server carries out requests in order.
  X11ErrorTrap trap(mDisplay);
  XSync(mDisplay, False);
  return true;
}

void X11Backend::CopyToWindow(int x, int y, int width, int height) {
  x = std::max(x, 0);
  y = std::max(y, 0);
  width = std::min(width, mWidth - x);
  height = std::min(height, mHeight - y);
  if (mGC == nullptr || mWindowLost || width <= 0 || height <= 0) return;
  cairo_surface_flush(mBackBuffer);
  if (mShm) {
    mShm->Put(mWindow, mGC, x, y, width, height);
    return;
  }
  auto* data = reinterpret_cast<char*>(cairo_image_surface_get_data(mBackBuffer));
  const int stride = cairo_image_surface_get_stride(mBackBuffer);
  auto* visual = static_cast<Visual*>(mVisual);
  XImage* image = XCreateImage(mDisplay, visual, static_cast<unsigned>(mDepth), ZPixmap, 0, data,
                               static_cast<unsigned>(mWidth), static_cast<unsigned>(mHeight), 32, stride);
  if (image == nullptr) return;
  image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  if (TakesBackBufferPixels(visual, image)) {
    XPutImage(mDisplay, mWindow, mGC, image, x, y, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
    image->data = nullptr;  // the back buffer's, not the image's
    XDestroyImage(image);
    return;
  }
  // Any other visual: the area is converted pixel by pixel into an image of the visual's own.
  image->data = nullptr;
  XDestroyImage(image);
  XImage* converted = XCreateImage(mDisplay, visual, static_cast<unsigned>(mDepth), ZPixmap, 0, nullptr,
                                   static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
  if (converted == nullptr) return;
  converted->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(converted->bytes_per_line) * height));
  if (converted->data == nullptr) {
    XDestroyImage(converted);
    return;
  }
  for (int row = 0; row < height; ++row) {
    const auto* src = reinterpret_cast<const std::uint32_t*>(data + (y + row) * stride) + x;
    for (int col = 0; col < width; ++col) {
      const std::uint32_t p = src[col];
      XPutPixel(converted, col, row,
                ScaledIntoMask((p >> 16) & 0xFF, visual->red_mask) | ScaledIntoMask((p >> 8) & 0xFF, visual->green_mask) |
                    ScaledIntoMask(p & 0xFF, visual->blue_mask));
    }
  }
  XPutImage(mDisplay, mWindow, mGC, converted, 0, 0, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XDestroyImage(converted);
}

void X11Backend::Present(const std::vector<IRECT>& deviceRects) {
  if (mGC == nullptr || mWindowLost) return;
  X11ErrorTrap trap(mDisplay);
  const std::vector<IRECT> areas = DisjointPixelAreas(deviceRects);
  const auto copyAll = [&] {
    for (const IRECT& p : areas)
      CopyToWindow(static_cast<int>(p.L), static_cast<int>(p.T), static_cast<int>(p.W()), static_cast<int>(p.H()));
  };
  copyAll();
  // The check waits for the server's answer, which sends the puts: nothing is left to flush (a
  // flush would only look for events again). A server that refused a shared put (or failed
  // otherwise) gets the frame again by the socket.
  if (mShm) {
    if (!trap.Failed()) return;
    StopSharedMemory();
    copyAll();
  }
  XFlush(mDisplay);
}

X11Id X11Backend::CursorFor(ECursor cursor) {
  X11Id& c = mCursors[static_cast<std::size_t>(cursor)];
  if (c == 0) c = XCreateFontCursor(mDisplay, kCursorShapes[static_cast<std::size_t>(cursor)]);
  return c;
}

void X11Backend::SetCursor(ECursor cursor) {
  mCursor = cursor >= ARROW && cursor <= HAND ? cursor : ARROW;
  if (mWindow == 0 || mWindowLost) return;
  X11ErrorTrap trap(mDisplay);
  XDefineCursor(mDisplay, mWindow, CursorFor(mCursor));
  XFlush(mDisplay);
}

int X11Backend::GetEventFd() const { return mDisplay != nullptr && mWindow != 0 ? ConnectionNumber(mDisplay) : -1; }

float X11Backend::ToDesign(int windowPixels) const { return static_cast<float>(windowPixels) / mGraphics.GetTotalScale(); }

void X11Backend::HandleEvents() {
  // Nothing waiting: no trap either, whose end would be a round trip to the server at every frame
  // (no error can be on its way: every request of ours ran inside a trap that waited for it).
  if (mDisplay == nullptr || XPending(mDisplay) == 0) return;
  X11ErrorTrap trap(mDisplay);
  for (int i = 0; i < kMaxEventsPerCall && XPending(mDisplay) > 0; ++i) {
    XEvent event;
    XNextEvent(mDisplay, &event);
    Dispatch(event);
  }
}

void X11Backend::Dispatch(XEvent& event) {
  if (mDesktopScale.Follow(event)) {
    mGraphics.FollowScreenScale();
    return;
  }
  if (mWindow == 0 || event.xany.window != mWindow) return;
  switch (event.type) {
    case Expose:
      if (!mWindowLost) CopyToWindow(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height);
      break;
    case ButtonPress: OnButtonPress(event); break;
    case ButtonRelease: OnButtonRelease(event); break;
    case MotionNotify: OnMotion(event); break;
    case EnterNotify:
      mLastX = event.xcrossing.x;
      mLastY = event.xcrossing.y;
      if ((event.xcrossing.state & kButtonMasks) == 0)
        mGraphics.OnMouseOver(ToDesign(mLastX), ToDesign(mLastY), MouseModFromX(event.xcrossing.state));
      break;
    case LeaveNotify:
      // While a button is held the pointer still belongs to the drag.
      if (event.xcrossing.mode == NotifyNormal && (event.xcrossing.state & kButtonMasks) == 0) mGraphics.OnMouseOut();
      break;
    case KeyPress: OnKeyPress(event); break;
    case FocusOut: OnFocusOut(event); break;
    case DestroyNotify:
      if (event.xdestroywindow.window == mWindow) ForgetWindow();
      break;
    default: break;
  }
}

void X11Backend::OnButtonPress(XEvent& e) {
  const XButtonEvent& event = e.xbutton;
  mLastX = event.x;
  mLastY = event.y;
  const float x = ToDesign(event.x);
  const float y = ToDesign(event.y);
  if (const int steps = WheelStepsOfButton(event.button); steps != 0) {
    mGraphics.OnMouseWheel(x, y, MouseModFromX(event.state), static_cast<float>(steps));
    return;
  }
  if (event.button != Button1 && event.button != Button3) return;
  const IMouseMod mod = MouseModFromX(event.state, event.button);
  if (mDoubleClicks.OnPress(event.button, event.time, event.x, event.y)) {
    mGraphics.OnMouseDblClick(x, y, mod);
  } else {
    mGraphics.OnMouseDown(x, y, mod);
  }
  UpdateKeyboardFocus();
}

void X11Backend::OnButtonRelease(XEvent& e) {
  const XButtonEvent& event = e.xbutton;
  if (event.button != Button1 && event.button != Button3) return;
  mLastX = event.x;
  mLastY = event.y;
  mGraphics.OnMouseUp(ToDesign(event.x), ToDesign(event.y), MouseModFromX(event.state, event.button));
  UpdateKeyboardFocus();
}

void X11Backend::OnMotion(XEvent& event) {
  // Only the latest position of a run of motions matters; the deltas add up to the same.
  while (XEventsQueued(mDisplay, QueuedAlready) > 0) {
    XEvent next;
    XPeekEvent(mDisplay, &next);
    if (next.type != MotionNotify || next.xmotion.window != mWindow) break;
    XNextEvent(mDisplay, &event);
  }
  const XMotionEvent& motion = event.xmotion;
  const IMouseMod mod = MouseModFromX(motion.state);
  if (mod.L || mod.R) {
    mGraphics.OnMouseDrag(ToDesign(motion.x), ToDesign(motion.y), ToDesign(motion.x - mLastX),
                          ToDesign(motion.y - mLastY), mod);
  } else {
    mGraphics.OnMouseOver(ToDesign(motion.x), ToDesign(motion.y), mod);
  }
  mLastX = motion.x;
  mLastY = motion.y;
}

void X11Backend::OnKeyPress(XEvent& e) {
  XKeyEvent& event = e.xkey;
  char text[32];
  KeySym keysym = NoSymbol;
  XLookupString(&event, text, sizeof text, &keysym, nullptr);
  const IKeyPress key = KeyPressFromX(keysym, event.state);
  if (key.VK == kVK_NONE && key.utf8.empty()) return;
  mGraphics.OnKeyDown(key);
  UpdateKeyboardFocus();
}

void X11Backend::OnFocusOut(XEvent& e) {
  const XFocusChangeEvent& event = e.xfocus;
  // Grabs take the focus only for a moment; a child of ours or the pointer window keeps it ours.
  if (event.mode == NotifyGrab || event.mode == NotifyUngrab) return;
  if (event.detail == NotifyInferior || event.detail == NotifyPointer) return;
  mTookFocus = false;
  mGraphics.OnFocusLost();
}

void X11Backend::UpdateKeyboardFocus() {
  const bool wants = mGraphics.IsTextEntryOpen() || mGraphics.IsPopupMenuOpen() || mGraphics.GetMessageBox() != nullptr;
  if (wants == mTookFocus || mWindow == 0 || mWindowLost) return;
  X11ErrorTrap trap(mDisplay);
  if (wants) {
    Window current = None;
    int revert = 0;
    XGetInputFocus(mDisplay, &current, &revert);
    mFocusBefore = current == mWindow ? None : current;
    XSetInputFocus(mDisplay, mWindow, RevertToParent, CurrentTime);
    mTookFocus = true;
  } else {
    mTookFocus = false;
    if (mFocusBefore != None) XSetInputFocus(mDisplay, mFocusBefore, RevertToPointerRoot, CurrentTime);
  }
}

bool X11Backend::RunModalLoop(IGraphics& graphics, const std::function<bool()>& finished) {
  if (mWindow == 0 || mWindowLost || mInModalLoop) return false;
  mInModalLoop = true;
  UpdateKeyboardFocus();
  pollfd connection{ConnectionNumber(mDisplay), POLLIN, 0};
  while (!finished() && mWindow != 0 && !mWindowLost) {
    HandleEvents();
    if (finished() || mWindowLost) break;
    graphics.DrawFrame();
    connection.revents = 0;
    poll(&connection, 1, kModalPollMs);
  }
  mInModalLoop = false;
  return true;
}

void InstallX11Backend() {
  static const bool installed = [] {
    SetBackendFactory([](IGraphics& graphics) -> std::unique_ptr<GraphicsBackend> {
      return std::make_unique<X11Backend>(graphics);
    });
    return true;
  }();
  (void)installed;
}

}  // namespace iplug::igraphics
