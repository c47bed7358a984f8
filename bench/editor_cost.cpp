// What an open editor costs, measured from outside as a host sees it: the built Ulvaren.vst3
// loaded through the test host, its VST 3 view embedded in a host window on the X server named by
// DISPLAY (run it under tests/x11/run_with_xvfb.sh, as the editor_cost target does), audio
// processed through the instance in real time on a thread of its own (48 kHz stereo, 256-frame
// blocks, pink noise with a loud 1 kHz tone, default settings), the host's UI loop on the main
// thread driving the view's frames at 60 a second.
//
// For each case it prints the UI thread's CPU share of one core (user and system apart, from
// getrusage over the measured seconds: the editor's frames, events and uploads; the audio thread
// is not counted), the X server's share (its process, found through the connection's peer), and
// the bytes the UI thread wrote (the X socket: XPutImage's pixels, or MIT-SHM's requests alone)
// and the times it went to sleep and woke again (its voluntary context switches: the loop's waits
// for a timer or an event, and each wait for the server's answer) per frame tick of 1/60 s. The cases: window scale 1 and 2 while playing, and scale 1 with the
// transport stopped (the host goes on processing silence, so the display's reading settles); each
// on the shared-memory path and on the socket path (ULVAREN_X11_SHM=0).
//   bench_editor_cost [SECONDS [CASE [BUNDLE]]]
//     SECONDS measured a case (5 by default); CASE the one to run, 1 to 6 in the order printed (0,
//     the default: all); BUNDLE another build's Ulvaren.vst3 (an A/B against it).

#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/igraphics/x11_shm_image.h"
#include "tests/host/component_handler.h"
#include "tests/host/host_context.h"
#include "tests/host/loaded_module.h"
#include "tests/host/plugin_instance.h"
#include "tests/host/process_block.h"
#include "tests/support/pink_noise.h"
#include "tests/support/test_environment.h"
// Last: Xlib's macros would clash with the headers above.
#include "tests/x11/x11_test_host.h"

namespace {

using namespace Steinberg;
using namespace vst3::testhost;

constexpr Uid kCid = MakeUid(0xF2AEE70D, 0x00DE4F4E, 0x486C766B, 0x486C556C);
constexpr double kRate = 48000.0;
constexpr int32 kBlock = 256;
constexpr int kDesignWidth = 880;
constexpr int kDesignHeight = 628;
constexpr double kFrameTicksPerSecond = 60.0;
// Before measuring: the window mapped, the first frames drawn, the analyser's curves settled.
constexpr int kWarmUpMs = 2000;

struct Case {
  const char* name;
  float scale;
  bool playing;
  bool sharedMemory;
};

struct Usage {
  double userSeconds = 0.0;
  double systemSeconds = 0.0;
  double serverSeconds = 0.0;
  long long bytesWritten = 0;
  long wakeUps = 0;
};

double Seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; }

