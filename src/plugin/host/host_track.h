#pragma once
// The track the instance sits on, as the host tells it: REAPER's host API when the host is
// REAPER, else the VST 3 channel context that the framework keeps. Gives the editor's header
// title and the track colour. [host-call lock]: REAPER is asked from initialize, terminate and
// the idle tick only.

#include <cstdint>
#include <string>

#include "framework/vst3/reaper_host.h"
#include "framework/vst3/ref.h"

namespace ulvaren::plugin {

// REAPER's functions as it exports them by name.
using GetSetMediaTrackInfoStringFn = bool (*)(void* track, const char* parmname, char* stringNeedBig,
                                              bool setNewValue);
using GetMediaTrackInfoValueFn = double (*)(void* track, const char* parmname);
using ColorFromNativeFn = void (*)(int col, int* r, int* g, int* b);

class ReaperHost {
 public:
  // initialize: asks the host context for REAPER's interface; when it answers, keeps it and
  // fetches the three functions by name (a function REAPER does not supply stays null).
  void Find(Steinberg::FUnknown* hostContext);
  // terminate: gives the host's interface back; nothing of REAPER is used afterwards.
  void Release();

  bool HasHost() const { return static_cast<bool>(mHost); }
  // REAPER's current track, or null (no REAPER, or not on a track).
  void* Track() const;

  GetSetMediaTrackInfoStringFn getSetMediaTrackInfoString = nullptr;
  GetMediaTrackInfoValueFn getMediaTrackInfoValue = nullptr;
  ColorFromNativeFn colorFromNative = nullptr;

 private:
  vst3::Ref<IReaperHostApplication> mHost;
};

// What the VST 3 channel context reported; an empty name means none.
struct ChannelTrack {
  std::string name;
  std::int32_t index = 0;
  std::uint32_t colorArgb = 0;
};

// The header title: "#3: Bass" or "#3" from REAPER's track, else "#index: name" from the channel
// context when it has a name, else empty. At most kTrackTitleLimit bytes.
inline constexpr int kTrackTitleLimit = 560;
std::string TrackTitle(const ReaperHost& reaper, const ChannelTrack& channel);

// 0xRRGGBB: REAPER's custom track colour, else the channel context's colour when it has one
// (non-zero, with a non-zero alpha), else -1.
std::int32_t TrackColor(const ReaperHost& reaper, const ChannelTrack& channel);

// "Ulvaren 0.4.11 · 72 samples latency" (a middle dot between two spaces).
std::string StatusText(int latencySamples);

}  // namespace ulvaren::plugin
