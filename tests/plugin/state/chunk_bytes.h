/*
 * Reads and writes little-endian 32-bit words and 64-bit doubles at byte offsets of a plain
 * vector, and copies between that vector and an IByteChunk, so tests build and inspect state bytes
 * without the reader or writer under test. No bounds are checked: callers keep at + 4 or at + 8
 * within the vector.
 */
#pragma once
// Little-endian words and doubles read from and written into raw state bytes, independently of
// the chunk classes under test.

#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/iplug/byte_chunk.h"

namespace ulvaren::plugin::test {

using Bytes = std::vector<std::uint8_t>;

inline std::int32_t WordAt(const Bytes& b, std::size_t at) {
  std::uint32_t u = 0;
  // Byte i goes to bits 8i upward, so bytes 01 00 00 00 read as 1 whatever the machine's byte
  // order.
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(b[at + i]) << (8 * i);
  return static_cast<std::int32_t>(u);
}

inline double ValueAt(const Bytes& b, std::size_t at) {
  std::uint64_t u = 0;
  for (int i = 0; i < 8; ++i) u |= static_cast<std::uint64_t>(b[at + i]) << (8 * i);
  double d;
  // Copies the assembled 64 bits into the double's bit pattern unchanged.
  std::memcpy(&d, &u, 8);
  return d;
}

inline void PutWord(Bytes& b, std::size_t at, std::int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}

inline void PutValue(Bytes& b, std::size_t at, double v) {
  std::uint64_t u;
  std::memcpy(&u, &v, 8);
  for (int i = 0; i < 8; ++i) b[at + i] = static_cast<std::uint8_t>(u >> (8 * i));
}

inline Bytes BytesOf(const iplug::IByteChunk& chunk) { return Bytes(chunk.GetData(), chunk.GetData() + chunk.Size()); }

inline iplug::IByteChunk ChunkOf(const Bytes& bytes) {
  iplug::IByteChunk chunk;
  // An empty vector gives an empty chunk without calling PutBytes.
  if (!bytes.empty()) chunk.PutBytes(bytes.data(), static_cast<int>(bytes.size()));
  return chunk;
}

}  // namespace ulvaren::plugin::test