// The CPU seconds of the X server's process (user and system), from /proc.
double ProcessSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return 0.0;
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  // After the name: state is field 3; utime and stime are fields 14 and 15.
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// The bytes this thread has written to any descriptor ("wchar" of its io accounting).
long long ThreadBytesWritten() {
  std::ifstream io("/proc/thread-self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value)
    if (key == "wchar:") return value;
  return 0;
}

Usage Now(pid_t server) {
  rusage self{};
  getrusage(RUSAGE_THREAD, &self);
  return {Seconds(self.ru_utime), Seconds(self.ru_stime), server > 0 ? ProcessSeconds(server) : 0.0,
          ThreadBytesWritten(), self.ru_nvcsw};
}

// The X server's process: the peer of the host window's connection (a local socket).
pid_t ServerPid(Display* display) {
  ucred peer{};
  socklen_t size = sizeof peer;
  if (getsockopt(ConnectionNumber(display), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return 0;
  return peer.pid;
}

// Audio through the instance at the pace of the sample clock, until stopped: the signal while
// playing, silence while not.
class AudioThread {
 public:
  AudioThread(Vst::IAudioProcessor* processor, bool playing) : mThread([this, processor, playing] {
    const std::vector<float> noise = ulvaren::testing::MakePinkNoise(std::size_t(kRate), 7, 0.1);
    Planar<float> block(2, std::vector<float>(kBlock)), output;
    const auto period = std::chrono::duration<double>(kBlock / kRate);
    auto next = std::chrono::steady_clock::now();
    std::size_t position = 0;
    while (!mStop.load(std::memory_order_relaxed)) {
      for (int32 i = 0; i < kBlock; ++i, ++position) {
        const double t = double(position) / kRate;
        const float x = playing ? float(0.3 * std::sin(2.0 * 3.141592653589793 * 1000.0 * t)) + noise[position % noise.size()]
                                : 0.0f;
        block[0][std::size_t(i)] = block[1][std::size_t(i)] = x;
      }
      Render<float>(processor, block, 2, output);
      next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
      std::this_thread::sleep_until(next);
    }
  }) {}
  ~AudioThread() {
    mStop.store(true, std::memory_order_relaxed);
    mThread.join();
  }

 private:
  std::atomic<bool> mStop{false};
  std::thread mThread;
};

void SetSharedMemory(bool on) {
  if (on)
    unsetenv(iplug::igraphics::kX11SharedMemoryVariable);
  else
    setenv(iplug::igraphics::kX11SharedMemoryVariable, "0", 1);
}

// One case: a new instance, its view open at the scale with audio running, measured, closed.
bool Measure(const LoadedModule& module, const Case& c, int seconds) {
  SetSharedMemory(c.sharedMemory);
  x11test::PollRunLoop loop;
  FakeHostContext context;
  context.OfferRunLoop(&loop);
  RecordingComponentHandler handler;
  std::string error;
  auto instance = PluginInstance::Create(module.Factory(), kCid, context.Unknown(), &handler, &error);
  if (!instance || instance->Start(DefaultSetup()) != kResultOk) {
    std::fprintf(stderr, "%s: the instance did not start %s\n", c.name, error.c_str());
    return false;
  }
  x11test::HostWindow host(int(kDesignWidth * c.scale), int(kDesignHeight * c.scale));
  x11test::HostFrame frame(host, &loop);
  auto view = vst3::Ref<IPlugView>::Adopt(instance->Controller()->createView("editor"));
  if (!view || view->setFrame(&frame) != kResultOk) {
    std::fprintf(stderr, "%s: no editor view\n", c.name);
    return false;
  }
  if (auto scaling = vst3::Ref<IPlugViewContentScaleSupport>::Query(view.get())) scaling->setContentScaleFactor(c.scale);
  if (view->attached(host.AsParent(), kPlatformTypeX11EmbedWindowID) != kResultOk) {
    std::fprintf(stderr, "%s: the view did not attach\n", c.name);
    return false;
  }
  const pid_t server = ServerPid(host.GetDisplay());
  Usage before, after;
  double wall = 0.0;
  {
    AudioThread audio(instance->Processor(), c.playing);
    loop.RunFor(kWarmUpMs);
    before = Now(server);
    const auto start = std::chrono::steady_clock::now();
    loop.RunFor(seconds * 1000);
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    after = Now(server);
  }
  view->removed();
  view->setFrame(nullptr);
  view.Reset();
  instance.reset();

  const auto share = [wall](double s) { return 100.0 * s / wall; };
  const double user = share(after.userSeconds - before.userSeconds);
  const double system = share(after.systemSeconds - before.systemSeconds);
  const double frameTicks = wall * kFrameTicksPerSecond;
  const double bytesPerFrame = double(after.bytesWritten - before.bytesWritten) / frameTicks;
  const double wakeUpsPerFrame = double(after.wakeUps - before.wakeUps) / frameTicks;
  std::printf("%-24s %-7s %8.2f %8.2f %8.2f %10.2f %14.0f %14.2f\n", c.name, c.sharedMemory ? "shm" : "socket",
              user + system, user, system, share(after.serverSeconds - before.serverSeconds), bytesPerFrame,
              wakeUpsPerFrame);
  std::fflush(stdout);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  if (std::getenv("DISPLAY") == nullptr) {
    std::fprintf(stderr, "no DISPLAY: run under tests/x11/run_with_xvfb.sh\n");
    return 2;
  }
  ulvaren::testing::PrepareTestEnvironment();
  std::string error;
  auto module = LoadedModule::Load(argc > 3 ? argv[3] : ULVAREN_BUNDLE, &error);
  if (!module) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const Case kCases[] = {
      {"scale 1, playing", 1.0f, true, true},  {"scale 2, playing", 2.0f, true, true},
      {"scale 1, stopped", 1.0f, false, true}, {"scale 1, playing", 1.0f, true, false},
      {"scale 2, playing", 2.0f, true, false}, {"scale 1, stopped", 1.0f, false, false},
  };
  std::printf(
      "%d s a case; CPU in %% of one core (UI thread: the editor), bytes the UI thread wrote and its wake-ups per "
      "1/60 s\n",
      seconds);
  std::printf("%-24s %-7s %8s %8s %8s %10s %14s %14s\n", "case", "upload", "editor", "user", "system", "X server",
              "bytes/frame", "wake-ups/frame");
  const int only = argc > 2 ? std::atoi(argv[2]) : 0;
  bool ok = true;
  for (int i = 0; i < int(std::size(kCases)); ++i)
    if (only == 0 || only == i + 1) ok = Measure(*module, kCases[i], seconds) && ok;
  module.reset();
  ulvaren::testing::RemoveTestEnvironment();
  return ok ? 0 : 1;
}
