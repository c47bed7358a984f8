#pragma once
// Names, codes and sizes that identify the product to hosts and to its own files.

#include <cstdint>

#include "framework/iplug/config.h"

namespace ulvaren::plugin {

inline constexpr char kProductName[] = "Ulvaren";
// The name as the editor writes it: the header's title while the host names no track, and the
// logo's stand-in when the logo cannot be drawn.
inline constexpr char kProductTitle[] = "ULVAREN";
inline constexpr char kMakerName[] = "Halvorsk";
inline constexpr char kVersionText[] = "0.4.11";
// This product's key in the maker's update feed.
inline constexpr char kUpdateProductKey[] = "ulvaren";
// Major version in the upper 16 bits, minor and patch in one byte each.
inline constexpr int kVendorVersion = 0x0000040B;
inline constexpr int kUniqueId = iplug::FourCharCode("HlUl");
inline constexpr int kMakerId = iplug::FourCharCode("Hlvk");

// The editor's design size in design pixels, and the window limits at a screen scale of 1
// (0.75x to 2x of the design size).
inline constexpr int kEditorDesignWidth = 880;
inline constexpr int kEditorDesignHeight = 628;
inline constexpr int kEditorMinWidth = 660;
inline constexpr int kEditorMaxWidth = 1760;
inline constexpr int kEditorMinHeight = 471;
inline constexpr int kEditorMaxHeight = 1256;

// Accent colour index 5 follows the host's track colour ("DAW color").
inline constexpr std::int32_t kAccentColorCount = 6;
inline constexpr std::int32_t kAccentFollowsTrack = 5;

}  // namespace ulvaren::plugin
