// State through host streams: round trips from any start position, damaged streams.
#include <cmath>
#include <cstring>

#include "tests/host/memory_stream.h"
#include "tests/testplugin/test_gain_fixture.h"

namespace testgain_host {
namespace {

class TestGainState : public TestGainInstance {
 protected:
  std::vector<std::uint8_t> Saved() {
    MemoryStream stream;
    EXPECT_EQ(instance->Component()->getState(&stream), kResultOk);
    return stream.Contents();
  }
  std::vector<double> Values() {
    return {controller->getParamNormalized(kGain), controller->getParamNormalized(kLatency),
            controller->getParamNormalized(kBypass)};
  }
};

TEST_F(TestGainState, RoundTripFromAnyStartPositionAndInPieces) {
  ASSERT_EQ(controller->setParamNormalized(kGain, 0.25), kResultOk);
  ASSERT_EQ(controller->setParamNormalized(kBypass, 1.0), kResultOk);
  const std::vector<double> saved = Values();

  struct Case {
    std::size_t start;
    int32 readChunk;
  };
  for (const Case& c : {Case{0, 0}, Case{69, 0}, Case{90, 3}, Case{1, 1}}) {
    // Ardour saves the component and then the controller into one stream, one after the other.
    MemoryStream stream(c.start);
    ASSERT_EQ(instance->Component()->getState(&stream), kResultOk);
    const int64 afterFirst = stream.Position();
    EXPECT_GT(afterFirst, static_cast<int64>(c.start));
    ASSERT_EQ(controller->getState(&stream), kResultOk);
    EXPECT_EQ(stream.Position() - afterFirst, afterFirst - static_cast<int64>(c.start));

    auto other = MakeInstance();
    ASSERT_NE(other, nullptr);
    const auto all = stream.Contents();
    const std::size_t half = all.size() / 2;
    MemoryStream first(c.start, {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(half)});
    first.SetReadChunk(c.readChunk);
    MemoryStream second(0, {all.begin() + static_cast<std::ptrdiff_t>(half), all.end()});
    // Load order of a session: component, controller's copy of it, controller's own.
    ASSERT_EQ(other->Component()->setState(&first), kResultOk);
    first.Rewind();
    ASSERT_EQ(other->Controller()->setComponentState(&first), kResultOk);
    ASSERT_EQ(other->Controller()->setState(&second), kResultOk);
    for (ParamID id : {kGain, kLatency, kBypass})
      EXPECT_EQ(other->Controller()->getParamNormalized(id), saved[id]) << c.start;
  }
}

TEST_F(TestGainState, RestoringLatencyTellsTheHost) {
  ASSERT_EQ(controller->setParamNormalized(kLatency, 1.0), kResultOk);
  const auto bytes = Saved();
  auto other = MakeInstance();
  ASSERT_NE(other, nullptr);
  handler.Clear();
  MemoryStream stream(0, bytes);
  ASSERT_EQ(other->Component()->setState(&stream), kResultOk);
  EXPECT_EQ(handler.RestartCount(kLatencyChanged), 1);
  EXPECT_EQ(other->Processor()->getLatencySamples(), kLatencySamples);
  // The same bytes a second time (as the controller's state) change nothing more.
  stream.Rewind();
  ASSERT_EQ(other->Controller()->setState(&stream), kResultOk);
  EXPECT_EQ(handler.RestartCount(kLatencyChanged), 1);
}

TEST_F(TestGainState, DamagedStreamsChangeNothing) {
  ASSERT_EQ(controller->setParamNormalized(kGain, 0.5), kResultOk);
  const auto good = Saved();
  ASSERT_EQ(controller->setParamNormalized(kGain, 0.75), kResultOk);
  const std::vector<double> before = Values();

  auto withValue = [&](int index, double v) {
    auto bytes = good;
    std::memcpy(bytes.data() + 4 + 8 * index, &v, sizeof v);
    return bytes;
  };
  auto withExtra = [&](std::size_t n) {
    auto bytes = good;
    bytes.resize(bytes.size() + n, 0xAB);
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    tresult failure;
  };
  const Case kCases[] = {
      {"empty", {}, kResultOk},
      {"truncated", {good.begin(), good.end() - 1}, kResultOk},
      {"magic only", {good.begin(), good.begin() + 4}, kResultOk},
      {"wrong magic", [&] { auto b = good; b[0] = 'X'; return b; }(), kResultOk},
      {"trailing bytes", withExtra(1), kResultOk},
      {"not a number", withValue(0, std::nan("")), kResultOk},
      {"out of range", withValue(1, 2.0), kResultOk},
      {"negative", withValue(2, -0.5), kResultOk},
      {"larger than any state", withExtra(16 * 1024 * 1024), kResultOk},
      {"stream fails", good, kInternalError},
      {"stream refuses", good, kNotImplemented},
  };
  for (const Case& c : kCases) {
    MemoryStream stream(5, c.bytes);
    stream.SetFailure(c.failure);
    EXPECT_EQ(instance->Component()->setState(&stream), kResultFalse) << c.what;
    EXPECT_EQ(Values(), before) << c.what;
  }
  EXPECT_EQ(instance->Component()->setState(nullptr), kInvalidArgument);
}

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
