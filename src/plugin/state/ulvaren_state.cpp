// The state chunk of Ulvaren [host-call lock]: what the host stores in its project and the preset
// files carry.
#include <algorithm>

#include "framework/igraphics/igraphics.h"
#include "src/plugin/audio/settings_builders.h"
#include "src/plugin/host/editor_size.h"
#include "src/plugin/state/state_chunk.h"
#include "src/plugin/ulvaren.h"

using namespace ulvaren::plugin;

bool Ulvaren::SerializeState(iplug::IByteChunk& chunk) const {
  PluginStateFields fields;
  fields.accentColorIndex = mAccentColorIndex.load(std::memory_order_relaxed);
  const iplug::igraphics::IGraphics* ui = Editor();
  const EditorSize size = StateEditorSize(ui != nullptr, ui != nullptr ? ui->GetDrawScale() : 1.0f, GetEditorWidth(),
                                          GetEditorHeight(), mScreenScale);
  fields.editorWidth = size.width;
  fields.editorHeight = size.height;
  fields.presetName = GetCurrentPresetName();
  fields.modified = mPresetState.IsModified();
  fields.values = ReadParameterValues(*this);
  fields.bypassed = GetHostBypass() >= 0.5;
  return WriteStateChunk(fields, chunk);
}

int Ulvaren::UnserializeState(const iplug::IByteChunk& chunk, int startPos) {
  PluginStateFields fields;
  const StateChunkRead read = ReadStateChunk(chunk, startPos, fields);
  if (read.kind == StateChunkKind::kUntagged) return UnserializeParams(chunk, startPos);
  // Nothing is applied from a damaged chunk.
  if (read.kind == StateChunkKind::kDamaged) return -1;

  SetAccentColorIndex(fields.accentColorIndex);

  mRestoredEditorWidth = fields.editorWidth;
  mRestoredEditorHeight = fields.editorHeight;
  if (!IsEditorOpen() && fields.editorWidth > 0 && fields.editorHeight > 0) {
    StoreDesignSizeForOpening(fields.editorWidth, fields.editorHeight);
  }

  // Each parameter takes its final value in one store, so no block sees the defaults on the way.
  const ParameterValues values = RestoredParameterValues(fields, *this);
  for (int i = 0; i < kNumParams; ++i) GetParam(i)->Set(values[static_cast<std::size_t>(i)]);

  {
    std::lock_guard lock(mPresetMutex);
    mCurrentPresetName = fields.presetName;
  }
  mPresetState.RequestSnapshot(fields.modified);
  for (int i = 0; i < kNumParams; ++i) {
    OnParamChange(i, iplug::kPresetRecall);
    OnParamChangeUI(i, iplug::kPresetRecall);
  }
  return read.endPos;
}
