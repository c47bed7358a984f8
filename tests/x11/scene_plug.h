#pragma once
// The test plug-in whose editor the X11 tests open: a gain knob, a width caption (a text entry
// on click), a spot that shows the hand cursor and a button that asks a yes/no question in a
// message box, on a 400 x 300 design that scales with the
// window, aspect kept, between 0.5x and 3x. Layout draws the same scene into any context, so a
// headless render of it is the reference the window's pixels must match.

#include <vector>

#include "framework/igraphics/igraphics.h"
#include "framework/vst3/plug_vst3.h"

namespace x11test {

enum SceneParams { kGainParam = 0, kWidthParam = 1, kNumSceneParams = 2 };

inline constexpr int kDesignWidth = 400;
inline constexpr int kDesignHeight = 300;
inline constexpr int kMinWindowWidth = 200;
inline constexpr int kMaxWindowWidth = 1200;

// Design rectangles the tests aim at.
inline constexpr iplug::igraphics::IRECT kKnobRect{40.f, 60.f, 160.f, 180.f};
inline constexpr iplug::igraphics::IRECT kCaptionRect{200.f, 100.f, 360.f, 130.f};
inline constexpr iplug::igraphics::IRECT kHandRect{200.f, 200.f, 360.f, 260.f};
inline constexpr iplug::igraphics::IRECT kPanelRect{20.f, 20.f, 380.f, 280.f};
inline constexpr iplug::igraphics::IRECT kBoxButtonRect{40.f, 210.f, 160.f, 250.f};

inline constexpr iplug::igraphics::IColor kSceneBackground{255, 12, 14, 18};
inline constexpr iplug::igraphics::IColor kScenePanel{255, 36, 80, 140};
inline constexpr iplug::igraphics::IColor kSceneHandSpot{255, 200, 90, 40};
inline constexpr iplug::igraphics::IColor kSceneBoxButton{255, 60, 160, 90};

class ScenePlug final : public iplug::IPlugVST3 {
 public:
  ScenePlug();

  void Layout(iplug::igraphics::IGraphics* g);
  // Aspect kept, width within kMinWindowWidth .. kMaxWindowWidth.
  bool ConstrainEditorResize(int& width, int& height) const override;
  // The drawing follows the host's window: scaled to fit it.
  void OnParentWindowResize(int width, int height) override;
  void OnUIOpen() override;
  void OnUIClose() override { ++uiCloses; }
  void OnIdle() override { ++idleTicks; }
  // What the binding holds around every host call and every tick of its own threads.
  std::recursive_mutex& HostLock() { return HostCallLock(); }

  int uiOpens = 0;
  int uiCloses = 0;
  int idleTicks = 0;
  // What the box button's question got, in order.
  std::vector<iplug::EMsgBoxResult> boxAnswers;
};

}  // namespace x11test
