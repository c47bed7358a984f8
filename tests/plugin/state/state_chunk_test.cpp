/*
 * Tests the state chunk through WriteStateChunk, ReadStateChunk and RestoredParameterValues,
 * building and inspecting bytes with separate helpers so reader and writer are checked against a
 * byte layout rather than against each other. The layout, by the offsets used: tag, version word,
 * accent, editor width and height, name length, name bytes, modified word, value count, that many
 * doubles, then a bypass word. A read is classed as untagged, damaged or read; only a read may
 * change the output fields, and restoring constrains stored values against the parameter list.
 */
#include "src/plugin/state/state_chunk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "src/plugin/audio/settings_builders.h"
#include "tests/plugin/plugin_test_support.h"
#include "tests/plugin/state/chunk_bytes.h"

namespace ulvaren::plugin {
namespace {

using test::Bytes;
using test::BytesOf;
using test::ValueAt;
using test::WordAt;

// Stored values the restore must replace with defaults.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Builds chunks byte by byte, independently of the writer.
struct ChunkBuilder {
  // Bytes in the order of the calls; no layout is enforced.
  Bytes bytes;
  ChunkBuilder& Word(std::int32_t v) {
    bytes.resize(bytes.size() + 4);
    test::PutWord(bytes, bytes.size() - 4, v);
    return *this;
  }
  // Appends the raw bytes with no length or terminator; the length word is written separately, so
  // the two can be made to disagree.
  ChunkBuilder& Text(const std::string& s) {
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  ChunkBuilder& Value(double d) {
    bytes.resize(bytes.size() + 8);
    test::PutValue(bytes, bytes.size() - 8, d);
    return *this;
  }
  iplug::IByteChunk Chunk() const { return test::ChunkOf(bytes); }
};

// A well-formed chunk with the values 0, 1, 2, ... (so each one can be recognised).
ChunkBuilder Tagged(std::int32_t accent, std::int32_t width, std::int32_t height, const std::string& name,
                    std::int32_t nameLength, std::int32_t modified, std::int32_t count, int valuesPresent) {
  // nameLength is written as given rather than taken from name, and valuesPresent may differ from
  // count, so damaged chunks can be built; value j is the double j, and no bypass word is added.
  ChunkBuilder b;
  b.Word(0x554C5331).Word(1).Word(accent).Word(width).Word(height).Word(nameLength).Text(name);
  b.Word(modified).Word(count);
  for (int j = 0; j < valuesPresent; ++j) b.Value(j);
  return b;
}

// With the 4-byte name the count word sits at 32 and the values from 36, so the 45 values end at
// 396 and the bypass word brings it to 400 bytes.
ChunkBuilder Good(int count = 45) { return Tagged(2, 1100, 785, "Warm", 4, 1, count, count).Word(0); }

// Every field differs from what the test chunks hold, so a refused read can be seen to have left
// them untouched.
PluginStateFields Sentinel() {
  PluginStateFields f;
  f.accentColorIndex = 4;
  f.editorWidth = 1320;
  f.editorHeight = 942;
  f.presetName = "before";
  f.modified = true;
  f.values.fill(-7.0);
  f.storedValueCount = 3;
  return f;
}

void ExpectUnchanged(const PluginStateFields& f) {
  const PluginStateFields s = Sentinel();
  EXPECT_EQ(f.accentColorIndex, s.accentColorIndex);
  EXPECT_EQ(f.editorWidth, s.editorWidth);
  EXPECT_EQ(f.editorHeight, s.editorHeight);
  EXPECT_EQ(f.presetName, s.presetName);
  EXPECT_EQ(f.modified, s.modified);
  EXPECT_EQ(f.values, s.values);
  EXPECT_EQ(f.storedValueCount, s.storedValueCount);
}

// With an empty name: the tag and seven header words fill 32 bytes, 45 values of 8 bytes follow,
// and the bypass word sits at 392, 396 bytes in all.
TEST(StateChunk, FreshStateIs396BytesFieldByField) {
  test::ParameterList params;
  PluginStateFields f;
  f.accentColorIndex = 5;
  f.editorWidth = 880;
  f.editorHeight = 628;
  f.values = ReadParameterValues(params);
  iplug::IByteChunk chunk;
  ASSERT_TRUE(WriteStateChunk(f, chunk));
  const Bytes b = BytesOf(chunk);
  ASSERT_EQ(b.size(), 396u);
  // The tag's four bytes as stored.
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "1SLU");
  const std::int32_t header[] = {1, 5, 880, 628, 0, 0, 45};
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(WordAt(b, 4 + 4 * i), header[i]) << "word " << i + 1;
  for (int j = 0; j < kNumParams; ++j) EXPECT_EQ(ValueAt(b, 32 + 8 * j), params[j].GetDefault()) << j;
  EXPECT_EQ(WordAt(b, 392), 0);
}

TEST(StateChunk, WrittenChunkReadsBack) {
  PluginStateFields f;
  f.accentColorIndex = 3;
  f.editorWidth = 1320;
  f.editorHeight = 942;
  // The writer stops at the zero byte, so only 9 name bytes are stored and the tail is dropped.
  f.presetName = std::string("Bright \xC3\xA9") + std::string(1, '\0') + "tail";  // up to the zero byte
  f.modified = true;
  for (int j = 0; j < kNumParams; ++j) f.values[j] = j * 0.5 - 3.0;
  f.bypassed = true;
  iplug::IByteChunk chunk;
  // The writer appends after bytes already in the chunk, and the reader starts at the offset it is
  // given.
  const std::string prefix = "xyz";  // a chunk need not start at 0
  chunk.PutBytes(prefix.data(), 3);
  ASSERT_TRUE(WriteStateChunk(f, chunk));
  const int n = 9;  // "Bright " + two bytes of the accented letter
  // 3 + 396 + 9 = 408.
  ASSERT_EQ(chunk.Size(), 3 + 396 + n);
  EXPECT_EQ(WordAt(BytesOf(chunk), 3 + 392 + n), 1);  // the bypass word

  PluginStateFields back;
  const StateChunkRead read = ReadStateChunk(chunk, 3, back);
  ASSERT_EQ(read.kind, StateChunkKind::kRead);
  // endPos is where the bypass word starts, 3 + 392 + 9 = 404, not past it.
  EXPECT_EQ(read.endPos, 3 + 392 + n);
  EXPECT_EQ(back.accentColorIndex, 3);
  EXPECT_EQ(back.editorWidth, 1320);
  EXPECT_EQ(back.editorHeight, 942);
  EXPECT_EQ(back.presetName, "Bright \xC3\xA9");
  EXPECT_TRUE(back.modified);
  EXPECT_EQ(back.values, f.values);
  EXPECT_EQ(back.storedValueCount, kNumParams);
}

// Forty-five untagged doubles, which the reader must not take for a tagged chunk.
ChunkBuilder PlainFormat() {
  ChunkBuilder b;
  for (int j = 0; j < kNumParams; ++j) b.Value(j == 0 ? 1.0 : 0.25);  // Bypass, the first value, is 0 or 1
  return b;
}

// Truncates to size; a larger size would pad with zero bytes.
ChunkBuilder Cut(ChunkBuilder b, std::size_t size) {
  b.bytes.resize(size);
  return b;
}

TEST(StateChunk, DamagedAndOddChunks) {
  struct Case {
    const char* what;
    ChunkBuilder chunk;
    StateChunkKind kind;
    int endPos;  // kRead only
  };
  // 392 bytes: the empty-name header and 45 values, ending where the bypass word would start.
  const ChunkBuilder full = Tagged(0, 880, 628, "", 0, 0, 45, 45);  // without its bypass word
  // By the table: fewer than four bytes or no tag is untagged; a tag followed by a negative, huge
  // or unbacked name length, a negative or huge count, or too few value bytes is damaged; a
  // missing or cut bypass word still reads, with endPos 392. Counts other than 45 read too, endPos
  // following every stored double: 0 gives 32, 10 gives 112, 50 gives 432. The too-long name is
  // cut at 27, one byte short of the 4 name bytes starting at 24.
  std::vector<Case> cases = {
      {"empty", ChunkBuilder(), StateChunkKind::kUntagged, 0},
      {"three bytes of the tag", Cut(full, 3), StateChunkKind::kUntagged, 0},
      {"plain format of 45 doubles", PlainFormat(), StateChunkKind::kUntagged, 0},
      {"tag only", Cut(full, 4), StateChunkKind::kDamaged, 0},
      {"name length -1", Tagged(0, 880, 628, "", -1, 0, 45, 45), StateChunkKind::kDamaged, 0},
      {"name length 0x7FFFFFFF", Tagged(0, 880, 628, "abc", 0x7FFFFFFF, 0, 45, 45), StateChunkKind::kDamaged, 0},
      {"name length one byte too long", Cut(Tagged(0, 880, 628, "abc", 4, 0, 45, 45), 27),
       StateChunkKind::kDamaged, 0},
      {"count -1", Tagged(0, 880, 628, "", 0, 0, -1, 0).Word(0), StateChunkKind::kDamaged, 0},
      {"count huge", Tagged(0, 880, 628, "", 0, 0, 0x20000000, 45), StateChunkKind::kDamaged, 0},
      {"values cut short", Tagged(0, 880, 628, "", 0, 0, 45, 44), StateChunkKind::kDamaged, 0},
      {"last value cut short", Cut(full, 391), StateChunkKind::kDamaged, 0},
      {"no bypass word", full, StateChunkKind::kRead, 392},
      {"bypass word cut short", Cut(ChunkBuilder(full).Word(1), 395), StateChunkKind::kRead, 392},
      {"count 0", Tagged(0, 880, 628, "", 0, 0, 0, 0).Word(0), StateChunkKind::kRead, 32},
      {"count 10", Tagged(0, 880, 628, "", 0, 0, 10, 10).Word(0), StateChunkKind::kRead, 32 + 80},
      {"count 50", Tagged(0, 880, 628, "", 0, 0, 50, 50).Word(0), StateChunkKind::kRead, 32 + 400},
      {"45 values", ChunkBuilder(full).Word(1), StateChunkKind::kRead, 392},
  };
  // Cut in every field of the header of a chunk with a 4-byte name (count at 32, values from 36).
  for (std::size_t size : {5, 8, 10, 12, 16, 20, 23, 24, 26, 28, 31, 32, 35, 36, 100, 395}) {
    // Each size up to 395 stops before Good's values end at 396, so each is refused for a cut
    // header or value, not for the missing bypass word.
    cases.push_back({"header or values cut", Cut(Good(), size), StateChunkKind::kDamaged, 0});
  }

  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << " (" << c.chunk.bytes.size() << " bytes)");
    // Sentinel values let a refused read be checked as changing nothing.
    PluginStateFields fields = Sentinel();
    const StateChunkRead read = ReadStateChunk(c.chunk.Chunk(), 0, fields);
    EXPECT_EQ(read.kind, c.kind);
    if (c.kind != StateChunkKind::kRead) {
      ExpectUnchanged(fields);
      continue;
    }
    EXPECT_EQ(read.endPos, c.endPos);
    // Only the first 45 values are kept: endPos 432 (count 50) gives min(45, 50) = 45, 112 gives
    // 10, 32 gives 0; values start at 32 because every read case has an empty name.
    const int stored = std::min<int>(kNumParams, (c.endPos - 32) / 8);
    EXPECT_EQ(fields.storedValueCount, stored);
    // Tagged stored value j as j.
    for (int j = 0; j < stored; ++j) EXPECT_EQ(fields.values[j], j);
  }
}

