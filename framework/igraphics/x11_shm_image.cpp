#include "framework/igraphics/x11_shm_image.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>
#include <cstring>

#include "framework/igraphics/x11_error_trap.h"

// Last: Xlib's macros would break the framework headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace iplug::igraphics {
namespace {

// Read and written by this process only; the server attaches read-only.
constexpr int kSegmentMode = 0600;

bool SharedMemoryWanted() {
  const char* value = std::getenv(kX11SharedMemoryVariable);
  return value == nullptr || std::strcmp(value, "0") != 0;
}

// The server's attachment of info's segment, checked at once: a refusal (a remote server, one
// that may not read the segment) comes back as an X error, which the trap keeps from Xlib's
// default handler, which would end the process.
bool Attach(Display* display, XShmSegmentInfo& info) {
  X11ErrorTrap trap(display);
  const Status sent = XShmAttach(display, &info);
  return !trap.Failed() && sent != 0;
}

void Detach(Display* display, XShmSegmentInfo& info) {
  X11ErrorTrap trap(display);
  XShmDetach(display, &info);
}

}  // namespace

struct X11ShmImage::Segment {
  XShmSegmentInfo info{};
};

X11ShmImage::X11ShmImage(Display* display) : mDisplay(display), mSegment(std::make_unique<Segment>()) {
  mSegment->info.shmid = -1;
}

std::unique_ptr<X11ShmImage> X11ShmImage::Create(Display* display, void* visual, int depth, int width, int height) {
  if (display == nullptr || visual == nullptr || width < 1 || height < 1 || !SharedMemoryWanted()) return nullptr;
  if (XShmQueryExtension(display) == False) return nullptr;
  std::unique_ptr<X11ShmImage> image(new X11ShmImage(display));
  if (!image->Allocate(visual, depth, width, height)) return nullptr;
  return image;
}

bool X11ShmImage::Allocate(void* visual, int depth, int width, int height) {
  XShmSegmentInfo& info = mSegment->info;
  mImage = XShmCreateImage(mDisplay, static_cast<Visual*>(visual), static_cast<unsigned>(depth), ZPixmap, nullptr,
                           &info, static_cast<unsigned>(width), static_cast<unsigned>(height));
  // Cairo's rows of 32-bit pixels are exactly 4 x width bytes: the image must have the same rows.
  if (mImage == nullptr || mImage->bits_per_pixel != 32 ||
      mImage->bytes_per_line != cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width)) {
    return false;
  }
  const auto bytes = static_cast<std::size_t>(mImage->bytes_per_line) * static_cast<std::size_t>(height);
  info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | kSegmentMode);
  if (info.shmid < 0) return false;
  mAddress = shmat(info.shmid, nullptr, 0);
  if (mAddress == reinterpret_cast<void*>(-1)) {
    mAddress = nullptr;
    return false;
  }
  info.shmaddr = mImage->data = static_cast<char*>(mAddress);
  info.readOnly = True;
  mAttached = Attach(mDisplay, info);
  if (!mAttached) return false;
  // Both sides hold the segment now: marked for removal, the system frees it once both let go,
  // also when this process ends without a word.
  mRemoved = shmctl(info.shmid, IPC_RMID, nullptr) == 0;

  mSurface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(mAddress), CAIRO_FORMAT_ARGB32, width,
                                                 height, mImage->bytes_per_line);
  if (cairo_surface_status(mSurface) != CAIRO_STATUS_SUCCESS) return false;
  return true;
}

X11ShmImage::~X11ShmImage() {
  if (mSurface != nullptr) cairo_surface_destroy(mSurface);
  XShmSegmentInfo& info = mSegment->info;
  if (mAttached) Detach(mDisplay, info);
  if (mImage != nullptr) {
    mImage->data = nullptr;  // the segment's, not Xlib's to free
    XDestroyImage(mImage);
  }
  if (mAddress != nullptr) shmdt(mAddress);
  if (info.shmid >= 0 && !mRemoved) shmctl(info.shmid, IPC_RMID, nullptr);
}

void X11ShmImage::Put(unsigned long drawable, GC gc, int x, int y, int width, int height) {
  XShmPutImage(mDisplay, drawable, gc, mImage, x, y, x, y, static_cast<unsigned>(width),
               static_cast<unsigned>(height), False);
  mLastPut = XNextRequest(mDisplay) - 1;
}

bool X11ShmImage::Busy() const {
  // Request numbers grow by one a request: the difference, read as signed, survives a wrap.
  return mLastPut != 0 && static_cast<long>(mLastPut - LastKnownRequestProcessed(mDisplay)) > 0;
}

bool ServerAttachesSegment(Display* display, int shmId) {
  if (display == nullptr || XShmQueryExtension(display) == False) return false;
  XShmSegmentInfo info{};
  info.shmid = shmId;
  info.readOnly = True;
  if (!Attach(display, info)) return false;
  Detach(display, info);
  return true;
}

}  // namespace iplug::igraphics
