#pragma once
// Whole-buffer reads and writes on a host stream, relative to wherever the stream stands: a
// stream need not start at 0, may deliver fewer bytes than asked and ends with a 0-byte read.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/vst3/stream.h"

namespace vst3 {

// Reads from the current position to the end. False on a read error, on a stream that answers
// with impossible counts, or when it holds more than maxBytes (bytes is then unspecified).
bool ReadToEnd(Steinberg::IBStream* stream, std::vector<std::uint8_t>& bytes, std::size_t maxBytes);

// Writes all of data; false when the stream refuses or stops taking bytes.
bool WriteAll(Steinberg::IBStream* stream, const std::uint8_t* data, std::size_t size);

}  // namespace vst3
