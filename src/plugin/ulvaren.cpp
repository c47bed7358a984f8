/*
 * Builds and wires the effect instance: MakeConfig gives the framework its fixed description, and
 * the constructor sets up the parameters, starts the update worker and installs the editor's
 * graphics and layout functions. The VST 3 entry points add the gain-reduction interface to the
 * framework's lookup. initialize finds the REAPER host API under the host-call lock, and
 * OnTerminate releases it under the same lock. Small const accessors give the editor readings from
 * the chain and the parameters. MakePlug creates instances one at a time.
 */
#include "src/plugin/ulvaren.h"

#include <algorithm>
#include <new>
#include <utility>

#include "framework/igraphics/igraphics.h"
#include "framework/igraphics/make_graphics.h"
#include "framework/iplug/app_support_path.h"
#include "framework/vst3/guard.h"
#include "src/plugin/audio/settings_builders.h"
#include "src/plugin/host/editor_size.h"
#include "src/plugin/layout/editor_logo.h"
#include "src/plugin/params/parameter_table.h"
#include "src/plugin/params/width_decision.h"
#include "src/plugin/product.h"
#include "src/updates/update_constants.h"

using namespace ulvaren::plugin;

namespace {

iplug::Config MakeConfig() {
  // The I/O string allows mono to mono, mono to stereo and stereo to stereo; plugDoesChunks makes
  // the host save and restore state through SerializeState and UnserializeState.
  return iplug::Config{.nParams = kNumParams,
                       .nPresets = 1,
                       .channelIOStr = "1-1 1-2 2-2",
                       .pluginName = kProductName,
                       .productName = kProductName,
                       .mfrName = kMakerName,
                       .vendorVersion = kVendorVersion,
                       .uniqueID = kUniqueId,
                       .mfrID = kMakerId,
                       .latency = 0,
                       .plugDoesMidiIn = false,
                       .plugDoesMidiOut = false,
                       .plugDoesMPE = false,
                       .plugDoesChunks = true,
                       .plugType = iplug::kEffect,
                       .plugHasUI = true,
                       .plugWidth = kEditorDesignWidth,
                       .plugHeight = kEditorDesignHeight,
                       .plugHostResize = true,
                       .plugMinWidth = kEditorMinWidth,
                       .plugMaxWidth = kEditorMaxWidth,
                       .plugMinHeight = kEditorMinHeight,
                       .plugMaxHeight = kEditorMaxHeight,
                       .bundleID = "",
                       .appGroupID = ""};
}

}  // namespace

Ulvaren::Ulvaren(const iplug::InstanceInfo& info, halvorsk::platform::MonotonicClock clock)
    : IPlugVST3(info, MakeConfig()), mChain(std::move(clock)) {
  // The chain has made and prepared the three sections for 48 kHz; the parameters follow in
  // index order.
  InitParameters(*this, kBypass, kNode6Depth);
  // Each call covers one group of parameters, from its first index to its last: the main group,
  // then the width group, then the limiter group.
  InitParameters(*this, kWidthActive, kWidthMode);
  InitParameters(*this, kLimiterActive, kLimiterLink);
  // Starting in follow-the-track mode makes the first idle tick read the host's track colour and
  // raise the accent change.
  mAccentColorIndex.store(kAccentFollowsTrack, std::memory_order_relaxed);

  // The update check reads its cache at once unless "updates-off" is present; the worker's thread
  // starts here and first runs the check after the fixed and the random start delay.
  WDL_String localData;
  // AppSupportPath fills localData, and the maker's data folder for the check is derived from that
  // path.
  iplug::AppSupportPath(localData);
  halvorsk::updates::UpdateCheck::Options options;
  options.productKey = kUpdateProductKey;
  options.version = kVersionText;
  options.dataFolder = halvorsk::updates::GetMakerDataFolder(localData.Get());
  options.feedUrl = halvorsk::updates::kDefaultFeedUrl;
  // The check is shared because the worker keeps its own reference to it and may outlive this
  // pointer.
  mUpdateCheck = std::make_shared<halvorsk::updates::UpdateCheck>(std::move(options));
  mUpdateWorker = halvorsk::updates::StartUpdateWorker(mUpdateCheck);

  ulvaren::plugin::RegisterLogo();
  // Both lambdas capture this, so they are valid only as long as this instance exists.
  mMakeGraphicsFunc = [this] { return MakeGraphics(); };
  mLayoutFunc = [this](iplug::igraphics::IGraphics* graphics) { LayoutFunc(graphics); };
}

