#pragma once
// Writes a 32-bit float WAV so that the named file appears whole or not at all: the frames go to
// a temporary file in the same folder, which Commit renames over the target. A writer destroyed
// without Commit removes its temporary file.

#include <cstdint>
#include <filesystem>

typedef struct sf_private_tag SNDFILE;

namespace ulvaren::tools {

class FloatWavWriter {
 public:
  // Throws ToolFailure (bad input) when the temporary file cannot be created.
  FloatWavWriter(const std::filesystem::path& target, int channels, int sampleRateHz);
  FloatWavWriter(const FloatWavWriter&) = delete;
  FloatWavWriter& operator=(const FloatWavWriter&) = delete;
  ~FloatWavWriter();

  // Throws ToolFailure when the frames cannot be written whole (a full disk, for instance).
  void Write(const float* interleaved, std::int64_t frames);
  // Finishes the file, flushes it to the disk and renames it over the target.
  void Commit();

  const std::filesystem::path& TemporaryPath() const { return mTemporary; }

 private:
  void Discard();

  std::filesystem::path mTarget;
  std::filesystem::path mTemporary;
  int mChannels;
  std::int64_t mBytes = 0;
  int mFd = -1;
  SNDFILE* mFile = nullptr;
};

}  // namespace ulvaren::tools
