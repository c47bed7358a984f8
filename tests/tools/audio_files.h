#pragma once
// Audio files for the tool tests, through libsndfile: what a test writes as input and reads back
// as output.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace ulvaren::testing {

struct AudioData {
  int channels = 0;
  int sampleRateHz = 0;
  // Interleaved; as libsndfile reads them (PCM scaled to -1..1).
  std::vector<float> samples;
  // libsndfile's format word of the file read (0 for data not read from a file).
  int format = 0;

  std::int64_t Frames() const { return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0; }
};

// Float WAV unless format says otherwise (an SF_FORMAT_* combination).
void WriteAudio(const std::filesystem::path& path, const AudioData& audio, int format = 0);
AudioData ReadAudio(const std::filesystem::path& path);

// Uniform noise in [-amplitude, amplitude] from a fixed seed.
AudioData MakeNoise(int channels, int sampleRateHz, std::int64_t frames, double amplitude, unsigned seed);

}  // namespace ulvaren::testing
