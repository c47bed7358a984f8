/*
 * Checks that the path exists and is not a folder, opens it with libsndfile, and keeps its channel
 * count, rate and header frame count for Info. Read then hands out interleaved float frames. Each
 * failure becomes a bad-input ToolFailure naming the path.
 */
#include "tools/audio_file/audio_file_reader.h"

#include <sndfile.h>

#include "tools/tool_failure.h"

namespace ulvaren::tools {

AudioFileReader::AudioFileReader(const std::filesystem::path& path) : mPath(path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) FailInput("cannot read " + path.string() + ": no such file");
  if (std::filesystem::is_directory(path, ec)) FailInput("cannot read " + path.string() + ": it is a folder");
  SF_INFO info{};
  mFile = sf_open(path.c_str(), SFM_READ, &info);
  // With a null handle, sf_strerror reports why the last open failed.
  if (mFile == nullptr) FailInput("cannot read " + path.string() + ": " + sf_strerror(nullptr));
  mInfo = {info.channels, info.samplerate, info.frames};
  if (mInfo.sampleRateHz <= 0) FailInput("cannot read " + path.string() + ": no valid sample rate");
}

AudioFileReader::~AudioFileReader() {
  if (mFile != nullptr) sf_close(mFile);
}

std::int64_t AudioFileReader::Read(float* interleaved, std::int64_t maxFrames) {
  const sf_count_t got = sf_readf_float(mFile, interleaved, maxFrames);
  // A short read is an error only when libsndfile reports one; otherwise it is the end of the
  // data, and got may be 0.
  if (got < maxFrames && sf_error(mFile) != SF_ERR_NO_ERROR)
    FailInput("error while reading " + mPath.string() + ": " + sf_strerror(mFile));
  return got;
}

}  // namespace ulvaren::tools
