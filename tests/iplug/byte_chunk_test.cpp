/*
 * Checks IByteChunk, a growable byte buffer: typed Put and Get in little-endian order,
 * length-prefixed strings, appended chunks, and how reads outside the data and invalid growth
 * fail. Put calls return the new size. Get calls take a start position and return the position
 * after what they read, or -1.
 */
#include "framework/iplug/byte_chunk.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace iplug {
namespace {

// Copies the chunk's current bytes so whole buffers compare with EXPECT_EQ.
std::vector<std::uint8_t> Bytes(const IByteChunk& chunk) {
  return std::vector<std::uint8_t>(chunk.GetData(), chunk.GetData() + chunk.Size());
}

template <class T>
void ExpectRoundTrip(T value, std::vector<std::uint8_t> littleEndian) {
  IByteChunk chunk;
  EXPECT_EQ(chunk.Put(&value), static_cast<int>(sizeof(T)));
  EXPECT_EQ(Bytes(chunk), littleEndian);
  T back{};
  EXPECT_EQ(chunk.Get(&back, 0), static_cast<int>(sizeof(T)));
  // NaN never equals itself, so a NaN is checked only for staying NaN.
  if constexpr (std::is_floating_point_v<T>) {
    if (std::isnan(value)) {
      EXPECT_TRUE(std::isnan(back));
      return;
    }
  }
  EXPECT_EQ(back, value);
}

TEST(IByteChunk, EveryTypeRoundTripsLittleEndian) {
  ExpectRoundTrip<std::int8_t>(-2, {0xFE});
  ExpectRoundTrip<std::uint8_t>(0xA5, {0xA5});
  ExpectRoundTrip<std::int16_t>(-2, {0xFE, 0xFF});
  // Least significant byte comes first: 0x1234 is stored as 0x34 then 0x12.
  ExpectRoundTrip<std::uint16_t>(0x1234, {0x34, 0x12});
  ExpectRoundTrip<std::int32_t>(0x554C5331, {'1', 'S', 'L', 'U'});
  ExpectRoundTrip<std::int32_t>(-1, {0xFF, 0xFF, 0xFF, 0xFF});
  ExpectRoundTrip<std::uint32_t>(0x80000000u, {0, 0, 0, 0x80});
  ExpectRoundTrip<std::int64_t>(-2, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  ExpectRoundTrip<std::uint64_t>(0x0102030405060708ull, {8, 7, 6, 5, 4, 3, 2, 1});
  ExpectRoundTrip<float>(1.0f, {0x00, 0x00, 0x80, 0x3F});
  ExpectRoundTrip<double>(1.0, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F});
  ExpectRoundTrip<double>(-0.30000001192092896, {0x00, 0x00, 0x00, 0x40, 0x33, 0x33, 0xD3, 0xBF});
  ExpectRoundTrip<double>(std::numeric_limits<double>::quiet_NaN(), {0, 0, 0, 0, 0, 0, 0xF8, 0x7F});
  ExpectRoundTrip<bool>(true, {1});
  ExpectRoundTrip<bool>(false, {0});
}

TEST(IByteChunk, BytesStringsAndChunksAppendInOrder) {
  IByteChunk chunk;
  const std::int32_t tag = 0x554C5331;
  EXPECT_EQ(chunk.Put(&tag), 4);
  // A string is a 4-byte length followed by its characters without a terminator, so "Warm" after
  // the tag ends at 4 + 4 + 4 = 12.
  EXPECT_EQ(chunk.PutStr("Warm"), 12);
  EXPECT_EQ(chunk.PutBytes("\x01\x02", 2), 14);
  // A null string adds only the length field, 14 + 4 = 18, and reads back as empty.
  EXPECT_EQ(chunk.PutStr(nullptr), 18);

  WDL_String name;
  EXPECT_EQ(chunk.GetStr(name, 4), 12);
  EXPECT_STREQ(name.Get(), "Warm");
  std::uint8_t two[2] = {};
  EXPECT_EQ(chunk.GetBytes(two, 2, 12), 14);
  EXPECT_EQ(two[1], 0x02);
  EXPECT_EQ(chunk.GetStr(name, 14), 18);
  EXPECT_STREQ(name.Get(), "");

  IByteChunk whole;
  EXPECT_EQ(whole.PutChunk(&chunk), 18);
  // Appending the chunk to itself doubles it to 36 bytes, the second half a copy of the first 18.
  EXPECT_EQ(whole.PutChunk(&whole), 36);
  EXPECT_EQ(std::vector<std::uint8_t>(whole.GetData() + 18, whole.GetData() + 36), Bytes(chunk));
}

TEST(IByteChunk, ReadPastTheEndFailsAndEveryLaterReadFailsToo) {
  IByteChunk chunk;
  const std::int32_t a = 7;
  const double b = 2.5;
  chunk.Put(&a);
  chunk.Put(&b);
  chunk.Put(&a);  // 16 bytes

  std::int32_t i = -1;
  double d = -1.0;
  int pos = chunk.Get(&i, 0);
  pos = chunk.Get(&d, pos);
  pos = chunk.Get(&d, pos);  // 12 + 8 > 16
  EXPECT_EQ(pos, -1);
  EXPECT_EQ(d, 0.0);  // a failed read leaves a zero value

  struct Case {
    int size;
    int startPos;
  };
  // Negative starts and sizes, starts past the 16 bytes, and sizes large enough to overflow start
  // + size all fail. A null buffer is passed whenever the size is outside 0 to 32.
  const Case kCases[] = {{4, -1}, {4, -4}, {4, 13}, {8, 9}, {1, 16}, {0, 17}, {-1, 0}, {INT_MAX, 1}, {16, INT_MAX}};
  for (const auto& c : kCases) {
    std::uint8_t buffer[32];
    SCOPED_TRACE(testing::Message() << c.size << " bytes at " << c.startPos);
    EXPECT_EQ(chunk.GetBytes(c.size >= 0 && c.size <= 32 ? buffer : nullptr, c.size, c.startPos), -1);
  }
  i = 5;
  EXPECT_EQ(chunk.Get(&i, -1), -1);
  EXPECT_EQ(i, 0);
  // Reading exactly to the end is fine.
  EXPECT_EQ(chunk.Get(&i, 12), 16);
  EXPECT_EQ(chunk.GetBytes(nullptr, 0, 16), 16);
}

TEST(IByteChunk, HugeOrNegativeStoredLengthsNeverOverflow) {
  struct Case {
    std::int32_t storedLength;
    int extraBytes;
  };
  // GetStr fails and empties the string it was given whenever the stored length is negative or
  // exceeds the bytes that follow, as with 5 followed by only 4.
  const Case kCases[] = {{INT32_MAX, 8}, {INT32_MAX - 3, 0}, {-1, 4}, {INT32_MIN, 4}, {5, 4}};
  for (const auto& c : kCases) {
    IByteChunk chunk;
    chunk.Put(&c.storedLength);
    std::vector<std::uint8_t> filler(static_cast<std::size_t>(c.extraBytes), 'x');
    chunk.PutBytes(filler.data(), c.extraBytes);
    WDL_String text("old");
    SCOPED_TRACE(c.storedLength);
    EXPECT_EQ(chunk.GetStr(text, 0), -1);
    EXPECT_STREQ(text.Get(), "");
  }
}

TEST(IByteChunk, FailedGrowthLeavesTheChunkAsItWas) {
  IByteChunk chunk(16);
  chunk.PutStr("keep");
  const auto before = Bytes(chunk);
  EXPECT_EQ(chunk.PutBytes("abc", -1), -1);
  EXPECT_EQ(chunk.PutBytes(nullptr, 3), -1);
  EXPECT_EQ(chunk.Resize(-5), -1);
  EXPECT_EQ(Bytes(chunk), before);

  // Resize both shrinks and grows; growing from 3 to 6 zero-fills the new bytes, as index 5 shows.
  EXPECT_EQ(chunk.Resize(3), 3);
  EXPECT_EQ(chunk.Resize(6), 6);
  EXPECT_EQ(chunk.GetData()[5], 0);
  chunk.Clear();
  EXPECT_EQ(chunk.Size(), 0);
}

}  // namespace
}  // namespace iplug
