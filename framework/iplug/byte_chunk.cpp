/*
 * Keeps the chunk in a byte vector whose capacity Reserve rounds up to the growth step and caps at
 * INT_MAX, so every size fits the int positions. Each Put reserves the whole new size first, so a
 * failed allocation returns -1 before any byte is appended. Reads check the whole range in 64 bits
 * before copying.
 */
#include "framework/iplug/byte_chunk.h"

#include <algorithm>
#include <climits>
#include <new>
#include <stdexcept>
#include <string>

namespace iplug {

// A growth step of zero or less falls back to the default, so the rounding in Reserve never
// divides by zero.
IByteChunk::IByteChunk(int growthStep) : mGrowthStep(growthStep > 0 ? growthStep : kDefaultGrowthStep) {}

bool IByteChunk::Reserve(std::int64_t newSize) {
  if (newSize < 0 || newSize > INT_MAX) return false;
  if (static_cast<std::uint64_t>(newSize) <= mBytes.capacity()) return true;
  const std::int64_t step = mGrowthStep;
  // With step 4096, a size of 5000 rounds up to 8192.
  const std::int64_t rounded = std::min<std::int64_t>(INT_MAX, (newSize + step - 1) / step * step);
  // reserve reports failure by throwing; it is caught here so callers see false and the chunk is
  // unchanged.
  try {
    mBytes.reserve(static_cast<std::size_t>(rounded));
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

int IByteChunk::PutBytes(const void* pBuf, int size) {
  if (size < 0 || (pBuf == nullptr && size > 0)) return -1;
  const std::int64_t newSize = static_cast<std::int64_t>(mBytes.size()) + size;
  if (!Reserve(newSize)) return -1;
  // A zero-length put succeeds even with a null buffer and leaves the chunk as it was.
  if (size == 0) return Size();
  const auto* bytes = static_cast<const std::uint8_t*>(pBuf);
  mBytes.insert(mBytes.end(), bytes, bytes + size);
  return Size();
}

int IByteChunk::GetBytes(void* pBuf, int size, int startPos) const {
  const std::int64_t end = static_cast<std::int64_t>(startPos) + size;
  if (startPos < 0 || size < 0 || end > static_cast<std::int64_t>(mBytes.size()) ||
      (pBuf == nullptr && size > 0)) {
    // A failed read leaves zeros in the caller's buffer rather than stale bytes.
    if (pBuf != nullptr && size > 0) std::memset(pBuf, 0, static_cast<std::size_t>(size));
    return -1;
  }
  if (size > 0) std::memcpy(pBuf, mBytes.data() + startPos, static_cast<std::size_t>(size));
  return static_cast<int>(end);
}

int IByteChunk::PutStr(const char* str) {
  const std::size_t length = str != nullptr ? std::strlen(str) : 0;
  // Leaves room for the 4-byte count, so count plus text stays within INT_MAX.
  if (length > static_cast<std::size_t>(INT_MAX - 4)) return -1;
  const std::int64_t newSize = static_cast<std::int64_t>(mBytes.size()) + 4 + static_cast<std::int64_t>(length);
  // One reservation for count and text means a count is never appended without its text.
  if (!Reserve(newSize)) return -1;
  const std::int32_t n = static_cast<std::int32_t>(length);
  Put(&n);
  return PutBytes(str, static_cast<int>(length));
}

int IByteChunk::GetStr(WDL_String& str, int startPos) const {
  std::int32_t length = 0;
  // A failed count read gives pos -1, which the check below catches.
  const int pos = Get(&length, startPos);
  const std::int64_t end = static_cast<std::int64_t>(pos) + length;
  if (pos < 0 || length < 0 || end > static_cast<std::int64_t>(mBytes.size())) {
    str.Clear();
    return -1;
  }
  std::string text(reinterpret_cast<const char*>(mBytes.data()) + pos, static_cast<std::size_t>(length));
  str.Set(text.c_str());  // a stored zero byte ends the text
  return static_cast<int>(end);
}

int IByteChunk::PutChunk(const IByteChunk* pOther) {
  if (pOther == nullptr) return Size();
  // Appending to itself copies first, because insert may reallocate the storage the source points
  // into.
  if (pOther == this) {
    const std::vector<std::uint8_t> copy = mBytes;
    return PutBytes(copy.data(), static_cast<int>(copy.size()));
  }
  return PutBytes(pOther->GetData(), pOther->Size());
}

int IByteChunk::Resize(int newSize) {
  if (newSize < 0 || !Reserve(newSize)) return -1;
  // Shrinking keeps the capacity; growing fills the new bytes with zero.
  mBytes.resize(static_cast<std::size_t>(newSize), 0);
  return Size();
}

}  // namespace iplug
