// The instance's state chunk, saved and restored through its own operations.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "src/plugin/state/state_chunk.h"
#include "tests/plugin/local_ulvaren.h"
#include "tests/plugin/state/chunk_bytes.h"

namespace ulvaren_local {
namespace {

using ulvaren::plugin::PluginStateFields;
using namespace ulvaren::plugin::test;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Fixture that makes a fresh local instance before each test; Save and Foreign return chunks as
// raw bytes, so tests can cut them or patch single words.
class UlvarenState : public LocalUlvaren {
 protected:
  void SetUp() override { Make(); }

  Bytes Save() {
    iplug::IByteChunk chunk;
    EXPECT_TRUE(plug->SerializeState(chunk));
    return BytesOf(chunk);
  }

  // A chunk as another instance would have written it: preset "Warm", accent 2, modified, and
  // values that differ from the defaults.
  Bytes Foreign() {
    PluginStateFields f;
    f.accentColorIndex = 2;
    f.editorWidth = 1320;
    f.editorHeight = 942;
    f.presetName = "Warm";
    f.modified = true;
    for (int i = 0; i < kNumParams; ++i) f.values[i] = plug->GetParam(i)->GetDefault();
    f.values[kWidth] = -25.0;
    f.values[kSmootherDepth] = 40.0;
    f.values[kLimiterCeiling] = -2.0;
    iplug::IByteChunk chunk;
    EXPECT_TRUE(ulvaren::plugin::WriteStateChunk(f, chunk));
    return BytesOf(chunk);
  }
};

// Layout of an unnamed chunk: the tag, then words for version, accent, editor width, editor
// height, name length (0, so no name bytes), modified mark and value count, then 45 doubles from
// 32 to 392, then the bypass word, for 392 + 4 = 396 bytes.
TEST_F(UlvarenState, FreshInstanceSaves396BytesFieldByField) {
  const Bytes b = Save();
  ASSERT_EQ(b.size(), 396u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "1SLU");
  const std::int32_t header[] = {1, 5, 880, 628, 0, 0, 45};
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(WordAt(b, 4 + 4 * i), header[i]) << "word " << i + 1;
  // Stored doubles are compared bit for bit, so a value that passed through single precision shows
  // its widened digits rather than the round decimal.
  const double defaults[] = {0, 1, 0, 60.00000238418579, 44.79999923706055, 60};
  for (int j = 0; j < 6; ++j) {
    double v;
    std::memcpy(&v, &b[32 + 8 * j], 8);
    EXPECT_EQ(v, defaults[j]) << j;
  }
  double ceiling;
  std::memcpy(&ceiling, &b[32 + 8 * kLimiterCeiling], 8);
  EXPECT_EQ(ceiling, -0.30000001192092896);
  EXPECT_EQ(WordAt(b, 392), 0);
}

TEST_F(UlvarenState, RestoreThenSaveGivesTheSameChunkAndModifiedState) {
  const Bytes chunk = Foreign();
  // The four name bytes move every later field by 4, so the values end at 392 + 4; that end offset
  // is what UnserializeState returns, and the trailing bypass word is not counted.
  EXPECT_EQ(plug->UnserializeState(ChunkOf(chunk), 0), 392 + 4);
  EXPECT_EQ(plug->GetCurrentPresetName(), "Warm");
  EXPECT_EQ(plug->GetAccentColorIndex(), 2);
  EXPECT_EQ(plug->GetEditorWidth(), 1320);
  EXPECT_EQ(plug->GetEditorHeight(), 942);
  EXPECT_EQ(Plain(kWidth), -25.0);
  EXPECT_TRUE(plug->IsCurrentPresetModified());
  EXPECT_EQ(Save(), chunk);
  Tick();  // the snapshot is taken; the stored mark carries over
  EXPECT_TRUE(plug->IsCurrentPresetModified());
  EXPECT_EQ(Save(), chunk);

  // The same chunk with the mark cleared: after the tick, not modified.
  Bytes clean = chunk;
  // The modified mark follows the name length word at 20 and the four name bytes, so it sits at 24
  // + 4.
  PutWord(clean, 24 + 4, 0);
  EXPECT_EQ(plug->UnserializeState(ChunkOf(clean), 0), 396);
  Tick();
  EXPECT_FALSE(plug->IsCurrentPresetModified());
  EXPECT_EQ(Save(), clean);
}

TEST_F(UlvarenState, DamagedChunksChangeNothing) {
  // Restore and tick first, so the state each damaged chunk must leave alone differs from a fresh
  // instance's; width 1320 and accent 2 are also checked directly.
  ASSERT_EQ(plug->UnserializeState(ChunkOf(Foreign()), 0), 396);
  Tick();
  const Bytes before = Save();
  const Bytes good = Foreign();  // name "Warm": count at 32, values from 36, bypass word at 396

  struct Case {
    const char* what;
    Bytes bytes;
  };
  std::vector<Case> cases;
  // The cuts fall inside the tag, each header word, the name, the count and the values; 395 is one
  // byte short of where the values end at 396.
  for (std::size_t size : {4, 6, 8, 12, 16, 20, 24, 26, 28, 32, 35, 36, 100, 395}) {
    cases.push_back({"cut", Bytes(good.begin(), good.begin() + size)});
  }
  // After the length word at 20 the chunk holds 4 name, 4 mark, 4 count, 360 value and 4 bypass
  // bytes, 376 in all, so a length of 377 runs one byte past the end; a count of 46 asks for 8
  // more bytes where only the 4-byte bypass word remains.
  const struct {
    const char* what;
    std::size_t at;
    std::int32_t value;
  } kWords[] = {{"name length -1", 20, -1},
                {"name length 0x7FFFFFFF", 20, 0x7FFFFFFF},
                {"name length one byte too long", 20, 4 + 8 + 360 + 4 + 1},
                {"count -1", 32, -1},
                {"count 46 without a 46th value", 32, 46}};
  for (const auto& w : kWords) {
    Bytes b = good;
    PutWord(b, w.at, w.value);
    cases.push_back({w.what, b});
  }

  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << " (" << c.bytes.size() << " bytes)");
    EXPECT_LT(plug->UnserializeState(ChunkOf(c.bytes), 0), 0);
    Tick();
    EXPECT_EQ(Save(), before);
    EXPECT_EQ(plug->GetEditorWidth(), 1320);
    EXPECT_EQ(plug->GetAccentColorIndex(), 2);
  }
}

