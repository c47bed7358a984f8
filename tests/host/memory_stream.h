#pragma once
// A host stream over memory that behaves like a real host's: it may start at any position,
// reports the end of data by reading 0 bytes with kResultOk, and can be told to deliver short
// reads, to refuse writes past a size, or to fail outright.

#include <cstdint>
#include <vector>

#include "framework/vst3/stream.h"
#include "tests/host/host_object.h"

namespace vst3::testhost {

class MemoryStream final : public HostObject<IBStream> {
 public:
  // startOffset filler bytes come first; the stream's position starts right after them.
  explicit MemoryStream(std::size_t startOffset = 0, std::vector<std::uint8_t> contents = {});

  // At most this many bytes per read (0: no limit).
  void SetReadChunk(int32 bytes) { mReadChunk = bytes; }
  // Writes that would make the stream longer than this are cut short (0: no limit).
  void SetCapacity(std::size_t bytes) { mCapacity = bytes; }
  // Every call answers this result (kResultOk: normal behaviour).
  void SetFailure(tresult result) { mFailure = result; }

  // The bytes after the start offset.
  std::vector<std::uint8_t> Contents() const;
  // Back to the start offset, for reading what was written.
  void Rewind() { mPosition = mStart; }
  int64 Position() const { return static_cast<int64>(mPosition); }

  tresult read(void* buffer, int32 numBytes, int32* numBytesRead) override;
  tresult write(void* buffer, int32 numBytes, int32* numBytesWritten) override;
  tresult seek(int64 pos, int32 mode, int64* result) override;
  tresult tell(int64* pos) override;

 private:
  std::vector<std::uint8_t> mBytes;
  std::size_t mStart;
  std::size_t mPosition;
  int32 mReadChunk = 0;
  std::size_t mCapacity = 0;
  tresult mFailure = kResultOk;
};

}  // namespace vst3::testhost
