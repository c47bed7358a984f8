/*
 * Runs one render from start to end. It checks the files, loads the bundle, brings up the effect,
 * applies the --set values and starts processing at the input's rate and channel count. It then
 * streams the input through the plug-in block by block into the output file and prints a summary.
 * The output is shifted by the latency reported after Start: that many leading frames are dropped
 * and as many silent frames are fed after the input ends. On a throw, destructors run in reverse
 * order of declaration, so the instance is torn down before the module unloads.
 */
#include "tools/render/render_job.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/vst3/gain_reduction.h"
#include "tools/audio_file/audio_file_reader.h"
#include "tools/audio_file/float_wav_writer.h"
#include "tools/render/block_processor.h"
#include "tools/render/default_bundle.h"
#include "tools/render/effect_instance.h"
#include "tools/render/host_objects.h"
#include "tools/render/plugin_module.h"
#include "tools/render/render_report.h"
#include "tools/tool_failure.h"

namespace ulvaren::tools {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr int kMaxChannels = 2;
// Files shorter than this finish before a progress line would be worth reading.
constexpr double kProgressMinSeconds = 5.0;
// A latency beyond this is a plug-in fault, not a lookahead: aligning it would mean feeding
// that much silence.
constexpr double kMaxLatencySeconds = 60.0;

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  // equivalent needs both paths to exist, so an output that does not exist yet never counts as the
  // input, and an error counts as different.
  return std::filesystem::exists(b, ec) && std::filesystem::equivalent(a, b, ec);
}

int32 ChooseSampleSize(IAudioProcessor* processor, const std::string& className) {
  // 32-bit samples are preferred; 64-bit is chosen only when 32-bit is refused.
  if (processor->canProcessSampleSize(kSample32) == kResultTrue) return kSample32;
  if (processor->canProcessSampleSize(kSample64) == kResultTrue) return kSample64;
  FailInput("the plug-in \"" + className + "\" processes neither 32- nor 64-bit samples");
}

// The largest reduction the plug-in reports right now, in positive decibels, or nothing.
std::optional<double> PollReduction(Presonus::IGainReductionInfo* info) {
  if (info == nullptr) return std::nullopt;
  const double db = info->getGainReductionValueInDb();
  // A non-finite reading is skipped so it cannot spoil the running maximum.
  if (!std::isfinite(db)) return std::nullopt;
  return std::fabs(db);
}

}  // namespace