Ulvaren::~Ulvaren() = default;

iplug::IEditorView* Ulvaren::MakeGraphics() {
  constexpr int kFramesPerSecond = 60;
  // The editor is always built at the design size; the scale from the current editor size and the
  // last-seen screen scale fits it to the window.
  const float scale = GraphicsScaleFor(GetEditorWidth(), GetEditorHeight(), mScreenScale);
  return iplug::igraphics::MakeGraphics(*this, kEditorDesignWidth, kEditorDesignHeight, kFramesPerSecond, scale);
}

Steinberg::tresult Ulvaren::queryInterface(const Steinberg::TUID iid, void** obj) {
  // A null out-pointer is rejected before either interface lookup runs.
  if (obj == nullptr) return Steinberg::kInvalidArgument;
  // The gain-reduction interface is answered here, because the framework's own lookup does not
  // know it.
  if (Answer<Presonus::IGainReductionInfo>(this, iid, obj)) return Steinberg::kResultOk;
  return IPlugVST3::queryInterface(iid, obj);
}

Steinberg::tresult Ulvaren::initialize(Steinberg::FUnknown* context) {
  return vst3::Guarded([&] {
    {
      // The inner block releases the lock before the framework's initialisation runs.
      std::lock_guard lock(HostCallLock());
      mReaperHost.Find(context);
    }
    return IPlugVST3::initialize(context);
  });
}

void Ulvaren::OnTerminate() {
  std::lock_guard lock(HostCallLock());
  // The framework's termination runs first, and the host API is released only after it, still
  // under the lock.
  IPlugVST3::OnTerminate();
  mReaperHost.Release();
}

double Ulvaren::getGainReductionValueInDb() {
  // Either bypass reports 0. Otherwise the chain's positive reduction is negated, so 3.5 dB taken
  // is reported as -3.5.
  if (GetBypassed() || IsOn(GetParam(kBypass)->Value())) return 0.0;
  return -static_cast<double>(mChain.Meters().TakeHostReduction());
}

float Ulvaren::GetMaxAttenuation() const { return mChain.Analyzer().GetMaxAttenuationDb(); }

std::pair<std::string, std::string> Ulvaren::GetWidthDecision() const {
  // Two integers the audio thread writes after each block, read without a lock: a stale pair
  // shows for one frame at most.
  return DescribeWidthDecision(mChain.GetLastOutputChannels(), GetParam(kWidthMode)->Int(),
                               mChain.GetWidthDecidedMode());
}

bool Ulvaren::IsTruePeakOn() const { return IsOn(GetParam(kLimiterTruePeak)->Value()); }

const char* Ulvaren::TitleText() const { return mTrackTitle.GetLength() > 0 ? mTrackTitle.Get() : kProductTitle; }

std::string Ulvaren::GetCurrentPresetName() const {
  std::lock_guard lock(mPresetMutex);
  return mCurrentPresetName;
}

ParameterSnapshot Ulvaren::GetParamValues() const {
  const ParameterValues values = ReadParameterValues(*this);
  return ParameterSnapshot(values.begin(), values.end());
}

bool Ulvaren::ConstrainEditorResize(int& width, int& height) const {
  const iplug::igraphics::IGraphics* ui = Editor();
  // With the editor closed, the constraint uses the screen scale seen last.
  return ConstrainEditorSize(width, height, ui != nullptr ? ui->GetPlatformWindowScale() : mScreenScale);
}

iplug::igraphics::IGraphics* Ulvaren::Editor() const {
  // The framework's accessor is not const; asking it changes nothing.
  return const_cast<Ulvaren*>(this)->GetUI();
}

Steinberg::FUnknown* MakePlug(void* /*context*/) {
  // Construction is serialised across the process; nothing else takes this lock.
  static std::mutex creationLock;
  std::lock_guard lock(creationLock);
  // Any exception from construction, including a failed allocation, ends here.
  try {
    // The cast chooses the IAudioProcessor path, because the class reaches FUnknown through more
    // than one base.
    return static_cast<Steinberg::Vst::IAudioProcessor*>(new Ulvaren(iplug::InstanceInfo{}));
  } catch (...) {
    // The storage went with the failed construction; the host is told the instance was not made.
    return nullptr;
  }
}
