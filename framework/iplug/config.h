#pragma once
// The configuration record a plug-in hands to the framework's constructor, and the instance
// information the binding passes along with it.

#include <cstdint>

#include "framework/iplug/iplug_types.h"

namespace iplug {

// Filled with designated initialisers by the plug-in; the texts must live as long as the call
// (the framework copies them).
struct Config {
  int nParams = 0;
  int nPresets = 0;
  const char* channelIOStr = "2-2";  // space-separated "in-out" pairs, e.g. "1-1 1-2 2-2"
  const char* pluginName = "";
  const char* productName = "";
  const char* mfrName = "";
  int vendorVersion = 0;  // major in the upper 16 bits, then minor and patch in one byte each
  int uniqueID = 0;       // four-character code of the plug-in
  int mfrID = 0;          // four-character code of the maker
  int latency = 0;        // samples, until the plug-in sets another
  bool plugDoesMidiIn = false;
  bool plugDoesMidiOut = false;
  bool plugDoesMPE = false;
  bool plugDoesChunks = false;  // the plug-in writes its own state (SerializeState)
  EIPlugPluginType plugType = kEffect;
  bool plugHasUI = false;
  int plugWidth = 0;  // editor size in window pixels
  int plugHeight = 0;
  bool plugHostResize = false;  // the host may resize the editor
  int plugMinWidth = 0;
  int plugMaxWidth = 0;
  int plugMinHeight = 0;
  int plugMaxHeight = 0;
  const char* bundleID = "";
  const char* appGroupID = "";
};

// What the binding knows about the instance being made; nothing is needed on the hosts we serve.
struct InstanceInfo {};

// The 32-bit code of four characters, first character in the top byte ("HlUl" = 0x486C556C).
constexpr int FourCharCode(const char (&code)[5]) {
  return static_cast<int>((static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
                          (static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
                          (static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
                          static_cast<std::uint32_t>(static_cast<unsigned char>(code[3])));
}

}  // namespace iplug
