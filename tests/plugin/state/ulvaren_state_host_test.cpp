// The state through the host's stream calls: the chunk with the framework's bypass word after it.
#include <cstring>
#include <vector>

#include "tests/host/memory_stream.h"
#include "tests/plugin/state/chunk_bytes.h"
#include "tests/plugin/ulvaren_host_fixture.h"

namespace ulvaren_host {
namespace {

using ulvaren::plugin::test::WordAt;

std::vector<std::uint8_t> Saved(IComponent* component) {
  MemoryStream stream;
  EXPECT_EQ(component->getState(&stream), kResultOk);
  return stream.Contents();
}

TEST_F(UlvarenInstance, StateRoundTripWithTheBypassWord) {
  SetPlain(37, -40.0);
  SetPlain(38, 2.0);
  SetPlain(41, -6.5);
  SetPlain(kHostBypass, 1.0);
  const std::vector<std::uint8_t> bytes = Saved(instance->Component());
  ASSERT_EQ(bytes.size(), 396u + 4u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "1SLU");
  EXPECT_EQ(WordAt(bytes, 392), 1);  // the chunk's own bypass word
  EXPECT_EQ(WordAt(bytes, 396), 1);  // and the framework's after it

  auto other = MakeInstance();
  MemoryStream stream(5, bytes);  // a stream need not start at 0
  ASSERT_EQ(other->Component()->setState(&stream), kResultOk);
  for (ParamID id = 0; id < static_cast<ParamID>(kParamCount); ++id) {
    EXPECT_EQ(other->Controller()->getParamNormalized(id), controller->getParamNormalized(id)) << id;
  }
  EXPECT_EQ(Saved(other->Component()), bytes);
}

// A chunk fails only when its values run past its end: one that ends at 392 + n bytes (or inside
// its bypass word) restores every value, unbypassed.
TEST_F(UlvarenInstance, AChunkThatEndsAfterItsValuesLoadsUnbypassed) {
  SetPlain(37, -40.0);
  SetPlain(kHostBypass, 1.0);
  const std::vector<std::uint8_t> bytes = Saved(instance->Component());
  for (const std::size_t size : {std::size_t{392}, std::size_t{394}}) {
    auto other = MakeInstance();
    MemoryStream stream(0, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + size));
    ASSERT_EQ(other->Component()->setState(&stream), kResultOk) << size;
    EXPECT_EQ(other->Controller()->getParamNormalized(37), controller->getParamNormalized(37)) << size;
    EXPECT_EQ(other->Controller()->getParamNormalized(kHostBypass), 0.0) << size;
  }
}

TEST_F(UlvarenInstance, DamagedStreamsAreRefusedWithTheParametersUnchanged) {
  SetPlain(37, 55.0);
  SetPlain(4, 12.5);
  const std::vector<std::uint8_t> good = Saved(instance->Component());
  const auto before = Saved(instance->Component());

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  for (std::size_t size : {std::size_t{4}, std::size_t{20}, std::size_t{30}, std::size_t{200}, std::size_t{391}}) {
    cases.push_back({"cut", std::vector<std::uint8_t>(good.begin(), good.begin() + size)});
  }
  std::vector<std::uint8_t> badName = good;
  badName[20] = 0xFF;  // name length -1
  badName[21] = badName[22] = badName[23] = 0xFF;
  cases.push_back({"negative name length", badName});
  std::vector<std::uint8_t> hugeCount = good;
  hugeCount[28 + 3] = 0x10;  // count 0x1000002D
  cases.push_back({"huge count", hugeCount});

  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << " " << c.bytes.size());
    MemoryStream stream(0, c.bytes);
    EXPECT_NE(instance->Component()->setState(&stream), kResultOk);
    EXPECT_EQ(Saved(instance->Component()), before);
  }
}

}  // namespace
}  // namespace ulvaren_host
