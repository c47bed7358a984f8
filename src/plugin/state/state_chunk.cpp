/*
 * Serialises the plug-in state through IByteChunk and reads it back. WriteStateChunk appends words
 * in layout order and stops at the first failed append. ReadStateChunk checks every length against
 * the chunk's size before touching fields, then clamps the accent and editor size.
 * RestoredParameterValues turns the read fields into final parameter values.
 */
#include "src/plugin/state/state_chunk.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "src/plugin/product.h"

namespace ulvaren::plugin {
namespace {

constexpr std::int64_t kWordBytes = 4;
constexpr std::int64_t kValueBytes = 8;
// version, accent index, width, height, name length
constexpr std::int64_t kHeaderWords = 5;
// modified, count
constexpr std::int64_t kTrailerWords = 2;
// 880 / 628 in single precision, and how far a stored size may stray from it.
constexpr float kDesignAspect = 1.4012738f;
constexpr float kAspectTolerance = 0.01f;

// Reads one 32-bit word at pos and moves pos to the position Get returns.
std::int32_t Word(const iplug::IByteChunk& chunk, int& pos) {
  std::int32_t value = 0;
  pos = chunk.Get(&value, pos);
  return value;
}

}  // namespace

bool WriteStateChunk(const PluginStateFields& fields, iplug::IByteChunk& chunk) {
  const auto put = [&chunk](std::int32_t word) { return chunk.Put(&word) >= 0; };
  // strlen cuts the name at its first zero byte, so the length word matches the bytes written.
  const std::size_t nameLength = std::strlen(fields.presetName.c_str());
  if (nameLength > static_cast<std::size_t>(INT32_MAX)) return false;
  const std::int32_t n = static_cast<std::int32_t>(nameLength);
  bool ok = put(static_cast<std::int32_t>(kStateChunkTag)) && put(kStateChunkVersion) &&
            put(fields.accentColorIndex) && put(fields.editorWidth) && put(fields.editorHeight) && put(n);
  ok = ok && (n == 0 || chunk.PutBytes(fields.presetName.data(), n) >= 0);
  ok = ok && put(fields.modified ? 1 : 0) && put(kNumParams);
  for (double value : fields.values) {
    if (!ok) break;
    ok = chunk.Put(&value) > 0;
  }
  return ok && put(fields.bypassed ? 1 : 0);
}

StateChunkRead ReadStateChunk(const iplug::IByteChunk& chunk, int startPos, PluginStateFields& fields) {
  const std::int64_t size = chunk.Size();
  // A negative start, or fewer than four bytes left, counts as untagged, so the caller falls back
  // to the plain parameter format.
  if (startPos < 0 || size - startPos < kWordBytes) return {};
  int pos = startPos;
  if (static_cast<std::uint32_t>(Word(chunk, pos)) != kStateChunkTag) return {};

  const StateChunkRead damaged{StateChunkKind::kDamaged, -1};
  // For example, a 20-byte chunk read from 0 leaves 16 bytes after the tag, short of the 20 header
  // bytes, so it is damaged.
  if (size - pos < kHeaderWords * kWordBytes) return damaged;
  Word(chunk, pos);  // the version is not checked
  const std::int32_t accent = Word(chunk, pos);
  std::int32_t width = Word(chunk, pos);
  std::int32_t height = Word(chunk, pos);
  const std::int64_t nameLength = Word(chunk, pos);
  // With startPos 0, pos is 24 here, so a 10-byte name needs at least 18 bytes left for itself and
  // the two trailer words.
  if (nameLength < 0 || size - pos < nameLength + kTrailerWords * kWordBytes) return damaged;
  const int namePos = pos;
  pos += static_cast<int>(nameLength);
  const std::int32_t modified = Word(chunk, pos);
  const std::int64_t count = Word(chunk, pos);
  // Only values that run past the end damage the chunk; the bypass word after them is the
  // caller's to read, and a chunk may end without it.
  if (count < 0 || size - pos < count * kValueBytes) return damaged;

  fields.accentColorIndex = (accent >= 0 && accent < kAccentColorCount) ? accent : 0;
  // A size of 1320 x 942 gives about 1.40127 and is kept; 1000 x 1000 gives 1.0 and becomes 880 x
  // 628. A zero or negative side is stored as it is.
  if (width > 0 && height > 0 &&
      std::fabs(static_cast<float>(width) / static_cast<float>(height) - kDesignAspect) > kAspectTolerance) {
    width = kEditorDesignWidth;
    height = kEditorDesignHeight;
  }
  fields.editorWidth = width;
  fields.editorHeight = height;
  const char* name = reinterpret_cast<const char*>(chunk.GetData()) + namePos;
  fields.presetName.assign(name, std::find(name, name + nameLength, '\0'));
  fields.modified = modified != 0;
  // Values past kNumParams are still read, so pos ends after the last one, but they are dropped.
  fields.storedValueCount = static_cast<int>(std::min<std::int64_t>(count, kNumParams));
  for (std::int64_t j = 0; j < count; ++j) {
    double value = 0.0;
    pos = chunk.Get(&value, pos);
    if (j < kNumParams) fields.values[static_cast<std::size_t>(j)] = value;
  }
  return {StateChunkKind::kRead, pos};
}

ParameterValues RestoredParameterValues(const PluginStateFields& fields, const iplug::IEditorDelegate& delegate) {
  ParameterValues values{};
  for (int i = 0; i < kNumParams; ++i) {
    const iplug::IParam* param = delegate.GetParam(i);
    if (param == nullptr) continue;
    const auto at = static_cast<std::size_t>(i);
    // Parameters the delegate lacks keep their value-initialised entry.
    values[at] = i < fields.storedValueCount ? param->Constrain(fields.values[at]) : param->GetDefault();
  }
  return values;
}

}  // namespace ulvaren::plugin
