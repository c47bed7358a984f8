#pragma once
// A test plug-in with the editor's generic controls on the real editor's 880 x 628 design and its
// size rule: a pill on a two-state parameter and the corner grip, over a plain background.

#include "framework/igraphics/igraphics.h"
#include "framework/vst3/plug_vst3.h"

namespace x11test {

inline constexpr int kPillParam = 0;
inline constexpr int kControlsDesignWidth = 880;
inline constexpr int kControlsDesignHeight = 628;
inline constexpr iplug::igraphics::IRECT kPillRect{100.f, 100.f, 180.f, 120.f};
inline constexpr iplug::igraphics::IRECT kGripRect{866.f, 614.f, 878.f, 626.f};
inline constexpr iplug::igraphics::IColor kControlsBackground{255, 24, 24, 28};
inline constexpr iplug::igraphics::IColor kControlsAccent{255, 0, 200, 160};

class ControlsPlug final : public iplug::IPlugVST3 {
 public:
  ControlsPlug();
  void Layout(iplug::igraphics::IGraphics* g);
  // The real editor's rule: 660 x 471 .. 1760 x 1256, aspect kept.
  bool ConstrainEditorResize(int& width, int& height) const override;
};

}  // namespace x11test
