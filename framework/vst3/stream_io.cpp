#include "framework/vst3/stream_io.h"

#include <algorithm>
#include <limits>

namespace vst3 {
namespace {

// Bytes asked of the stream per call: large enough for few calls, small enough for the stack.
constexpr Steinberg::int32 kChunkBytes = 64 * 1024;

}  // namespace

bool ReadToEnd(Steinberg::IBStream* stream, std::vector<std::uint8_t>& bytes, std::size_t maxBytes) {
  bytes.clear();
  if (stream == nullptr) return false;
  for (;;) {
    const std::size_t had = bytes.size();
    bytes.resize(had + kChunkBytes);
    Steinberg::int32 got = 0;
    const Steinberg::tresult result = stream->read(bytes.data() + had, kChunkBytes, &got);
    // Hosts differ at the end: some answer kResultOk with 0 bytes, others kResultFalse.
    if (result != Steinberg::kResultOk && result != Steinberg::kResultFalse) return false;
    if (got < 0 || got > kChunkBytes) return false;
    bytes.resize(had + static_cast<std::size_t>(got));
    if (bytes.size() > maxBytes) return false;
    if (got == 0 || result == Steinberg::kResultFalse) return true;
  }
}

bool WriteAll(Steinberg::IBStream* stream, const std::uint8_t* data, std::size_t size) {
  if (stream == nullptr) return false;
  std::size_t done = 0;
  while (done < size) {
    const auto ask = static_cast<Steinberg::int32>(
        std::min<std::size_t>(size - done, std::numeric_limits<Steinberg::int32>::max()));
    Steinberg::int32 written = 0;
    // The interface takes a non-const buffer; streams only read from it.
    const Steinberg::tresult result = stream->write(const_cast<std::uint8_t*>(data + done), ask, &written);
    if (result != Steinberg::kResultOk || written <= 0 || written > ask) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace vst3
