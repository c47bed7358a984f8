#pragma once
// Everything the Smoother display's picture is made of in one frame: the reading as drawn (cuts
// mended), the DELTA view, the held analyser curve, the node parameters it reads, the selected
// node and the popup. Two equal pictures are drawn to the same pixels, so a frame whose picture
// equals the last one drawn can keep that one's pixels. [editor] only.

#include <array>

#include "framework/igraphics/irect.h"
#include "src/dsp/smoother/smoother_analyzer_reading.h"
#include "src/editor/panels/smoother/node_control.h"
#include "src/editor/panels/smoother/smoother_display_axes.h"

namespace smoother_panel {

// Freq, Threshold, Q and On of each node, and its Depth (the popup shows it).
inline constexpr int kPictureNodeValues = kNodeFieldCount + 1;

struct SmootherDisplayPicture {
  iplug::igraphics::IRECT bounds;
  SmootherAnalyzerReading reading;
  bool delta = false;
  std::array<float, kDisplayPointCount> held{};
  std::array<std::array<double, kPictureNodeValues>, kNodeCount> nodes{};
  int selectedNode = -1;
  int popupNode = -1;

  // Value for value: a level that is not a number counts as changed.
  bool operator==(const SmootherDisplayPicture& other) const;
};

}  // namespace smoother_panel
