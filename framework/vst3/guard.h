#pragma once
// No exception may cross into the host: every entry point runs its body through one of these.

#include <new>

#include "framework/vst3/unknown.h"

namespace vst3 {

template <class F>
Steinberg::tresult Guarded(F&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return Steinberg::kOutOfMemory;
  } catch (...) {
    return Steinberg::kInternalError;
  }
}

// For entry points that return a value rather than a result code.
template <class R, class F>
R GuardedOr(R fallback, F&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return fallback;
  }
}

}  // namespace vst3
