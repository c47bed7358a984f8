#pragma once
// smoother_panel::NodeReadoutControl: one line beside the SMOOTHER title, "NODE n" and the
// selected node's frequency, threshold, Q and depth. The field under the mouse is outlined; a left
// click on a field opens a text entry over it, and the number typed there becomes the value, one
// complete host gesture, on Enter or when the entry loses focus (a click elsewhere, which then
// opens no other entry). Bound to no parameter: it reads the node when it draws, every frame.
// [editor] only.

#include <array>
#include <string>

#include "framework/igraphics/drawing_record.h"
#include "framework/igraphics/icolor.h"
#include "framework/igraphics/itext.h"
#include "src/editor/panels/smoother/node_control.h"

namespace smoother_panel {

// One field of the line: id is the parameter's offset in its node's block of four (kNodeFreq ..
// kNodeQ), or kDepthFieldId for the node's Depth; x and width place its text from the control's left.
struct NodeReadoutField {
  int id;
  float x;
  float width;
};

inline constexpr int kDepthFieldId = -1;
inline constexpr std::array<NodeReadoutField, 4> kNodeReadoutFields{{
    {kNodeFreq, 56.0f, 62.0f},
    {kNodeThreshold, 124.0f, 50.0f},
    {kNodeQ, 180.0f, 40.0f},
    {kDepthFieldId, 222.0f, 44.0f},
}};

class NodeReadoutControl : public NodeControl {
 public:
  static constexpr float kTitleWidth = 50.0f;
  static constexpr float kEntryMinWidth = 64.0f;  // an entry is at least this wide, centred on its field
  static constexpr int kEntryLength = 16;         // characters an entry takes

  // titleText: "NODE n"; fieldText: the four values; hoverColor: the hovered field's outline;
  // entryText: the text entry's style.
  NodeReadoutControl(const iplug::igraphics::IRECT& bounds, int paramBase, int* selectedNode,
                     const iplug::igraphics::IText& titleText, const iplug::igraphics::IText& fieldText,
                     const iplug::igraphics::IColor& hoverColor, const iplug::igraphics::IText& entryText);

  void Draw(iplug::igraphics::IGraphics& g) override;
  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseOver(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseOut() override;
  // Text that holds no number changes nothing; the entry has closed either way.
  void OnTextEntryCompletion(const char* str, int valIdx) override;
  bool IsDirty() override { return true; }
  // While what it shows stands still, its last pixels do.
  bool IsPictureUnchanged() override { return mDrawing.Repeats(*this); }

  // The row of kNodeReadoutFields whose field box holds the point, or -1.
  int FieldAt(float x, float y) const;
  // What row shows for node (0 .. 5): the parameter's display text, "Q 1.0" for Q; "" for a node
  // or row that does not exist.
  std::string GetFieldText(int node, int row) const;
  // Row's text rectangle, and its field box: hovered, clicked and outlined.
  iplug::igraphics::IRECT FieldTextRect(int row) const;
  iplug::igraphics::IRECT FieldBox(int row) const;
  // Where row's text entry opens.
  iplug::igraphics::IRECT EntryRect(int row) const;
  int GetHoverField() const { return mHoverField; }

 private:
  // Row's parameter for node.
  int FieldParam(int node, int row) const;

  iplug::igraphics::IText mTitleText;
  iplug::igraphics::IText mFieldText;
  iplug::igraphics::IColor mHoverColor;
  iplug::igraphics::IText mEntryText;
  int mHoverField = -1;
  int mEditParam = -1;          // the parameter of the open entry
  bool mEditAllowKilo = false;  // the open entry takes a "k" (the Freq field)
  iplug::igraphics::DrawingRecord mDrawing;  // the calls of the last picture
};

}  // namespace smoother_panel
