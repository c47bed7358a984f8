#include "tools/audio_file/float_wav_writer.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/tool_failure.h"

namespace ulvaren::tools {

namespace {

// Files a user makes are readable by others unless the umask says otherwise; mkstemp alone
// would leave the result private to its owner.
constexpr mode_t kNewFileMode = 0666;
// A WAV file counts its sizes in 32 bits; this leaves room for the header chunks.
constexpr std::int64_t kMaxDataBytes = 0xFFFFFFFFll - 4096;

std::string Why() { return std::strerror(errno); }

}  // namespace

FloatWavWriter::FloatWavWriter(const std::filesystem::path& target, int channels, int sampleRateHz)
    : mTarget(target), mChannels(channels) {
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  // Hidden, named after the target, and unique; appended piecewise, as g++ 12 at -O3 sees an
  // overlap that is not there in "." + name + suffix.
  std::string leaf = ".";
  leaf += target.filename().string();
  leaf += ".partial-XXXXXX";
  std::string pattern = (folder / leaf).string();
  mFd = mkstemp(pattern.data());
  if (mFd < 0) FailInput("cannot write in " + folder.string() + ": " + Why());
  mTemporary = pattern;

  const mode_t mask = umask(0);
  umask(mask);
  fchmod(mFd, kNewFileMode & ~mask);

  SF_INFO info{};
  info.channels = channels;
  info.samplerate = sampleRateHz;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  mFile = sf_open_fd(mFd, SFM_WRITE, &info, SF_FALSE);
  if (mFile == nullptr) {
    const std::string why = sf_strerror(nullptr);
    Discard();
    FailInput("cannot write " + target.string() + ": " + why);
  }
}

FloatWavWriter::~FloatWavWriter() { Discard(); }

void FloatWavWriter::Write(const float* interleaved, std::int64_t frames) {
  if (frames <= 0) return;
  mBytes += frames * mChannels * static_cast<std::int64_t>(sizeof(float));
  if (mBytes > kMaxDataBytes) FailInput("cannot write " + mTarget.string() + ": more audio than a WAV file holds (4 GiB)");
  if (sf_writef_float(mFile, interleaved, frames) != frames)
    FailInput("cannot write " + mTarget.string() + ": " + sf_strerror(mFile));
}

void FloatWavWriter::Commit() {
  const int closed = sf_close(mFile);
  mFile = nullptr;
  if (closed != 0) FailInput("cannot write " + mTarget.string() + ": " + sf_error_number(closed));
  if (fsync(mFd) != 0) FailInput("cannot write " + mTarget.string() + ": " + Why());
  close(mFd);
  mFd = -1;
  if (std::rename(mTemporary.c_str(), mTarget.c_str()) != 0)
    FailInput("cannot write " + mTarget.string() + ": " + Why());
  mTemporary.clear();
}

void FloatWavWriter::Discard() {
  if (mFile != nullptr) sf_close(mFile);
  mFile = nullptr;
  if (mFd >= 0) close(mFd);
  mFd = -1;
  if (!mTemporary.empty()) unlink(mTemporary.c_str());
  mTemporary.clear();
}

}  // namespace ulvaren::tools
