#pragma once
// Flush-to-zero and denormals-are-zero for one audio block: set on construction, the caller's
// MXCSR put back on destruction, also when an exception leaves the block. [audio]

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace ulvaren::plugin {

class ScopedFlushDenormals {
 public:
#if defined(__SSE__)
  // FTZ (bit 15) and DAZ (bit 6) of MXCSR.
  static constexpr unsigned kFlushBits = 0x8040;

  ScopedFlushDenormals() : mSaved(_mm_getcsr()) { _mm_setcsr(mSaved | kFlushBits); }
  ~ScopedFlushDenormals() { _mm_setcsr(mSaved); }
#else
  ScopedFlushDenormals() = default;
#endif
  ScopedFlushDenormals(const ScopedFlushDenormals&) = delete;
  ScopedFlushDenormals& operator=(const ScopedFlushDenormals&) = delete;

#if defined(__SSE__)
 private:
  unsigned mSaved;
#endif
};

}  // namespace ulvaren::plugin
