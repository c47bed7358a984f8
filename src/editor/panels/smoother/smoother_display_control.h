#pragma once
// The SMOOTHER panel's plot: a grid, the analyser curve with its falling peak (or, in DELTA view,
// the part the Smoother removes), the attenuation hanging from 0 dB, the threshold curve the six
// nodes imply, the six node handles and one node's popup. The nodes are edited with the mouse:
// drag to move, Alt-drag for Q, Ctrl-drag for depth, Shift-click to switch, double-click to reset,
// the wheel for Q, a right click for the popup with its Q and DEPTH sliders.
//
// [editor] only. The control pulls a reading on every frame (it is always dirty) and knows the
// plug-in only through its two functions and the node parameters' indices. A frame whose picture
// equals the last one drawn (the transport stopped, say) keeps that one's pixels.

#include <array>
#include <functional>

#include "framework/igraphics/icolor.h"
#include "framework/igraphics/itext.h"
#include "framework/igraphics/static_layer.h"
#include "src/dsp/smoother/smoother_analyzer_reading.h"
#include "src/editor/panels/smoother/node_control.h"
#include "src/editor/panels/smoother/peak_hold.h"
#include "src/editor/panels/smoother/smoother_display_axes.h"
#include "src/editor/panels/smoother/smoother_display_picture.h"
#include "src/editor/styles/editor_colors.h"

namespace smoother_panel {

using ReadingFunction = std::function<SmootherAnalyzerReading()>;
using DeltaViewFunction = std::function<bool()>;

// What a press on a node (or on the popup's sliders) drags, and so which parameters its gestures hold.
enum NodeDragKind {
  kDragNone = 0,
  kDragPosition = 1,  // Freq and Threshold: x to frequency, y to threshold
  kDragQ = 2,         // Q: vertical movement
  kDragDepth = 3,     // Depth: vertical movement
  kDragPopupQ = 4,    // Q: x along the popup's slider
  kDragPopupDepth = 5,
};

class SmootherDisplayControl : public NodeControl {
 public:
  SmootherDisplayControl(const iplug::igraphics::IRECT& bounds, int paramBase, const iplug::igraphics::IColor& accent,
                         const iplug::igraphics::IText& gridText, const iplug::igraphics::IText& nodeText,
                         int* selectedNode, ReadingFunction readingFunc, DeltaViewFunction deltaFunc,
                         halvorsk::platform::MonotonicClock clock = halvorsk::platform::SteadyClockNanoseconds);
  // A drag still open (the editor rebuilt or closed under it) ends its host gestures.
  ~SmootherDisplayControl() override;

  void Draw(iplug::igraphics::IGraphics& g) override;
  // Takes this frame's reading: the peak hold moves.
  void OnFrame() override { TakeFrame(); }
  bool IsDirty() override { return true; }
  // This frame's picture is the last one drawn.
  bool IsPictureUnchanged() override;
  // The opaque back, but for the rows of its rounded corners.
  iplug::igraphics::IRECT GetOpaqueBounds() const override;

  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseWheel(float x, float y, const iplug::igraphics::IMouseMod& mod, float d) override;
  void OnResize() override { mAxes = DisplayAxes(mRECT); }

  const DisplayAxes& Axes() const { return mAxes; }
  // The node under the point: the nearest one closer than 18 px, the selected node winning ties.
  int HitTestNode(float x, float y) const;
  // The open popup's rectangle beside its node, kept inside the plot (only while one is open).
  iplug::igraphics::IRECT GetNodePopupRect() const;
  // The track of the popup's Q (kDragPopupQ) or DEPTH slider.
  iplug::igraphics::IRECT GetPopupSliderRect(int kind) const;
  int GetPopupNode() const { return mPopupNode; }
  int GetDragKind() const { return mDragKind; }
  const std::array<float, kDisplayPointCount>& GetHeldSpectrum() const { return mHeldSpectrum.Levels(); }

