// The preset operations of Ulvaren: list, load, save (with the replace question) and delete, as
// the preset bar calls them and as the idle tick runs a save that had to wait. [host-call lock]
//
// Failures reach the user through the message-box service only while the editor is open; with
// the editor closed an operation goes on (or stops) the same way and shows nothing.
#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "framework/igraphics/igraphics.h"
#include "src/platform/files.h"
#include "src/plugin/host/editor_size.h"
#include "src/plugin/product.h"
#include "src/plugin/state/state_chunk.h"
#include "src/plugin/ulvaren.h"
#include "src/presets/preset_paths.h"
#include "src/presets/preset_store.h"

using namespace ulvaren::plugin;
namespace fs = std::filesystem;

namespace {

// The caption of each operation's boxes and the text its failures begin with.
struct PresetOperation {
  const char* caption;
  const char* failure;
};
constexpr PresetOperation kLoad{"Load preset", "Could not load the preset: "};
constexpr PresetOperation kSave{"Save preset", "Could not save the preset: "};
constexpr PresetOperation kDelete{"Delete preset", "Could not delete the preset: "};

// A preset's state chunk is small; one growth step holds it whole.
constexpr int kPresetChunkGrowthBytes = 4096;
// Restored scales closer than this to the window's are left alone (rounding of the stored size).
constexpr float kWindowScaleTolerance = 0.01f;
constexpr std::string_view kBlanks = " \t";

std::string TrimBlanks(const std::string& name) {
  const std::size_t first = name.find_first_not_of(kBlanks);
  if (first == std::string::npos) return {};
  return name.substr(first, name.find_last_not_of(kBlanks) - first + 1);
}

// A status that cannot be read counts as absent; the empty path never exists.
bool PathExists(const fs::path& path) {
  std::error_code error;
  return !path.empty() && fs::exists(path, error) && !error;
}

// The state begins with the chunk tag in little-endian byte order.
bool HoldsStateChunk(const std::vector<std::uint8_t>& state) {
  if (state.size() < 4) return false;
  const std::uint32_t tag = static_cast<std::uint32_t>(state[0]) | static_cast<std::uint32_t>(state[1]) << 8 |
                            static_cast<std::uint32_t>(state[2]) << 16 | static_cast<std::uint32_t>(state[3]) << 24;
  return tag == kStateChunkTag;
}

iplug::EMsgBoxResult ShowBox(Ulvaren& plug, const std::string& text, const char* caption, iplug::EMsgBoxType type) {
  iplug::igraphics::IGraphics* ui = plug.GetUI();
  if (ui == nullptr) return iplug::kNoResult;
  return ui->ShowMessageBox(text.c_str(), caption, type);
}

void ShowFailure(Ulvaren& plug, const PresetOperation& operation, const std::string& reason) {
  ShowBox(plug, operation.failure + reason, operation.caption, iplug::kMB_OK);
}

// One gesture per parameter, all open before the first value: the host takes the whole preset as
// one edit, and the plug-in's change handlers run as for an edit in the editor. The values are
// not stored again: a trip through the normalised form could move them by a rounding.
void InformHostOfEveryParameter(Ulvaren& plug) {
  for (int i = 0; i < kNumParams; ++i) plug.BeginInformHostOfParamChange(i);
  for (int i = 0; i < kNumParams; ++i) {
    plug.InformHostOfParamChange(i, plug.GetParam(i)->GetNormalized());
    plug.OnParamChange(i, iplug::kUI);
    plug.OnParamChangeUI(i, iplug::kUI);
  }
  for (int i = 0; i < kNumParams; ++i) plug.EndInformHostOfParamChange(i);
}

// Holds a flag set for one scope, also when the scope ends by an exception.
class FlagHold {
 public:
  explicit FlagHold(bool& flag) : mFlag(flag), mBefore(std::exchange(flag, true)) {}
  ~FlagHold() { mFlag = mBefore; }
  FlagHold(const FlagHold&) = delete;
  FlagHold& operator=(const FlagHold&) = delete;

 private:
  bool& mFlag;
  bool mBefore;
};

}  // namespace

std::vector<PresetEntry> Ulvaren::ListPresets() const {
  try {
    return kPresetStore.List(GetPresetsFolder());
  } catch (const std::exception&) {
    // A folder that cannot be walked, or a file name that is no text, lists as nothing.
    return {};
  }
}

std::vector<std::string> Ulvaren::ListPresetNames() const {
  std::vector<std::string> names;
  for (PresetEntry& entry : ListPresets()) names.push_back(std::move(entry.name));
  return names;
}

void Ulvaren::LoadPreset(const PresetEntry& entry) {
  try {
    DoLoadPreset(entry);
  } catch (const std::exception& e) {
    ShowFailure(*this, kLoad, e.what());
  }
}

void Ulvaren::SavePreset(const std::string& name, bool confirm) {
  try {
    DoSavePreset(name, confirm);
  } catch (const std::exception& e) {
    ShowFailure(*this, kSave, e.what());
  }
}

void Ulvaren::DeletePreset(const PresetEntry& entry) {
  try {
    DoDeletePreset(entry);
  } catch (const std::exception& e) {
    ShowFailure(*this, kDelete, e.what());
  }
}

void Ulvaren::LoadPresetByName(const std::string& name) {
  // Equal names list in path order, so a load and a delete by one name reach the same file.
  const std::vector<PresetEntry> entries = ListPresets();
  const auto found = std::find_if(entries.begin(), entries.end(), [&](const PresetEntry& e) { return e.name == name; });
  if (found != entries.end()) LoadPreset(*found);
}

