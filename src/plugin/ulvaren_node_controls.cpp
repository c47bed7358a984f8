// The layout's steps for the SMOOTHER panel's node readout, CUT readout, DELTA latch and node
// chips: where each sits and what it is bound to.

#include "framework/igraphics/igraphics.h"
#include "src/editor/panels/cut_readout_control.h"
#include "src/editor/panels/latch_button_control.h"
#include "src/editor/panels/node_chips_control.h"
#include "src/editor/panels/node_readout_control.h"
#include "src/plugin/ulvaren.h"

namespace {

using iplug::igraphics::IColor;
using iplug::igraphics::IControl;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IRECT;
using iplug::igraphics::IText;

// Beside the SMOOTHER title, over the display; the chips under the knobs, six of 44 px, 6 px apart.
constexpr IRECT kNodeReadoutBounds{168.0f, 112.0f, 440.0f, 132.0f};
constexpr IRECT kCutReadoutBounds{560.0f, 108.0f, 648.0f, 138.0f};
constexpr IRECT kDeltaLatchBounds{672.0f, 111.0f, 748.0f, 135.0f};
constexpr IRECT kNodeChipsBounds{28.0f, 536.0f, 322.0f, 560.0f};

}  // namespace

// The controls outlive no editor, and the editor never outlives the plug-in: their callbacks and
// the selected node's pointer may hold this.

IControl* Ulvaren::AttachNodeReadout(IGraphics* graphics, const IText& readoutDim, const IText& readoutWhite,
                                     const IColor& faint, const IText& readoutEntry) {
  if (graphics == nullptr) return nullptr;
  return graphics->AttachControl(new smoother_panel::NodeReadoutControl(
      kNodeReadoutBounds, kNode1Freq, &mSelectedNode, readoutDim, readoutWhite, faint, readoutEntry));
}

IControl* Ulvaren::AttachCutReadout(IGraphics* graphics, const IText& smallDim, const IText& cutValue) {
  if (graphics == nullptr) return nullptr;
  return graphics->AttachControl(new smoother_panel::CutReadoutControl(kCutReadoutBounds, smallDim, cutValue,
                                                                      [this] { return GetMaxAttenuation(); }));
}

IControl* Ulvaren::AttachDeltaLatch(IGraphics* graphics, const IText& pill, const IColor& accent) {
  if (graphics == nullptr) return nullptr;
  return graphics->AttachControl(new smoother_panel::LatchButtonControl(
      kDeltaLatchBounds, "DELTA", pill, accent.WithAlpha(255), [this] { return IsDeltaView(); },
      [this](bool on) { SetDeltaView(on); }));
}

IControl* Ulvaren::AttachNodeChips(IGraphics* graphics, const IText& smallWhite, const IColor& accent,
                                   const IColor& faint, const IColor& white, const IColor& dim) {
  if (graphics == nullptr) return nullptr;
  return graphics->AttachControl(new smoother_panel::NodeChipsControl(
      kNodeChipsBounds, kNode1Freq, &mSelectedNode, smallWhite, accent.WithAlpha(255), faint, white, white, dim));
}
