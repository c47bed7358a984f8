/*
 * Tests saving and loading parameter state: the default chunk format, all-or-nothing reading with
 * constraining and a returned position, reset notifications, and how Config identity fields read
 * back. Each plug-in's Log shows which notifications a load or reset produced.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/iplug/recording_plugin.h"

namespace iplug {
namespace {

using test_support::Log;
using test_support::RecordingPlugin;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A chunk of the plain format written by hand: one little-endian double per parameter.
IByteChunk PlainChunk(std::initializer_list<double> values, int leadingBytes = 0) {
  IByteChunk chunk;
  // The leading bytes come first, so a reader can be started at an offset past them.
  chunk.Resize(leadingBytes);
  for (double v : values) chunk.Put(&v);
  return chunk;
}

TEST(PluginState, DefaultFormatIsEveryValueInIndexOrder) {
  Log log;
  RecordingPlugin plug(log);
  plug.GetParam(0)->Set(-3.5);
  plug.GetParam(2)->Set(2.0);
  IByteChunk chunk;
  ASSERT_TRUE(plug.SerializeState(chunk));
  EXPECT_TRUE(chunk.IsEqual(PlainChunk({-3.5, 1.0, 2.0})));

  Log otherLog;
  RecordingPlugin other(otherLog);
  // The returned position is where reading stopped: three 8-byte doubles make 24.
  EXPECT_EQ(other.UnserializeState(chunk, 0), 24);
  EXPECT_EQ(other.GetParam(0)->Value(), -3.5);
  EXPECT_EQ(other.GetParam(2)->Value(), 2.0);
  EXPECT_THAT(otherLog, ElementsAre("change 0 kPresetRecall", "change 1 kPresetRecall", "change 2 kPresetRecall"));
}

TEST(PluginState, ReaderAppliesACompleteSetOrNothing) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    IByteChunk chunk;
    int startPos;
    int expectedPos;
    double expected0, expected1, expected2;
  };
  // Offsets: 4 leading bytes plus 24 gives 28. A read fails, returning -1 and keeping -1.5, 0 and
  // 2, when two doubles leave it 8 bytes short or when starting at 1 leaves only 23 of 24 bytes.
  // Clipping maps 40 to 12, 0.7 to 1 and -3 to 0, and non-finite values take the defaults 0, 1 and
  // 0.
  Case cases[] = {
      {"at an offset", PlainChunk({6.0, 0.0, 1.0}, 4), 4, 28, 6.0, 0.0, 1.0},
      {"longer chunk", PlainChunk({6.0, 0.0, 1.0, 99.0}), 0, 24, 6.0, 0.0, 1.0},
      {"values constrained", PlainChunk({40.0, 0.7, -3.0}), 0, 24, 12.0, 1.0, 0.0},
      {"non-finite to default", PlainChunk({kNaN, kNaN, std::numeric_limits<double>::infinity()}), 0, 24, 0.0, 1.0, 0.0},
      {"one value short", PlainChunk({6.0, 0.0}), 0, -1, -1.5, 0.0, 2.0},
      {"last value cut", PlainChunk({6.0, 0.0, 1.0}, 0), 1, -1, -1.5, 0.0, 2.0},
      {"empty", IByteChunk(), 0, -1, -1.5, 0.0, 2.0},
      {"negative start", PlainChunk({6.0, 0.0, 1.0}), -8, -1, -1.5, 0.0, 2.0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Log log;
    RecordingPlugin plug(log);
    plug.GetParam(0)->Set(-1.5);
    plug.GetParam(1)->Set(0.0);
    plug.GetParam(2)->Set(2.0);
    EXPECT_EQ(plug.UnserializeParams(c.chunk, c.startPos), c.expectedPos);
    EXPECT_EQ(plug.GetParam(0)->Value(), c.expected0);
    EXPECT_EQ(plug.GetParam(1)->Value(), c.expected1);
    EXPECT_EQ(plug.GetParam(2)->Value(), c.expected2);
    if (c.expectedPos < 0) {
      // The Set calls above log nothing, so any entry here would have come from the failed read.
      EXPECT_THAT(log, IsEmpty());
    }
  }
}

TEST(PluginState, ResetToDefaultsNotifiesEveryParameter) {
  Log log;
  RecordingPlugin plug(log);
  plug.GetParam(0)->Set(5.0);
  plug.GetParam(1)->Set(0.0);
  plug.DefaultParamValues();
  EXPECT_EQ(plug.GetParam(0)->Value(), 0.0);
  EXPECT_EQ(plug.GetParam(1)->Value(), 1.0);
  // Parameter 2 is already at its default and is still reported.
  EXPECT_THAT(log, ElementsAre("change 0 kReset", "change 1 kReset", "change 2 kReset"));
}

TEST(PluginConfig, RecordIsKeptAndVersionReadsAsText) {
  Log log;
  Config config = RecordingPlugin::DefaultConfig();
  config.pluginName = "Ulvaren";
  config.mfrName = "Halvorsk";
  config.vendorVersion = 0x0000040B;
  config.uniqueID = FourCharCode("HlUl");
  config.mfrID = FourCharCode("Hlvk");
  config.plugDoesChunks = true;
  RecordingPlugin plug(log, config);
  WDL_String version;
  plug.GetPluginVersionStr(version);
  // The lower bytes 0x04 and 0x0B read as 4 and 11, giving 0.4.11.
  EXPECT_STREQ(version.Get(), "0.4.11");
  // FourCharCode puts the first character in the highest byte.
  EXPECT_EQ(plug.GetUniqueID(), 0x486C556C);
  EXPECT_EQ(plug.GetMfrID(), 0x486C766B);
  EXPECT_STREQ(plug.GetPluginName(), "Ulvaren");
  EXPECT_STREQ(plug.GetProductName(), "");
  EXPECT_TRUE(plug.DoesStateChunks());
  EXPECT_EQ(plug.NParams(), 3);
  // Index 3 is past the three parameters and yields null.
  EXPECT_EQ(plug.GetParam(3), nullptr);
}

}  // namespace
}  // namespace iplug
