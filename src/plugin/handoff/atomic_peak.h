#pragma once
// Lock-free float maxima: the audio thread raises them, another thread takes them by exchange.

#include <atomic>

namespace ulvaren::plugin {

// Raises peak to value when value is larger; a failed swap re-reads and tries again. A value that
// is not a number never wins.
inline void RaisePeak(std::atomic<float>& peak, float value) {
  float current = peak.load(std::memory_order_relaxed);
  while (value > current && !peak.compare_exchange_weak(current, value, std::memory_order_relaxed)) {
  }
}

}  // namespace ulvaren::plugin
