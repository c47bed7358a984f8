#pragma once
// The channel configurations a plug-in offers, parsed from its "in-out in-out ..." string.

#include <vector>

#include "framework/iplug/iplug_types.h"

namespace iplug {

struct IOConfig {
  int nIn = 0;
  int nOut = 0;
  bool operator==(const IOConfig&) const = default;
};

// Tokens are "a-b" with decimal channel counts 0..64, separated by blanks; any other token is
// skipped. A string without one valid token yields the stereo configuration 2-2.
std::vector<IOConfig> ParseChannelIO(const char* text);

class ChannelIO {
 public:
  explicit ChannelIO(const char* text) : mConfigs(ParseChannelIO(text)) {}

  int NIOConfigs() const { return static_cast<int>(mConfigs.size()); }
  const IOConfig& GetIOConfig(int idx) const { return mConfigs[static_cast<unsigned>(idx)]; }
  // True when nIn inputs and nOut outputs is one of the offered configurations.
  bool LegalIO(int nIn, int nOut) const;
  // The largest channel count of any configuration in that direction.
  int MaxNChannels(ERoute direction) const;

 private:
  std::vector<IOConfig> mConfigs;
};

}  // namespace iplug
