#pragma once
// The instance's whole state as one chunk tagged "ULS1" (the host's project and the preset files
// both carry it). Little-endian, 32-bit integers, IEEE 754 doubles, 396 + n bytes:
//
//   0 tag 0x554C5331 | 4 version 1 | 8 accent index | 12 editor width | 16 editor height
//   20 n | 24 preset name (n bytes, UTF-8, no terminator) | 24+n modified | 28+n count (45)
//   32+n count doubles (the plain parameter values in index order) | 32+n+8*count host bypass
//
// The editor size is the window scale times 880 x 628, without the screen's scale factor.
// Pure functions of their arguments: the state calls ([host-call lock]) bring the fields.

#include <cstdint>
#include <string>

#include "framework/iplug/byte_chunk.h"
#include "framework/iplug/editor_delegate.h"
#include "src/plugin/params/params.h"

namespace ulvaren::plugin {

inline constexpr std::uint32_t kStateChunkTag = 0x554C5331;  // "ULS1"; the bytes "1SLU" in order
inline constexpr std::int32_t kStateChunkVersion = 1;

struct PluginStateFields {
  std::int32_t accentColorIndex = 0;
  std::int32_t editorWidth = 0;
  std::int32_t editorHeight = 0;
  std::string presetName;
  bool modified = false;
  ParameterValues values{};
  // How many of values the chunk held; the others are the parameters' defaults (reading only).
  int storedValueCount = kNumParams;
  bool bypassed = false;
};

// Appends the chunk (the name up to its first zero byte); false when the chunk could not grow.
bool WriteStateChunk(const PluginStateFields& fields, iplug::IByteChunk& chunk);

enum class StateChunkKind {
  kUntagged,  // not this format: the framework's plain parameter format applies
  kDamaged,   // tagged, but a field is missing or impossible: nothing may be applied
  kRead,
};

struct StateChunkRead {
  StateChunkKind kind = StateChunkKind::kUntagged;
  int endPos = -1;  // after the last value: where the bypass word begins (kRead only)
};

// Reads the chunk at startPos. The whole chunk (name, count and every value, in 64-bit
// arithmetic; the bypass word may be missing) is checked before a field is filled, so a damaged chunk leaves fields as it found
// them. An accent index outside 0..5 becomes 0; a size of two positive sides whose aspect is off
// 880/628 by more than 0.01 becomes 880 x 628. Values past the 45th are skipped.
StateChunkRead ReadStateChunk(const iplug::IByteChunk& chunk, int startPos, PluginStateFields& fields);

// The value each parameter takes from a read chunk: the stored value through the parameter's
// Constrain (a value that is not finite gives the default), or the default for values the chunk
// did not hold.
ParameterValues RestoredParameterValues(const PluginStateFields& fields, const iplug::IEditorDelegate& delegate);

}  // namespace ulvaren::plugin