// Chunks built word by word: out-of-range header values fall back instead of failing, a short
// count resets the remaining values to defaults, a long count skips the extras, and in each case
// the result is the offset just after the declared values.
TEST_F(UlvarenState, OddChunksAreReadAsFarAsTheyMakeSense) {
  struct Case {
    const char* what;
    std::int32_t accent, width, height, count;
    double firstValue;
    int wantAccent, wantWidth, wantHeight;
  };
  // An accent outside the accepted range becomes 0, even though a fresh instance saves 5. A size
  // of another shape than 880 by 628 falls back to the default, while 1760 by 1256 is taken and a
  // huge size of that shape is brought down to 1760 by 1256.
  constexpr Case kCases[] = {
      {"count 10, others default", 1, 880, 628, 10, 1.0, 1, 880, 628},
      {"count 50, extras skipped", 3, 880, 628, 50, 1.0, 3, 880, 628},
      {"accent 7", 7, 880, 628, 45, 1.0, 0, 880, 628},
      {"accent -1", -1, 880, 628, 45, 1.0, 0, 880, 628},
      {"size 1000 x 1000", 0, 1000, 1000, 45, 1.0, 0, 880, 628},
      {"size 1760 x 1256", 0, 1760, 1256, 45, 1.0, 0, 1760, 1256},
      {"huge size of the right shape", 0, 2000000000, 1427290000, 45, 1.0, 0, 1760, 1256},
      {"NaN value", 0, 880, 628, 45, kNaN, 0, 880, 628},
      {"infinite value", 0, 880, 628, 45, kInf, 0, 880, 628},
      {"minus infinite value", 0, 880, 628, 45, -kInf, 0, 880, 628},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Make();
    SetPlain(kSmootherRelease, 300.0);  // a value a full chunk replaces and a short one resets
    // Zero filled, so the name length, modified mark and trailing bypass word are all 0; with
    // count 10 the chunk is 32 + 80 + 4 = 116 bytes.
    Bytes b(32 + 8 * static_cast<std::size_t>(c.count) + 4, 0);
    PutWord(b, 0, 0x554C5331);
    PutWord(b, 4, 1);
    PutWord(b, 8, c.accent);
    PutWord(b, 12, c.width);
    PutWord(b, 16, c.height);
    PutWord(b, 28, c.count);
    // Values past the 45 parameters are set to 99, so any extra value that got applied would show.
    for (int j = 0; j < c.count; ++j) PutValue(b, 32 + 8 * j, j < kNumParams ? plug->GetParam(j)->GetDefault() : 99.0);
    PutValue(b, 32, c.firstValue);                // Bypass
    if (c.count > kWidth) PutValue(b, 32 + 8 * kWidth, 33.0);
    EXPECT_EQ(plug->UnserializeState(ChunkOf(b), 0), 32 + 8 * c.count);
    EXPECT_EQ(plug->GetAccentColorIndex(), c.wantAccent);
    EXPECT_EQ(plug->GetEditorWidth(), c.wantWidth);
    EXPECT_EQ(plug->GetEditorHeight(), c.wantHeight);
    EXPECT_EQ(Plain(kBypass), std::isfinite(c.firstValue) ? 1.0 : 0.0);
    // The 300 set before the restore must be gone in every case, either replaced by the chunk's
    // default or reset because the count stops short.
    EXPECT_EQ(Plain(kSmootherRelease), 60.0);
    EXPECT_EQ(Plain(kWidth), c.count > kWidth ? 33.0 : 0.0);
    EXPECT_EQ(Plain(kLimiterLink), 0.0);
  }
}

TEST_F(UlvarenState, PlainParameterFormatStillReads) {
  Bytes b(8 * kNumParams, 0);
  for (int j = 0; j < kNumParams; ++j) PutValue(b, 8 * j, plug->GetParam(j)->GetDefault());
  PutValue(b, 0, 1.0);  // Bypass on: a plain chunk never starts with the tag
  PutValue(b, 8 * kWidth, -60.0);
  EXPECT_EQ(plug->UnserializeState(ChunkOf(b), 0), 8 * kNumParams);
  EXPECT_EQ(Plain(kBypass), 1.0);
  EXPECT_EQ(Plain(kWidth), -60.0);
  // Cut short, the plain reader takes nothing.
  b.resize(100);
  // At 100 bytes the chunk holds 12 whole values, yet none is applied and kWidth keeps -60.
  EXPECT_LT(plug->UnserializeState(ChunkOf(b), 0), 0);
  EXPECT_EQ(Plain(kWidth), -60.0);
}

}  // namespace
}  // namespace ulvaren_local
