/*
 * Draws "NODE n" and four field texts for the selected node, each placed by its kNodeReadoutFields
 * offset from the control's left edge. The same table gives each field's box for hit-testing and
 * outlining, and the rectangle where its text entry opens. Mouse-over stores the row under the
 * pointer for the outline. A left click opens an entry and records its parameter and whether "k"
 * is allowed; the completion handler passes both to ApplyTypedValue, then clears the parameter.
 */
#include "src/editor/panels/smoother/node_readout_control.h"

#include <algorithm>
#include <cstdio>

#include "framework/igraphics/igraphics.h"
#include "framework/iplug/param.h"
#include "framework/iplug/wdl_string.h"
#include "src/editor/controls/typed_value.h"

namespace smoother_panel {

using namespace iplug::igraphics;

namespace {

// The row count follows the table, so adding a field to kNodeReadoutFields adds a row everywhere
// here.
constexpr int kRowCount = static_cast<int>(kNodeReadoutFields.size());
constexpr std::size_t kFormatBytes = 16;
// The field box reaches this far left of its text and stays this far inside the line's height.
constexpr float kBoxLeftPad = 2.0f;
constexpr float kBoxInset = 1.0f;
constexpr float kHoverCornerRadius = 3.0f;

bool IsNode(int node) { return node >= 0 && node < kNodeCount; }
bool IsRow(int row) { return row >= 0 && row < kRowCount; }
// There is no bounds check here; every caller must pass a row from 0 to kRowCount - 1.
const NodeReadoutField& Field(int row) { return kNodeReadoutFields[static_cast<std::size_t>(row)]; }

// Text longer than 15 characters is truncated by snprintf to fit the buffer.
std::string Formatted(const char* format, double value) {
  char text[kFormatBytes];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

NodeReadoutControl::NodeReadoutControl(const IRECT& bounds, int paramBase, int* selectedNode, const IText& titleText,
                                       const IText& fieldText, const IColor& hoverColor, const IText& entryText)
    : NodeControl(bounds, paramBase, selectedNode),
      mTitleText(titleText),
      mFieldText(fieldText),
      mHoverColor(hoverColor),
      mEntryText(entryText) {}

int NodeReadoutControl::FieldParam(int node, int row) const {
  const int id = Field(row).id;
  // Depth lives outside the node's block. For node 2, Q is base + 2·4 + 2 = base + 10, while Depth
  // is base + 24 + 2 = base + 26.
  return id == kDepthFieldId ? NodeDepthParam(node) : NodeParam(node, id);
}

IRECT NodeReadoutControl::FieldTextRect(int row) const {
  const NodeReadoutField& f = Field(row);
  return {mRECT.L + f.x, mRECT.T, mRECT.L + f.x + f.width, mRECT.B};
}

IRECT NodeReadoutControl::FieldBox(int row) const {
  const NodeReadoutField& f = Field(row);
  // The box reaches 2 px left of the text and sits 1 px inside the line at the top and bottom; its
  // right edge is the text's right edge.
  return {mRECT.L + f.x - kBoxLeftPad, mRECT.T + kBoxInset, mRECT.L + f.x + f.width, mRECT.B - kBoxInset};
}

IRECT NodeReadoutControl::EntryRect(int row) const {
  const IRECT box = FieldBox(row);
  // The entry is at least 64 px wide and centred on the box. The Q box, 40 + 2 = 42 px wide, gets
  // half = max(32, 21) = 32, giving a 64 px entry.
  const float half = std::max(0.5f * kEntryMinWidth, 0.5f * box.W());
  return {box.MW() - half, mRECT.T + kBoxInset, box.MW() + half, mRECT.B - kBoxInset};
}

int NodeReadoutControl::FieldAt(float x, float y) const {
  for (int row = 0; row < kRowCount; ++row)
    if (FieldBox(row).Contains(x, y)) return row;
  return -1;
}

std::string NodeReadoutControl::GetFieldText(int node, int row) const {
  if (!IsNode(node) || !IsRow(row)) return {};
  const int paramIdx = FieldParam(node, row);
  // Q is formatted here with one decimal from its plain value instead of using the parameter's
  // display text.
  if (Field(row).id == kNodeQ) return Formatted("Q %.1f", ParamValue(paramIdx));
  const iplug::IParam* param = NodeParamAt(paramIdx);
  if (param == nullptr) return {};
  WDL_String display;
  param->GetDisplay(param->Value(), false, display);
  return display.Get();
}

void NodeReadoutControl::Draw(IGraphics& g) {
  const int node = GetSelectedNode();
  // An out-of-range selection, including -1 when there is no shared selection, draws nothing at
  // all, not even the title.
  if (!IsNode(node)) return;
  const std::string title = "NODE " + std::to_string(node + 1);
  g.DrawText(mTitleText, title.c_str(), {mRECT.L, mRECT.T, mRECT.L + kTitleWidth, mRECT.B});
  for (int row = 0; row < kRowCount; ++row)
    g.DrawText(mFieldText, GetFieldText(node, row).c_str(), FieldTextRect(row));
  // The outline is drawn last, over the field's text.
  if (IsRow(mHoverField)) g.DrawRoundRect(mHoverColor, FieldBox(mHoverField), kHoverCornerRadius, nullptr, 1.0f);
}

void NodeReadoutControl::OnMouseOver(float x, float y, const IMouseMod& mod) {
  mHoverField = FieldAt(x, y);
  // The base class's mouse-over handling still runs after the row is recorded.
  NodeControl::OnMouseOver(x, y, mod);
}

void NodeReadoutControl::OnMouseOut() {
  mHoverField = -1;
  NodeControl::OnMouseOut();
}

void NodeReadoutControl::OnMouseDown(float x, float y, const IMouseMod& mod) {
  const int row = FieldAt(x, y);
  const int node = GetSelectedNode();
  IGraphics* ui = GetUI();
  // The entry's parameter is taken only when the entry opens, so an entry already open keeps its own.
  if (row < 0 || !mod.L || !IsNode(node) || ui == nullptr || ui->IsTextEntryOpen()) return;
  const int paramIdx = FieldParam(node, row);
  const bool isQ = Field(row).id == kNodeQ;
  // Q opens with two decimals; the others with their display text, whose unit the parser ignores.
  const std::string initial = isQ ? Formatted("%.2f", ParamValue(paramIdx)) : GetFieldText(node, row);
  // Both edit fields are stored before the entry opens, because completion arrives later through
  // OnTextEntryCompletion.
  mEditParam = paramIdx;
  // Only the Freq field accepts a "k" suffix.
  mEditAllowKilo = Field(row).id == kNodeFreq;
  SetTextEntryLength(kEntryLength);
  // No value index is bound; completion ignores valIdx and uses mEditParam instead.
  ui->CreateTextEntry(*this, mEntryText, EntryRect(row), initial.c_str(), kNoValIdx);
}

void NodeReadoutControl::OnTextEntryCompletion(const char* str, int valIdx) {
  (void)valIdx;
  halvorsk::controls::typed_value::ApplyTypedValue(*this, mEditParam, str, mEditAllowKilo);
  // The parameter is cleared once the typed value has been applied.
  mEditParam = -1;
}

}  // namespace smoother_panel
