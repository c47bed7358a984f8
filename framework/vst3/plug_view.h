#pragma once
// The editor view the plug-in hands over and the frame the host embeds it in.

#include "framework/vst3/unknown.h"

namespace Steinberg {

// Physical pixels on Linux.
struct ViewRect {
  int32 left;
  int32 top;
  int32 right;
  int32 bottom;
};
static_assert(sizeof(ViewRect) == 16 && alignof(ViewRect) == 4);

// The parent handed to attached on Linux: an X11 window id that supports XEmbed.
inline constexpr char8 kPlatformTypeX11EmbedWindowID[] = "X11EmbedWindowID";

class IPlugFrame;

// Plug-in side. [host-call lock]: EditorPlugView takes the lock in every call that reaches the
// plug-in.
class IPlugView : public FUnknown {
 public:
  virtual tresult isPlatformTypeSupported(FIDString type) = 0;
  virtual tresult attached(void* parent, FIDString type) = 0;
  virtual tresult removed() = 0;
  virtual tresult onWheel(float distance) = 0;
  virtual tresult onKeyDown(char16 key, int16 keyCode, int16 modifiers) = 0;
  virtual tresult onKeyUp(char16 key, int16 keyCode, int16 modifiers) = 0;
  virtual tresult getSize(ViewRect* size) = 0;
  virtual tresult onSize(ViewRect* newSize) = 0;
  virtual tresult onFocus(TBool state) = 0;
  // Before attached; the frame may offer Linux::IRunLoop.
  virtual tresult setFrame(IPlugFrame* frame) = 0;
  virtual tresult canResize() = 0;
  virtual tresult checkSizeConstraint(ViewRect* rect) = 0;

  static constexpr Uid iid = MakeUid(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);
};

// Host side; the view asks it to resize from [host-call lock] steps.
class IPlugFrame : public FUnknown {
 public:
  virtual tresult resizeView(IPlugView* view, ViewRect* newSize) = 0;

  static constexpr Uid iid = MakeUid(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);
};

inline constexpr Uid kPlugViewContentScaleSupportIid = MakeUid(0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F);

// Plug-in side, asked of the view; [host-call lock], as IPlugView. The host's UI scale (device
// pixels per logical pixel), before or after attached; the view's sizes stay in physical pixels.
class IPlugViewContentScaleSupport : public FUnknown {
 public:
  using ScaleFactor = float;
  virtual tresult setContentScaleFactor(ScaleFactor factor) = 0;

  static constexpr Uid iid = kPlugViewContentScaleSupportIid;
};

}  // namespace Steinberg
