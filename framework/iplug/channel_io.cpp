/*
 * Splits the text at blanks and tabs and keeps each token that is exactly count, dash, count. When
 * no token survives, the list falls back to 2-2. ChannelIO keeps the list and answers its queries
 * by scanning it.
 */
#include "framework/iplug/channel_io.h"

#include <algorithm>
#include <cctype>

namespace iplug {
namespace {

// More channels than any bus arrangement the binding knows.
constexpr int kMaxChannelsPerBus = 64;

// Needs at least one digit and leaves p after the last one it read. Stopping once the count passes
// 64 also keeps the sum from overflowing.
bool ParseCount(const char*& p, const char* end, int& count) {
  if (p == end || !std::isdigit(static_cast<unsigned char>(*p))) return false;
  count = 0;
  while (p != end && std::isdigit(static_cast<unsigned char>(*p))) {
    count = count * 10 + (*p - '0');
    if (count > kMaxChannelsPerBus) return false;
    ++p;
  }
  return true;
}

}  // namespace

std::vector<IOConfig> ParseChannelIO(const char* text) {
  std::vector<IOConfig> configs;
  const char* p = text != nullptr ? text : "";
  while (*p != '\0') {
    while (*p == ' ' || *p == '\t') ++p;
    const char* tokenEnd = p;
    while (*tokenEnd != '\0' && *tokenEnd != ' ' && *tokenEnd != '\t') ++tokenEnd;
    // Only trailing blanks were left.
    if (tokenEnd == p) break;

    const char* q = p;
    IOConfig config;
    // Tokens such as "2-2x", "-2" and "2-" each fail one of these checks and are skipped.
    if (ParseCount(q, tokenEnd, config.nIn) && q != tokenEnd && *q == '-' &&
        ParseCount(++q, tokenEnd, config.nOut) && q == tokenEnd) {
      configs.push_back(config);
    }
    p = tokenEnd;
  }
  if (configs.empty()) configs.push_back({2, 2});
  return configs;
}

bool ChannelIO::LegalIO(int nIn, int nOut) const {
  return std::find(mConfigs.begin(), mConfigs.end(), IOConfig{nIn, nOut}) != mConfigs.end();
}

int ChannelIO::MaxNChannels(ERoute direction) const {
  int most = 0;
  // The list is never empty, so this is 0 only when every configuration has 0 channels that way.
  for (const IOConfig& c : mConfigs) most = std::max(most, direction == kInput ? c.nIn : c.nOut);
  return most;
}

}  // namespace iplug
