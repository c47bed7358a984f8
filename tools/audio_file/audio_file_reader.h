#pragma once
// Reads any file libsndfile reads, frame by frame, as 32-bit float (PCM scaled to -1..1, float
// files as stored, so values beyond full scale survive).

#include <cstdint>
#include <filesystem>
#include <string>

typedef struct sf_private_tag SNDFILE;

namespace ulvaren::tools {

struct AudioFileInfo {
  int channels = 0;
  int sampleRateHz = 0;
  // As the header states it; the reader stops at the real end of the data either way.
  std::int64_t frames = 0;
};

class AudioFileReader {
 public:
  // Throws ToolFailure (bad input) when the file cannot be opened or understood.
  explicit AudioFileReader(const std::filesystem::path& path);
  AudioFileReader(const AudioFileReader&) = delete;
  AudioFileReader& operator=(const AudioFileReader&) = delete;
  ~AudioFileReader();

  const AudioFileInfo& Info() const { return mInfo; }
  // Reads up to maxFrames interleaved frames into interleaved; returns the number read, 0 at the
  // end. Throws ToolFailure on a read error.
  std::int64_t Read(float* interleaved, std::int64_t maxFrames);

 private:
  std::filesystem::path mPath;
  SNDFILE* mFile = nullptr;
  AudioFileInfo mInfo;
};

}  // namespace ulvaren::tools