void Render(const RenderOptions& options, const RenderEnvironment& environment) {
  if (SameFile(options.input, options.output)) FailUsage("the output would overwrite the input " + options.input.string());

  AudioFileReader reader(options.input);
  const AudioFileInfo info = reader.Info();
  if (info.channels < 1 || info.channels > kMaxChannels)
    FailInput(options.input.string() + " has " + std::to_string(info.channels) +
              " channels; ulvaren-render takes 1 or 2");

  const std::filesystem::path bundle = options.plugin ? *options.plugin : FindDefaultBundle(environment.buildBundle);
  PluginModule module(bundle);
  RenderHostContext context;
  RenderComponentHandler handler;
  EffectInstance instance(module.Factory(), context.Unknown(), &handler);

  const std::vector<ParameterAssignment> assignments =
      ResolveParameterSettings(instance.Controller(), options.settings);
  ApplyParameterAssignments(instance.Controller(), assignments);

  const ProcessSetup setup{kOffline, ChooseSampleSize(instance.Processor(), instance.ClassName()), options.blockFrames,
                           static_cast<SampleRate>(info.sampleRateHz)};
  instance.Start(setup, info.channels == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo);
  const uint32 latency = instance.Processor()->getLatencySamples();
  // The limit is in frames: at 48000 Hz, one minute is 2,880,000 samples.
  if (latency > kMaxLatencySeconds * info.sampleRateHz)
    FailInput("the plug-in reports a latency of " + std::to_string(latency) +
              " samples, more than ulvaren-render aligns (one minute)");
  // A restart for the latency may repeat the same value (a plug-in reports after every set-up):
  // only a different value misaligns the output.
  int latencyRestartsSeen = handler.LatencyChanges();
  bool latencyMoved = false;

  auto reduction = vst3::Ref<Presonus::IGainReductionInfo>::Query(instance.Controller());
  BlockProcessor processor(instance.Processor(), setup, info.channels);
  // The settings travel again with the first block, as a host sends its automation; a plug-in
  // whose processor keeps its own copy of the values takes them from there.
  BlockParameterChanges firstChanges(static_cast<int32>(std::max<std::size_t>(1, assignments.size())));
  for (const auto& a : assignments) firstChanges.Add(a.id, a.normalized);

  FloatWavWriter writer(options.output, info.channels, info.sampleRateHz);
  ProgressLine progress(environment.progress,
                        environment.progressEnabled && info.frames >= kProgressMinSeconds * info.sampleRateHz,
                        info.frames + latency);

  const auto blockFrames = static_cast<std::size_t>(options.blockFrames);
  std::vector<float> in(blockFrames * static_cast<std::size_t>(info.channels));
  std::vector<float> out(in.size());
  PeakMeter inputPeak;
  PeakMeter outputPeak;
  std::optional<double> largestReduction;
  std::int64_t inputFrames = 0;
  std::int64_t processedFrames = 0;
  // The first `latency` output frames precede the input's first frame; the same number of
  // silent frames after the input's end bring out its last one.
  std::int64_t framesToDrop = latency;
  std::int64_t tailFrames = latency;
  bool inputEnded = false;

  while (true) {
    if (environment.interrupted != nullptr && environment.interrupted->load())
      throw ToolFailure(kExitInterrupted, "interrupted; no output written");
    std::int64_t frames = 0;
    if (!inputEnded) {
      frames = reader.Read(in.data(), options.blockFrames);
      // A short read marks the end of the input. An input whose length is a multiple of the block
      // size ends with a read of 0 frames.
      inputEnded = frames < options.blockFrames;
      inputFrames += frames;
      inputPeak.Add(in.data(), frames * info.channels);
    }
    if (inputEnded) {
      // Silence fills the rest of the block, but never more than the remaining tail. Example: with
      // block 512, latency 100 and a last read of 450 frames, 62 silent frames join that block, 38
      // follow in the next block, and the block after that is empty.
      const std::int64_t silence = std::min<std::int64_t>(options.blockFrames - frames, tailFrames);
      std::fill(in.begin() + frames * info.channels, in.begin() + (frames + silence) * info.channels, 0.0f);
      frames += silence;
      tailFrames -= silence;
    }
    // The loop ends only when both the input and the tail are used up; with zero latency this is
    // the first empty block.
    if (frames == 0) break;

    // The settings go out only with the first block; later blocks carry no parameter changes.
    processor.Process(in.data(), out.data(), static_cast<int32>(frames), processedFrames == 0 ? &firstChanges : nullptr);
    processedFrames += frames;
    if (const auto r = PollReduction(reduction.get())) largestReduction = std::max(largestReduction.value_or(0.0), *r);
    if (const int restarts = handler.LatencyChanges(); restarts != latencyRestartsSeen) {
      latencyRestartsSeen = restarts;
      // Latency is asked for again only when the restart count has changed, and once it has moved
      // the flag stays set.
      latencyMoved = latencyMoved || instance.Processor()->getLatencySamples() != latency;
    }

    // Leading output frames are dropped: a latency of 100 with blocks of 512 drops 100 frames of
    // the first block and keeps 412.
    const std::int64_t dropped = std::min(framesToDrop, frames);
    framesToDrop -= dropped;
    const float* kept = out.data() + dropped * info.channels;
    writer.Write(kept, frames - dropped);
    outputPeak.Add(kept, (frames - dropped) * info.channels);
    progress.Update(processedFrames);
  }
  progress.Finish();

  const uint32 latencyAfter = instance.Processor()->getLatencySamples();
  instance.Stop();
  // Commit runs only after every block is written, so a throw from the loop, including an
  // interruption, skips it.
  writer.Commit();

  // Warns both when a restart during the render reported a different value and when the value at
  // the end differs from the one at the start.
  if (latencyMoved || latencyAfter != latency)
    std::fprintf(stderr, "ulvaren-render: warning: the plug-in changed its latency during the render; the output "
                         "is aligned by the %u samples it reported at the start\n", latency);

  RenderSummary summary;
  summary.className = instance.ClassName();
  summary.bundle = module.Bundle();
  summary.input = options.input;
  summary.output = options.output;
  summary.channels = info.channels;
  summary.sampleRateHz = info.sampleRateHz;
  // Reports input frames, not processed frames, since processed frames include the silent tail.
  summary.frames = inputFrames;
  summary.latencySamples = latency;
  summary.inputPeak = inputPeak.Peak();
  summary.outputPeak = outputPeak.Peak();
  summary.outputNonFinite = outputPeak.NonFinite();
  summary.largestReductionDb = largestReduction;
  PrintSummary(environment.summary, summary);
}

}  // namespace ulvaren::tools
