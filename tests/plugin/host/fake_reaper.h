#pragma once
// A host context that answers REAPER's host interface: one track with a name, a number and a
// colour, and the three functions the plug-in asks for by name. One fake at a time per program
// (REAPER's functions are plain function pointers and find it through a static pointer).

#include <cstring>
#include <string>

#include "framework/vst3/reaper_host.h"
#include "tests/host/host_object.h"

namespace ulvaren::plugin::test {

class FakeReaper final : public vst3::testhost::HostObject<IReaperHostApplication> {
 public:
  FakeReaper() { sCurrent = this; }
  ~FakeReaper() override { sCurrent = nullptr; }

  bool onTrack = true;
  std::string trackName;
  double trackNumber = 1;
  double customColor = 0;     // "I_CUSTOMCOLOR": 0x1000000 | native colour, or 0
  bool nameCallFails = false;
  bool suppliesFunctions = true;

  void* getReaperApi(const char* name) override {
    if (!suppliesFunctions) return nullptr;
    if (std::strcmp(name, "GetSetMediaTrackInfo_String") == 0) return reinterpret_cast<void*>(&GetSetString);
    if (std::strcmp(name, "GetMediaTrackInfo_Value") == 0) return reinterpret_cast<void*>(&GetValue);
    if (std::strcmp(name, "ColorFromNative") == 0) return reinterpret_cast<void*>(&FromNative);
    return nullptr;
  }
  void* getReaperParent(Steinberg::uint32 kind) override {
    return (onTrack && kind == kReaperParentTrack) ? static_cast<void*>(&mTrack) : nullptr;
  }
  void* reaperExtended(Steinberg::uint32, void*, void*, void*) override { return nullptr; }

 private:
  static bool GetSetString(void* track, const char* parm, char* buffer, bool set) {
    if (track != &sCurrent->mTrack || set || std::strcmp(parm, "P_NAME") != 0 || sCurrent->nameCallFails) return false;
    std::memcpy(buffer, sCurrent->trackName.c_str(), sCurrent->trackName.size() + 1);
    return true;
  }
  static double GetValue(void* track, const char* parm) {
    if (track != &sCurrent->mTrack) return 0.0;
    if (std::strcmp(parm, "IP_TRACKNUMBER") == 0) return sCurrent->trackNumber;
    if (std::strcmp(parm, "I_CUSTOMCOLOR") == 0) return sCurrent->customColor;
    return 0.0;
  }
  // On Linux REAPER's native colour is 0xBBGGRR.
  static void FromNative(int col, int* r, int* g, int* b) {
    *r = col & 0xFF;
    *g = (col >> 8) & 0xFF;
    *b = (col >> 16) & 0xFF;
  }

  static inline FakeReaper* sCurrent = nullptr;
  int mTrack = 0;
};

}  // namespace ulvaren::plugin::test
