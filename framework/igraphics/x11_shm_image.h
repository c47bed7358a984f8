#pragma once
// The back buffer in memory shared with the X server (MIT-SHM): frames are drawn straight into it
// and XShmPutImage shows their areas without sending a pixel through the socket. The server reads
// the memory when it carries out the request, so until it has answered a request sent after the
// last put (it carries them out in order) the buffer must not be drawn into (Busy). No completion
// event is asked for: each would wake the waiting thread once more, and the frame's own wait for
// the server's answer confirms every put. Made only where the server has the extension and
// attaches the segment; otherwise Create gives null and the caller keeps the socket path.
// [editor] only, as the backend that owns the connection.

#include <cairo.h>

#include <memory>

// Xlib stays out of headers: its macros (Bool, None, Status) clash with the framework's names.
struct _XDisplay;
struct _XGC;
struct _XImage;

namespace iplug::igraphics {

// Set to 0, the environment keeps every window on the socket path (XPutImage).
inline constexpr const char* kX11SharedMemoryVariable = "ULVAREN_X11_SHM";

class X11ShmImage {
 public:
  // A width x height buffer of 32-bit pixels 0xAARRGGBB for windows of the visual (a Visual*) and
  // depth, which must take such pixels as they are. Null when the environment says 0, the server
  // lacks the extension, or the segment cannot be made or attached (an X error included).
  static std::unique_ptr<X11ShmImage> Create(_XDisplay* display, void* visual, int depth, int width, int height);
  // The surface goes, the server lets go of the segment (in order after every put), then we do;
  // the system frees it once both have.
  ~X11ShmImage();
  X11ShmImage(const X11ShmImage&) = delete;
  X11ShmImage& operator=(const X11ShmImage&) = delete;

  cairo_surface_t* Surface() const { return mSurface; }

  // Shows the buffer's area at the same place in the drawable (window pixels, inside the buffer).
  void Put(unsigned long drawable, _XGC* gc, int x, int y, int width, int height);
  // A put the server may not have carried out yet: no answer to it or to a later request has
  // arrived (an XSync ends it).
  bool Busy() const;

 private:
  explicit X11ShmImage(_XDisplay* display);
  bool Allocate(void* visual, int depth, int width, int height);

  // Xlib's record of the segment, which every put refers to (defined with Xlib).
  struct Segment;

  _XDisplay* mDisplay;
  std::unique_ptr<Segment> mSegment;
  _XImage* mImage = nullptr;
  void* mAddress = nullptr;  // our mapping of the segment
  bool mAttached = false;    // by the server
  bool mRemoved = false;     // marked for removal (once both sides hold it)
  cairo_surface_t* mSurface = nullptr;
  unsigned long mLastPut = 0;  // the request number of the last put (0: none yet)
};

// Whether the server attaches the System V segment (read-only); it lets go of it again at once.
// False when it refuses (an X error, trapped): Create's step, apart so that a refusal can be tested.
bool ServerAttachesSegment(_XDisplay* display, int shmId);

}  // namespace iplug::igraphics
