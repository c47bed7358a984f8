// State through host streams: the framework's state and the bypass word, round trips from any
// start position, damaged streams.
#include <cmath>
#include <cstring>

#include "tests/host/memory_stream.h"
#include "tests/testplugin/test_gain_fixture.h"

namespace testgain_host {
namespace {

// The stream's layout: every plug-in parameter as a little-endian double, then the bypass word.
constexpr std::size_t kStateBytes = 3 * sizeof(double) + sizeof(int32);

// Fixture that offers the manual run loop to the host context before the base SetUp makes the
// instance, so the loop is already on offer when that instance is created.
class TestGainState : public TestGainInstance {
 protected:
  void SetUp() override {
    context.OfferRunLoop(&loop);
    TestGainInstance::SetUp();
  }
  // Serialises the component's state into a fresh MemoryStream. EXPECT_EQ does not stop the test,
  // so the bytes are still returned when getState fails.
  std::vector<std::uint8_t> Saved() {
    MemoryStream stream;
    EXPECT_EQ(instance->Component()->getState(&stream), kResultOk);
    return stream.Contents();
  }
  // Returns the normalised value of each id from 0 to kParamCount - 1 in id order, so a result can
  // be indexed by ParamID (for example expected[kBypass]). Without an argument it reads the
  // fixture's controller.
  std::vector<double> Values(IEditController* c = nullptr) {
    c = c != nullptr ? c : controller;
    std::vector<double> values;
    for (ParamID id = 0; id < static_cast<ParamID>(kParamCount); ++id) values.push_back(c->getParamNormalized(id));
    return values;
  }
};

// The state holds plain values, not normalised ones: gain set to GainNormalized(-6.0), which is
// 54/72 = 0.75, is stored as -6.0. Latency is never set here and is stored as 0.
TEST_F(TestGainState, LayoutIsTheParametersThenTheBypassWord) {
  ASSERT_EQ(controller->setParamNormalized(kGain, GainNormalized(-6.0)), kResultOk);
  ASSERT_EQ(controller->setParamNormalized(kInvert, 1.0), kResultOk);
  ASSERT_EQ(controller->setParamNormalized(kBypass, 1.0), kResultOk);
  const auto bytes = Saved();
  // kStateBytes is 3 * 8 + 4 = 28 bytes.
  ASSERT_EQ(bytes.size(), kStateBytes);
  double plain[3];
  // Copying into a double array avoids unaligned reads. Index 0, 1 and 2 line up with kGain,
  // kLatency and kInvert.
  std::memcpy(plain, bytes.data(), sizeof plain);
  EXPECT_EQ(plain[kGain], -6.0);
  EXPECT_EQ(plain[kLatency], 0.0);
  EXPECT_EQ(plain[kInvert], 1.0);
  // A bypass of 1 written little-endian.
  const std::uint8_t kBypassWord[4] = {1, 0, 0, 0};
  EXPECT_EQ(std::memcmp(bytes.data() + 3 * sizeof(double), kBypassWord, 4), 0);
}

// Component and controller write one after the other into a single stream that starts at c.start.
// Each must write exactly kStateBytes from wherever it starts, and a fresh instance must load them
// back.
TEST_F(TestGainState, RoundTripFromAnyStartPositionAndInPieces) {
  ASSERT_EQ(controller->setParamNormalized(kGain, 0.25), kResultOk);
  ASSERT_EQ(controller->setParamNormalized(kLatency, 1.0), kResultOk);
  ASSERT_EQ(controller->setParamNormalized(kBypass, 1.0), kResultOk);
  const std::vector<double> saved = Values();

  struct Case {
    std::size_t start;
    int32 readChunk;
  };
  // The odd start offsets check that reading and writing are relative to the stream's position and
  // not to zero. Each case's readChunk is handed to SetReadChunk on the first stream.
  for (const Case& c : {Case{0, 0}, Case{69, 0}, Case{90, 3}, Case{1, 1}}) {
    // Ardour saves the component and then the controller into one stream, one after the other.
    MemoryStream stream(c.start);
    ASSERT_EQ(instance->Component()->getState(&stream), kResultOk);
    const int64 afterFirst = stream.Position();
    // The component wrote 28 bytes past its starting offset.
    EXPECT_EQ(afterFirst - static_cast<int64>(c.start), static_cast<int64>(kStateBytes));
    ASSERT_EQ(controller->getState(&stream), kResultOk);
    EXPECT_EQ(stream.Position() - afterFirst, static_cast<int64>(kStateBytes));

    auto other = MakeInstance();
    ASSERT_NE(other, nullptr);
    const auto all = stream.Contents();
    // The component's bytes are rebuilt at the same start position, and the controller's bytes go
    // into a separate stream at zero.
    MemoryStream first(c.start, {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(kStateBytes)});
    first.SetReadChunk(c.readChunk);
    MemoryStream second(0, {all.begin() + static_cast<std::ptrdiff_t>(kStateBytes), all.end()});
    // Load order of a session: component, controller's copy of it, controller's own.
    ASSERT_EQ(other->Component()->setState(&first), kResultOk);
    // setState has already consumed the component bytes, so the stream is rewound for
    // setComponentState to read the same 28 bytes again.
    first.Rewind();
    ASSERT_EQ(other->Controller()->setComponentState(&first), kResultOk);
    ASSERT_EQ(other->Controller()->setState(&second), kResultOk);
    // All four values are compared, bypass included. A failure is labelled with its start offset.
    EXPECT_EQ(Values(other->Controller()), saved) << c.start;
  }
}

// Restoring a state with latency on must announce kLatencyChanged to the host exactly once, on a
// run-loop tick, and not for every state call.
TEST_F(TestGainState, RestoredLatencyReachesTheHostAtTheNextTick) {
  ASSERT_EQ(controller->setParamNormalized(kLatency, 1.0), kResultOk);
  const auto bytes = Saved();
  auto other = MakeInstance();
  ASSERT_NE(other, nullptr);
  // Ticks that happened while the instance was being made, and their restarts, are cleared first,
  // so only those caused by the restore are counted.
  loop.Advance(20);
  handler.Clear();
  MemoryStream stream(0, bytes);
  ASSERT_EQ(other->Component()->setState(&stream), kResultOk);
  // The same bytes a second time (as the controller's state) change nothing more.
  stream.Rewind();
  ASSERT_EQ(other->Controller()->setState(&stream), kResultOk);
  loop.Advance(20);
  // Both setState calls carry the same latency, and the tick reports it once.
  EXPECT_EQ(handler.RestartCount(kLatencyChanged), 1);
  EXPECT_EQ(other->Processor()->getLatencySamples(), kLatencySamples);
  loop.Advance(100);
  // Further ticks add no restart.
  EXPECT_EQ(handler.RestartCount(kLatencyChanged), 1);
}

// Every damaged stream must make setState return kResultFalse and leave the values as they were
// before it: gain 0.75 and invert on, not the saved gain of 0.5.
TEST_F(TestGainState, DamagedStreamsChangeNothing) {
  ASSERT_EQ(controller->setParamNormalized(kGain, 0.5), kResultOk);
  const auto good = Saved();
  ASSERT_EQ(good.size(), kStateBytes);
  ASSERT_EQ(controller->setParamNormalized(kGain, 0.75), kResultOk);
  ASSERT_EQ(controller->setParamNormalized(kInvert, 1.0), kResultOk);
  const std::vector<double> before = Values();

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    tresult failure;
  };
  // Sixteen bytes hold only two of the three doubles. The oversized case is 16 MiB plus one byte
  // of zeros. A failure of kResultOk leaves the stream working, so the last two cases have whole,
  // correct bytes and only the stream itself fails.
  const Case kCases[] = {
      {"empty", {}, kResultOk},
      {"one value short", {good.begin(), good.begin() + 16}, kResultOk},
      {"larger than any state", std::vector<std::uint8_t>(16 * 1024 * 1024 + 1, 0), kResultOk},
      {"stream fails", good, kInternalError},
      {"stream refuses", good, kNotImplemented},
  };
  for (const Case& c : kCases) {
    // Each damaged stream starts at position 5.
    MemoryStream stream(5, c.bytes);
    stream.SetFailure(c.failure);
    EXPECT_EQ(instance->Component()->setState(&stream), kResultFalse) << c.what;
    EXPECT_EQ(Values(), before) << c.what;
  }
  // A null stream gets kInvalidArgument, not kResultFalse.
  EXPECT_EQ(instance->Component()->setState(nullptr), kInvalidArgument);
}

// Only values that run past the end damage a state: one that ends before its whole bypass word
// keeps every value and was saved unbypassed.
TEST_F(TestGainState, AStateWithoutItsWholeBypassWordLoadsUnbypassed) {
  ASSERT_EQ(controller->setParamNormalized(kGain, 0.5), kResultOk);
  ASSERT_EQ(controller->setParamNormalized(kBypass, 1.0), kResultOk);
  const auto good = Saved();
  const std::vector<double> saved = Values();
  // A cut of 4 leaves 24 bytes, exactly the three doubles. A cut of 2 leaves 26 bytes, half a
  // bypass word. Both must load.
  for (const std::size_t cut : {std::size_t{4}, std::size_t{2}}) {
    // Gain and bypass are changed again on each pass, so a successful load visibly puts gain back
    // to 0.5 and bypass down to 0.
    ASSERT_EQ(controller->setParamNormalized(kGain, 0.75), kResultOk);
    ASSERT_EQ(controller->setParamNormalized(kBypass, 1.0), kResultOk);
    MemoryStream stream(0, {good.begin(), good.end() - static_cast<std::ptrdiff_t>(cut)});
    EXPECT_EQ(instance->Component()->setState(&stream), kResultOk) << cut;
    std::vector<double> expected = saved;
    // The saved bypass was 1, but a missing or partial bypass word loads as 0.
    expected[kBypass] = 0.0;
    EXPECT_EQ(Values(), expected) << cut;
  }
}

TEST_F(TestGainState, StoredValuesOutOfRangeAreConstrained) {
  // Builds a 28-byte state from three plain values, followed by a zero bypass word.
  auto withValues = [](double gain, double latency, double invert) {
    std::vector<std::uint8_t> bytes(kStateBytes, 0);
    const double values[3] = {gain, latency, invert};
    std::memcpy(bytes.data(), values, sizeof values);
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::vector<double> normalized;
  };
  const double defaultGain = GainNormalized(0.0);
  // Gain 40 dB lies above 12 and normalises to 1.0. Latency 7 clamps to 1 and invert -3 to 0. NaN
  // gain becomes the 0 dB default, 60/72, and the switches become 0. Latency 0.4 snaps to 0,
  // invert 0.6 to 1, and gain -6 gives 0.75. The fourth value is the bypass from the zero word.
  const Case kCases[] = {
      {"beyond the ranges", withValues(40.0, 7.0, -3.0), {1.0, 1.0, 0.0, 0.0}},
      {"not numbers", withValues(std::nan(""), std::nan(""), std::nan("")), {defaultGain, 0.0, 0.0, 0.0}},
      {"between steps", withValues(-6.0, 0.4, 0.6), {GainNormalized(-6.0), 0.0, 1.0, 0.0}},
  };
  for (const Case& c : kCases) {
    MemoryStream stream(0, c.bytes);
    ASSERT_EQ(instance->Component()->setState(&stream), kResultOk) << c.what;
    const auto values = Values();
    // A tolerance is used because the gain values come from a division by 72.
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], c.normalized[i], 1e-12) << c.what << " " << i;
  }
}

// A stream that holds only 10 bytes cannot take 28, and a failing stream cannot take any. Both
// saves return kResultFalse, while a null stream gets kInvalidArgument.
TEST_F(TestGainState, SaveIntoAFullOrFailingStreamIsReported) {
  MemoryStream full;
  full.SetCapacity(10);
  EXPECT_EQ(instance->Component()->getState(&full), kResultFalse);
  MemoryStream failing;
  failing.SetFailure(kInternalError);
  EXPECT_EQ(instance->Component()->getState(&failing), kResultFalse);
  EXPECT_EQ(instance->Component()->getState(nullptr), kInvalidArgument);
}

}  // namespace
}  // namespace testgain_host