// By the table: accents 7, 6 and -1 fall back to 0; sizes of 0x0, width -5 and the huge pair are
// kept, 886x628 is kept, while 887x628 and 1000x1000 become 880x628.
TEST(StateChunk, AccentAndEditorSizeAreCheckedAsRead) {
  struct Case {
    std::int32_t accent, width, height;
    std::int32_t wantAccent, wantWidth, wantHeight;
  };
  constexpr Case kCases[] = {
      {0, 880, 628, 0, 880, 628},       {5, 1760, 1256, 5, 1760, 1256}, {7, 660, 471, 0, 660, 471},
      {-1, 1000, 1000, 0, 880, 628},    {6, 1100, 785, 0, 1100, 785},   {3, 0, 0, 3, 0, 0},
      {3, -5, 628, 3, -5, 628},         {1, 886, 628, 1, 886, 628},     {1, 887, 628, 1, 880, 628},
      {2, 2000000000, 1427290000, 2, 2000000000, 1427290000},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.accent << " " << c.width << "x" << c.height);
    PluginStateFields fields;
    ASSERT_EQ(ReadStateChunk(Tagged(c.accent, c.width, c.height, "", 0, 0, 45, 45).Word(0).Chunk(), 0, fields).kind,
              StateChunkKind::kRead);
    EXPECT_EQ(fields.accentColorIndex, c.wantAccent);
    EXPECT_EQ(fields.editorWidth, c.wantWidth);
    EXPECT_EQ(fields.editorHeight, c.wantHeight);
  }
}

