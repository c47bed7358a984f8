/*
 * Writes and reads audio files through libsndfile and makes seeded noise for the tool tests.
 * WriteAudio and ReadAudio throw std::runtime_error, naming the path, when a file will not open or
 * when fewer frames than expected move, so a test fails with a readable reason. ReadAudio keeps
 * the file's format word so tests can check what was written, and MakeNoise gives the same samples
 * for the same seed and shape.
 */
#include "tests/tools/audio_files.h"

#include <sndfile.h>

#include <random>
#include <stdexcept>
#include <string>

namespace ulvaren::testing {

void WriteAudio(const std::filesystem::path& path, const AudioData& audio, int format) {
  SF_INFO info{};
  info.channels = audio.channels;
  info.samplerate = audio.sampleRateHz;
  // A format of 0 selects 32-bit float WAV.
  info.format = format != 0 ? format : SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  // With a null handle, sf_strerror reports why the open failed.
  if (file == nullptr) throw std::runtime_error("cannot write " + path.string() + ": " + sf_strerror(nullptr));
  // Keep values at full scale as they are in PCM files instead of wrapping them.
  sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  const sf_count_t written = sf_writef_float(file, audio.samples.data(), audio.Frames());
  // The file is closed before the count is checked, so a short write still releases the handle.
  sf_close(file);
  if (written != audio.Frames()) throw std::runtime_error("short write to " + path.string());
}

AudioData ReadAudio(const std::filesystem::path& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) throw std::runtime_error("cannot read " + path.string() + ": " + sf_strerror(nullptr));
  AudioData audio;
  audio.channels = info.channels;
  audio.sampleRateHz = info.samplerate;
  audio.format = info.format;
  // One float per channel per frame; for example, 1000 stereo frames need 2000 floats.
  audio.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
  const sf_count_t got = sf_readf_float(file, audio.samples.data(), info.frames);
  sf_close(file);
  if (got != info.frames) throw std::runtime_error("short read from " + path.string());
  return audio;
}

AudioData MakeNoise(int channels, int sampleRateHz, std::int64_t frames, double amplitude, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> uniform(-amplitude, amplitude);
  // The format of 0 marks data that was not read from a file.
  AudioData audio{channels, sampleRateHz, std::vector<float>(static_cast<std::size_t>(frames * channels)), 0};
  // Samples are drawn in interleaved order from a generator seeded once, which makes the result
  // reproducible.
  for (float& x : audio.samples) x = static_cast<float>(uniform(random));
  return audio;
}

}  // namespace ulvaren::testing
