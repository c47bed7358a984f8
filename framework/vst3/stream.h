#pragma once
// Byte streams the host hands over for state. A stream need not start at position 0, and a read
// at its end reports success with 0 bytes read.

#include "framework/vst3/unknown.h"

namespace Steinberg {

// Host side, read and written inside the getState or setState call that hands it over
// ([host-call lock]), borrowed for the length of the call.
class IBStream : public FUnknown {
 public:
  enum IStreamSeekMode : int32 { kIBSeekSet = 0, kIBSeekCur = 1, kIBSeekEnd = 2 };

  // numBytesRead and numBytesWritten may be null.
  virtual tresult read(void* buffer, int32 numBytes, int32* numBytesRead) = 0;
  virtual tresult write(void* buffer, int32 numBytes, int32* numBytesWritten) = 0;
  virtual tresult seek(int64 pos, int32 mode, int64* result) = 0;
  virtual tresult tell(int64* pos) = 0;

  static constexpr Uid iid = MakeUid(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);
};

// Optional; some hosts' streams (Ardour's) do not offer it.
class ISizeableStream : public FUnknown {
 public:
  virtual tresult getStreamSize(int64* size) = 0;
  virtual tresult setStreamSize(int64 size) = 0;

  static constexpr Uid iid = MakeUid(0x04F9549E, 0xE02F4E6E, 0x87E86A87, 0x47F4E17F);
};

}  // namespace Steinberg
