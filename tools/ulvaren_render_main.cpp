// ulvaren-render: an offline host that runs an audio file through a VST 3 effect bundle.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tools/render/command_line.h"
#include "tools/render/render_job.h"
#include "tools/tool_failure.h"

namespace {

// Set by the signal handler, read by the render loop between blocks.
std::atomic<bool> gInterrupted{false};
// The handler may only do a lock-free atomic store, so the build stops where that does not hold.
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

void OnSignal(int) { gInterrupted.store(true); }

void CatchInterrupts() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // From here SIGINT and SIGTERM no longer end the process; they only set the flag, and the render
  // decides where to stop.
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace ulvaren::tools;
  RenderOptions options;
  try {
    options = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const ToolFailure& failure) {
    const std::string usage = UsageText();
    // Only the first line of the usage text follows the error; the +1 keeps its newline.
    std::fprintf(stderr, "ulvaren-render: %s\n%s(ulvaren-render --help tells more)\n", failure.what(),
                 usage.substr(0, usage.find('\n') + 1).c_str());
    return failure.ExitCode();
  }
  if (options.help) {
    std::fputs(UsageText().c_str(), stdout);
    return kExitOk;
  }

  // Handlers go in only once a render will really run.
  CatchInterrupts();
  return ReportingFailures("ulvaren-render", [&] {
    RenderEnvironment environment;
    environment.buildBundle = ULVAREN_BUILD_BUNDLE;
    // Progress is drawn only when stderr is a terminal, so redirected logs get no carriage-return
    // redraws.
    environment.progressEnabled = isatty(STDERR_FILENO) == 1;
    environment.interrupted = &gInterrupted;
    Render(options, environment);
    return kExitOk;
  });
}
