#include "src/plugin/host/host_track.h"

#include <cstdio>
#include <cstring>

#include "framework/iplug/wdl_string.h"
#include "src/plugin/product.h"

namespace ulvaren::plugin {
namespace {

// REAPER fills "stringNeedBig" buffers without being told their size; this is far beyond any
// track name, and the last byte is forced to 0 after the call whatever REAPER wrote before it.
constexpr std::size_t kTrackNameBufferBytes = 4096;
// The longest name put into a title, so that "#number: name" stays within the title's limit.
constexpr int kTitleNameLimit = 511;
// REAPER's flag for a custom track colour in "I_CUSTOMCOLOR".
constexpr int kReaperCustomColorFlag = 0x1000000;
constexpr std::int32_t kNoColor = -1;
// Beyond this a track number or colour value from the host is not trusted into an int.
constexpr double kLargestHostInteger = 2147483647.0;

int Truncated(double value) {
  if (!(value > -kLargestHostInteger && value < kLargestHostInteger)) return 0;  // NaN too
  return static_cast<int>(value);
}

std::string Title(int number, const char* name) {
  WDL_String clipped;
  clipped.Set(name, kTitleNameLimit);
  WDL_String title;
  if (clipped.GetLength() > 0) {
    title.SetFormatted(kTrackTitleLimit, "#%d: %s", number, clipped.Get());
  } else {
    title.SetFormatted(kTrackTitleLimit, "#%d", number);
  }
  return title.Get();
}

}  // namespace

void ReaperHost::Find(Steinberg::FUnknown* hostContext) {
  Release();
  mHost = vst3::Ref<IReaperHostApplication>::Query(hostContext);
  if (!mHost) return;
  getSetMediaTrackInfoString =
      reinterpret_cast<GetSetMediaTrackInfoStringFn>(mHost->getReaperApi("GetSetMediaTrackInfo_String"));
  getMediaTrackInfoValue = reinterpret_cast<GetMediaTrackInfoValueFn>(mHost->getReaperApi("GetMediaTrackInfo_Value"));
  colorFromNative = reinterpret_cast<ColorFromNativeFn>(mHost->getReaperApi("ColorFromNative"));
}

void ReaperHost::Release() {
  getSetMediaTrackInfoString = nullptr;
  getMediaTrackInfoValue = nullptr;
  colorFromNative = nullptr;
  mHost.Reset();
}

void* ReaperHost::Track() const { return mHost ? mHost->getReaperParent(kReaperParentTrack) : nullptr; }

std::string TrackTitle(const ReaperHost& reaper, const ChannelTrack& channel) {
  if (reaper.HasHost() && reaper.getSetMediaTrackInfoString != nullptr && reaper.getMediaTrackInfoValue != nullptr) {
    if (void* track = reaper.Track()) {
      char name[kTrackNameBufferBytes] = {};
      if (reaper.getSetMediaTrackInfoString(track, "P_NAME", name, false)) {
        name[kTrackNameBufferBytes - 1] = '\0';
        return Title(Truncated(reaper.getMediaTrackInfoValue(track, "IP_TRACKNUMBER")), name);
      }
    }
  }
  if (!channel.name.empty()) return Title(channel.index, channel.name.c_str());
  return {};
}

std::int32_t TrackColor(const ReaperHost& reaper, const ChannelTrack& channel) {
  if (reaper.HasHost() && reaper.getMediaTrackInfoValue != nullptr && reaper.colorFromNative != nullptr) {
    if (void* track = reaper.Track()) {
      const int c = Truncated(reaper.getMediaTrackInfoValue(track, "I_CUSTOMCOLOR"));
      if ((c & kReaperCustomColorFlag) != 0) {
        int r = 0, g = 0, b = 0;
        reaper.colorFromNative(c & 0xFFFFFF, &r, &g, &b);
        return ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
      }
    }
  }
  const std::uint32_t argb = channel.colorArgb;
  if (argb != 0 && (argb >> 24) != 0) return static_cast<std::int32_t>(argb & 0xFFFFFF);
  return kNoColor;
}

std::string StatusText(int latencySamples) {
  char text[96];
  std::snprintf(text, sizeof text, "%s %s \xC2\xB7 %d samples latency", kProductName, kVersionText, latencySamples);
  return text;
}

}  // namespace ulvaren::plugin
