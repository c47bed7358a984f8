/*
 * Keeps all bytes in one vector whose first mStart bytes are filler, with one position shared by
 * read, write, seek and tell; a set failure result short-circuits every call. For startOffset 3
 * and contents {1,2} the vector is EE EE EE 01 02 and the position starts at 3.
 */
#include "tests/host/memory_stream.h"

#include <algorithm>
#include <cstring>

namespace vst3::testhost {

// Filler before the start offset, so a plug-in that seeks to 0 reads something recognisable.
constexpr std::uint8_t kFiller = 0xEE;

MemoryStream::MemoryStream(std::size_t startOffset, std::vector<std::uint8_t> contents)
    : mBytes(startOffset, kFiller), mStart(startOffset), mPosition(startOffset) {
  mBytes.insert(mBytes.end(), contents.begin(), contents.end());
}

std::vector<std::uint8_t> MemoryStream::Contents() const {
  // Skips the filler, so bytes written after the start are returned without it.
  return {mBytes.begin() + static_cast<std::ptrdiff_t>(mStart), mBytes.end()};
}

tresult MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead) {
  if (numBytesRead != nullptr) *numBytesRead = 0;
  if (mFailure != kResultOk) return mFailure;
  if (buffer == nullptr || numBytes < 0) return kInvalidArgument;
  // At the end of the data this gives 0 and the call still returns kResultOk.
  std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(numBytes), mBytes.size() - mPosition);
  // A chunk limit of 2 turns a 5-byte request into a 2-byte read.
  if (mReadChunk > 0) n = std::min<std::size_t>(n, static_cast<std::size_t>(mReadChunk));
  if (n > 0) std::memcpy(buffer, mBytes.data() + mPosition, n);
  mPosition += n;
  if (numBytesRead != nullptr) *numBytesRead = static_cast<int32>(n);
  return kResultOk;
}

tresult MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten) {
  if (numBytesWritten != nullptr) *numBytesWritten = 0;
  if (mFailure != kResultOk) return mFailure;
  if (buffer == nullptr || numBytes < 0) return kInvalidArgument;
  std::size_t n = static_cast<std::size_t>(numBytes);
  // With capacity 10 and position 8, a 4-byte write keeps 2 bytes; at or past the capacity it
  // keeps none.
  if (mCapacity > 0) n = std::min(n, mCapacity > mPosition ? mCapacity - mPosition : 0);
  // Writing past the end grows the vector; writing inside it overwrites in place.
  if (mPosition + n > mBytes.size()) mBytes.resize(mPosition + n);
  if (n > 0) std::memcpy(mBytes.data() + mPosition, buffer, n);
  mPosition += n;
  if (numBytesWritten != nullptr) *numBytesWritten = static_cast<int32>(n);
  // A non-empty request that wrote nothing reports kResultFalse; a 0-byte write stays kResultOk.
  return n == 0 && numBytes > 0 ? kResultFalse : kResultOk;
}

tresult MemoryStream::seek(int64 pos, int32 mode, int64* result) {
  if (mFailure != kResultOk) return mFailure;
  int64 base = 0;
  if (mode == kIBSeekCur) base = static_cast<int64>(mPosition);
  else if (mode == kIBSeekEnd) base = static_cast<int64>(mBytes.size());
  else if (mode != kIBSeekSet) return kInvalidArgument;
  const int64 target = base + pos;
  // The target may lie anywhere from 0, inside the filler, up to the end; a target past the end is
  // refused and the position is left unchanged.
  if (target < 0 || target > static_cast<int64>(mBytes.size())) return kInvalidArgument;
  mPosition = static_cast<std::size_t>(target);
  if (result != nullptr) *result = target;
  return kResultOk;
}

tresult MemoryStream::tell(int64* pos) {
  if (mFailure != kResultOk) return mFailure;
  if (pos == nullptr) return kInvalidArgument;
  *pos = static_cast<int64>(mPosition);
  return kResultOk;
}

}  // namespace vst3::testhost