 private:
  void DrawGrid(iplug::igraphics::IGraphics& g);
  void DrawSpectrumCurve(iplug::igraphics::IGraphics& g, const SmootherAnalyzerReading& reading,
                         bool delta);
  void DrawReductionCurve(iplug::igraphics::IGraphics& g, const SmootherAnalyzerReading& reading);
  void DrawThresholdCurve(iplug::igraphics::IGraphics& g);
  void DrawNodes(iplug::igraphics::IGraphics& g);
  void DrawNodePopup(iplug::igraphics::IGraphics& g);
  // The frame's reading taken, the peak hold moved on: once a frame, by OnFrame, or by a Draw that
  // comes outside the frame loop.
  void TakeFrame();

  // Where node n's handle sits.
  float NodeX(int node) const;
  float NodeY(int node) const;
  // The parameters a drag of kind holds for node, in gesture order; returns how many (0 .. 2).
  int DragParams(int node, int kind, int (&params)[2]) const;
  void BeginNodeDrag(int node, int kind, float y);
  // Ends the gestures of the drag in progress, if any.
  void EndNodeDrag();
  void SetNodeValueFromDrag(int kind, float x);
  void DragPosition(float x, float y);

  DisplayAxes mAxes;
  // The back and the grid, the same at every frame: kept as a picture.
  iplug::igraphics::StaticLayer mBackAndGrid;

  const iplug::igraphics::IColor mBackColor = editor_styles::kDisplayBackColor;  // also the fill of an off node
  const iplug::igraphics::IColor mFreqLineColor = editor_styles::kFreqGridColor;
  const iplug::igraphics::IColor mDbLineColor = editor_styles::kDbGridColor;
  const iplug::igraphics::IColor mZeroDbLineColor = editor_styles::kRing;
  const iplug::igraphics::IColor mSpectrumFillColor = editor_styles::kSpectrumFillColor;
  const iplug::igraphics::IColor mDeltaFillColor = editor_styles::kDeltaFillColor;
  const iplug::igraphics::IColor mSpectrumLineColor = editor_styles::kSpectrumLineColor;
  const iplug::igraphics::IColor mReductionFillColor = editor_styles::kReductionAreaColor;
  const iplug::igraphics::IColor mReductionLineColor = editor_styles::kReductionColor;
  const iplug::igraphics::IColor mNodeRingColor = editor_styles::kNodeRingColor;  // outline of an off node
  const iplug::igraphics::IColor mSelectedRingColor = editor_styles::kWhite;      // also the popup's row labels
  const iplug::igraphics::IColor mNodeLabelOnColor = editor_styles::kWindowColor;
  const iplug::igraphics::IColor mNodeLabelOffColor = editor_styles::kNodeLabelOffColor;
  iplug::igraphics::IColor mAccentColor;  // on nodes, threshold curve, popup slider fill
  iplug::igraphics::IText mGridText;      // grid labels; the base of the popup's texts
  iplug::igraphics::IText mNodeText;      // node numbers
  ReadingFunction mReadingFunc;
  DeltaViewFunction mDeltaViewFunc;
  PeakHold mHeldSpectrum;
  SmootherDisplayPicture mFrame;      // this frame's, once taken
  bool mFrameTaken = false;           // and not drawn yet
  SmootherDisplayPicture mDrawn;      // the last one drawn
  bool mHasDrawn = false;
  const iplug::igraphics::IColor mPopupBackColor = editor_styles::kNodePopupBackColor;
  const iplug::igraphics::IColor mPopupFrameColor = editor_styles::kFaint;
  const iplug::igraphics::IColor mPopupTitleColor = editor_styles::kDim;
  const iplug::igraphics::IColor mPopupTrackColor = editor_styles::kRing;

  int mDragKind = kDragNone;
  int mDragNode = -1;
  int mPopupNode = -1;  // no popup open
  bool mDragMoved = false;
  double mDragStartNormalized = 0.0;
  float mDragStartX = 0.0f;
  float mDragStartY = 0.0f;
  float mGrabOffsetX = 0.0f;
  float mGrabOffsetY = 0.0f;
};

}  // namespace smoother_panel