TEST(StateChunk, RestoredValuesAreConstrainedAndMissingOnesDefault) {
  test::ParameterList params;
  // Count 12 with no values from Tagged; the twelve doubles are appended by hand below, then the
  // bypass word.
  ChunkBuilder b = Tagged(0, 880, 628, "", 0, 0, 12, 0);
  // By index: NaN and both infinities become defaults, 1e9 for Smoother Release clamps to its
  // maximum 500, -5 for Node 1 Threshold clamps to its minimum 0, and values within range pass as
  // stored.
  const double stored[12] = {1.0, 0.0, kNaN, kInf, -kInf, 1e9, 70.0, -5.0, 0.31, 0.0, 20000.0, 3.0};
  for (double v : stored) b.Value(v);
  b.Word(0);
  PluginStateFields fields;
  ASSERT_EQ(ReadStateChunk(b.Chunk(), 0, fields).kind, StateChunkKind::kRead);
  const ParameterValues v = RestoredParameterValues(fields, params);
  EXPECT_EQ(v[kBypass], 1.0);
  EXPECT_EQ(v[kSmootherActive], 0.0);
  EXPECT_EQ(v[kSmootherDepth], params[kSmootherDepth].GetDefault());      // NaN
  EXPECT_EQ(v[kSmootherDetail], params[kSmootherDetail].GetDefault());    // +inf
  EXPECT_EQ(v[kSmootherAttack], params[kSmootherAttack].GetDefault());    // -inf
  EXPECT_EQ(v[kSmootherRelease], 500.0);                                  // clamped
  EXPECT_EQ(v[kNode1Freq], 70.0);
  EXPECT_EQ(v[kNode1Threshold], 0.0);
  EXPECT_EQ(v[kNode1Q], 0.31);
  EXPECT_EQ(v[kNode1On], 0.0);
  EXPECT_EQ(v[kNode2Freq], 20000.0);
  EXPECT_EQ(v[kNode2Threshold], 3.0);
  // Every index from 12 on had nothing stored, so each takes its default.
  for (int i = 12; i < kNumParams; ++i) EXPECT_EQ(v[i], params[i].GetDefault()) << i;
}

}  // namespace
}  // namespace ulvaren::plugin
