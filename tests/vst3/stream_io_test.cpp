// Whole reads and writes on host streams that behave as real hosts' streams do.
#include <gtest/gtest.h>

#include <numeric>

#include "framework/vst3/stream_io.h"
#include "tests/host/memory_stream.h"

namespace {

using namespace Steinberg;
using vst3::testhost::HostObject;
using vst3::testhost::MemoryStream;

// Bytes counting up from 1; the uint8_t wraps past 255, so long buffers repeat the pattern.
std::vector<std::uint8_t> Bytes(std::size_t n) {
  std::vector<std::uint8_t> b(n);
  std::iota(b.begin(), b.end(), std::uint8_t{1});
  return b;
}

// A stream whose read claims more bytes than it was asked for.
class LyingStream final : public HostObject<IBStream> {
 public:
  // Claims one byte more than was asked for, which ReadToEnd must refuse.
  tresult read(void*, int32 numBytes, int32* numBytesRead) override {
    *numBytesRead = numBytes + 1;
    return kResultOk;
  }
  tresult write(void*, int32, int32*) override { return kResultOk; }
  tresult seek(int64, int32, int64*) override { return kResultOk; }
  tresult tell(int64*) override { return kResultOk; }
};

// A stream that answers kResultFalse with 0 bytes at its end (other hosts than Ardour).
class FalseAtEndStream final : public HostObject<IBStream> {
 public:
  // Fills with 7s until 100000 bytes are gone, then answers kResultFalse with zero bytes;
  // ReadToEnd must take that as the end, not as a failure.
  tresult read(void* buffer, int32 numBytes, int32* numBytesRead) override {
    const int32 n = mLeft < numBytes ? mLeft : numBytes;
    std::memset(buffer, 7, static_cast<std::size_t>(n));
    mLeft -= n;
    *numBytesRead = n;
    return n > 0 ? kResultOk : kResultFalse;
  }
  // Refuses every write.
  tresult write(void*, int32, int32*) override { return kResultFalse; }
  tresult seek(int64, int32, int64*) override { return kResultOk; }
  tresult tell(int64*) override { return kResultOk; }

 private:
  int32 mLeft = 100000;
};

TEST(StreamIo, ReadsFromWhereTheStreamStandsToItsEnd) {
  struct Case {
    std::size_t start;
    std::size_t size;
    int32 chunk;
  };
  // Chunks of 7 and 1 force many short reads; 200000 bytes also fit within the 1 MiB limit.
  for (const Case& c : {Case{0, 0, 0}, Case{69, 21, 0}, Case{3, 200000, 0}, Case{1, 50, 7}, Case{0, 5, 1}}) {
    const auto bytes = Bytes(c.size);
    MemoryStream stream(c.start, bytes);
    stream.SetReadChunk(c.chunk);
    std::vector<std::uint8_t> got;
    ASSERT_TRUE(vst3::ReadToEnd(&stream, got, 1 << 20)) << c.start << " " << c.size;
    EXPECT_EQ(got, bytes);
  }
  FalseAtEndStream falseAtEnd;
  std::vector<std::uint8_t> got;
  ASSERT_TRUE(vst3::ReadToEnd(&falseAtEnd, got, 1 << 20));
  EXPECT_EQ(got.size(), 100000u);
}

TEST(StreamIo, RefusesBrokenOrOversizedStreams) {
  std::vector<std::uint8_t> got;
  MemoryStream large(0, Bytes(1001));
  // The limit is inclusive: 1001 bytes are refused and exactly 1000 are accepted.
  EXPECT_FALSE(vst3::ReadToEnd(&large, got, 1000));
  MemoryStream exact(0, Bytes(1000));
  EXPECT_TRUE(vst3::ReadToEnd(&exact, got, 1000));
  MemoryStream failing(0, Bytes(10));
  failing.SetFailure(kInternalError);
  EXPECT_FALSE(vst3::ReadToEnd(&failing, got, 1000));
  LyingStream lying;
  EXPECT_FALSE(vst3::ReadToEnd(&lying, got, 1 << 20));
  // A null stream is refused outright.
  EXPECT_FALSE(vst3::ReadToEnd(nullptr, got, 1000));
}

TEST(StreamIo, WritesEverythingOrReportsFailure) {
  const auto bytes = Bytes(300);
  MemoryStream stream(90);
  ASSERT_TRUE(vst3::WriteAll(&stream, bytes.data(), bytes.size()));
  EXPECT_EQ(stream.Contents(), bytes);
  // Writing started at position 90, so 300 bytes leave the stream at 390.
  EXPECT_EQ(stream.Position(), 390);

  MemoryStream full;
  // Room for only 100 of the 300 bytes, so WriteAll reports failure.
  full.SetCapacity(100);
  EXPECT_FALSE(vst3::WriteAll(&full, bytes.data(), bytes.size()));
  FalseAtEndStream refusing;
  EXPECT_FALSE(vst3::WriteAll(&refusing, bytes.data(), bytes.size()));
  // A zero-length write succeeds even on a stream that refuses every write.
  EXPECT_TRUE(vst3::WriteAll(&refusing, bytes.data(), 0));
}

}  // namespace