void Ulvaren::DeletePresetByName(const std::string& name) {
  const std::vector<PresetEntry> entries = ListPresets();
  const auto found = std::find_if(entries.begin(), entries.end(), [&](const PresetEntry& e) { return e.name == name; });
  if (found != entries.end()) DeletePreset(*found);
}

void Ulvaren::SavePresetAs(const std::string& name) {
  try {
    // Saving under the current name never asks.
    if (name != GetCurrentPresetName() && PathExists(kPresetStore.ChoosePath(GetPresetsFolder(), name))) {
      // The question comes at the next idle tick, outside the bar's event handling; a later
      // save-as replaces a name still waiting.
      mPendingPresetName = name;
      return;
    }
  } catch (const std::exception& e) {
    // A name that no file name can be made from (not UTF-8) is refused here, not in the editor.
    ShowFailure(*this, kSave, e.what());
    return;
  }
  SavePreset(name, false);
}

void Ulvaren::DoLoadPreset(const PresetEntry& entry) {
  // The file is read again: one changed since the listing loads in its present form.
  PresetEntry fresh;
  std::string error;
  if (!kPresetStore.Read(entry.path, fresh, error)) {
    ShowFailure(*this, kLoad, error);
    return;
  }
  if (!HoldsStateChunk(fresh.state)) {
    ShowFailure(*this, kLoad, "it does not hold an Ulvaren state.");
    return;
  }

  iplug::IByteChunk chunk(kPresetChunkGrowthBytes);
  chunk.PutBytes(fresh.state.data(), static_cast<int>(fresh.state.size()));
  // A refused chunk changes nothing, so the host is told nothing: no edit, no undo step, no
  // automation written.
  if (UnserializeState(chunk, 0) < 0) {
    ShowFailure(*this, kLoad, "its state is damaged.");
    return;
  }
  {
    // A preset sets both Limiter Threshold and Ceiling; the link must move neither.
    const FlagHold linkBusy(mLinkBusy);
    InformHostOfEveryParameter(*this);
  }
  SendCurrentParamValuesFromDelegate();

  RestoreWindowScale(mRestoredEditorWidth);
  {
    std::lock_guard lock(mPresetMutex);
    mCurrentPresetName = fresh.name;  // the file's name, not the one inside the chunk
  }
  mPresetState.RequestSnapshot(false);
}

void Ulvaren::DoSavePreset(const std::string& name, bool confirm) {
  const std::string trimmed = TrimBlanks(name);
  if (trimmed.empty()) return;
  const fs::path folder = GetPresetsFolder();
  if (confirm && PathExists(kPresetStore.ChoosePath(folder, trimmed))) {
    const std::string question = "A preset named \"" + trimmed + "\" already exists. Replace it?";
    // Without an open editor there is no answer, and the save does not happen.
    if (ShowBox(*this, question, kSave.caption, iplug::kMB_YESNO) != iplug::kYES) return;
  }

  // The name and the cleared mark go first, so the chunk written carries them.
  std::string oldName;
  {
    std::lock_guard lock(mPresetMutex);
    oldName = std::exchange(mCurrentPresetName, trimmed);
  }
  const bool oldModified = mPresetState.IsModified();
  mPresetState.RequestSnapshot(false);

  std::string error;
  bool written = false;
  try {
    iplug::IByteChunk chunk(kPresetChunkGrowthBytes);
    if (SerializeState(chunk)) {
      const std::span<const std::uint8_t> bytes(chunk.GetData(), static_cast<std::size_t>(chunk.Size()));
      written = kPresetStore.Write(folder, trimmed, bytes, error);
    }
  } catch (...) {
    // Nothing was written: the preset is what it was before, and SavePreset shows the reason.
    PutBackPresetState(std::move(oldName), oldModified);
    throw;
  }
  if (written) return;
  PutBackPresetState(std::move(oldName), oldModified);
  ShowFailure(*this, kSave, error.empty() ? "the state could not be taken" : error);
}

void Ulvaren::DoDeletePreset(const PresetEntry& entry) {
  // The current name and mark stay, also when this was the current preset's file.
  std::string error;
  if (!halvorsk::platform::DeleteFileReporting(entry.path, error)) {
    ShowFailure(*this, kDelete, error);
  }
}

void Ulvaren::PutBackPresetState(std::string name, bool modified) {
  {
    std::lock_guard lock(mPresetMutex);
    mCurrentPresetName = std::move(name);
  }
  // The next tick takes a new snapshot and shows the preset modified exactly when it was.
  mPresetState.RequestSnapshot(modified);
}

void Ulvaren::RestoreWindowScale(std::int32_t restoredWidth) {
  if (restoredWidth <= 0) return;
  // No window is wider than the largest design-scaled one, so no stored width can overflow here.
  const float target = static_cast<float>(std::min(restoredWidth, kEditorMaxWidth)) / kEditorDesignWidth;
  if (std::fabs(target - GetWindowScale()) <= kWindowScaleTolerance) return;
  if (Editor() != nullptr) {
    SetWindowScale(target);
    return;
  }
  // Closed, the size is kept for the next opening, at the screen scale seen last.
  const EditorSize design = DesignSizeAtScale(target);
  int width = design.width;
  int height = design.height;
  ConstrainEditorResize(width, height);
  const EditorSize window = WindowSizeForRestoredSize(width, height, mScreenScale);
  int windowWidth = window.width;
  int windowHeight = window.height;
  ConstrainEditorResize(windowWidth, windowHeight);
  SetEditorSize(windowWidth, windowHeight);
}
