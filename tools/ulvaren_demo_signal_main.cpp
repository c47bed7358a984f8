// ulvaren-demo-signal OUT.wav: writes the demo material as a 32-bit float stereo WAV at 48 kHz.
#include <cstdio>
#include <vector>

#include "tools/audio_file/float_wav_writer.h"
#include "tools/demo/demo_signal.h"
#include "tools/tool_failure.h"

int main(int argc, char** argv) {
  using namespace ulvaren::tools;
  if (argc != 2 || argv[1][0] == '-') {
    std::fputs("usage: ulvaren-demo-signal OUT.wav\n", stderr);
    return kExitUsage;
  }
  return ReportingFailures("ulvaren-demo-signal", [&] {
    const std::vector<float> frames = MakeDemoSignal();
    FloatWavWriter writer(argv[1], 2, kDemoSampleRateHz);
    writer.Write(frames.data(), static_cast<std::int64_t>(frames.size() / 2));
    writer.Commit();
    return kExitOk;
  });
}
