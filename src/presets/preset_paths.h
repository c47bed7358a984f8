#pragma once
// Where presets live and what their files are called. A preset's file name is derived from its
// name once, when it is first written; the name inside the file stays its identity. [host-call lock]

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// Longest safe file name before the extension (and before the "-" that a reserved name gets).
inline constexpr std::size_t kMaxSafePresetNameBytes = 80;

// folder joined with a file name made from `name`: the bytes / \ | " * : < > ? and every byte
// below 0x20 become "-", the result is cut to 80 bytes on a character boundary, spaces and dots are
// trimmed from both ends (nothing left: `fallback`), and a device name reserved on Windows (CON,
// PRN, AUX, NUL, COM1-9, LPT1-9 before the first dot) gets a "-" appended; then `extension`.
// Throws std::invalid_argument when the name is not valid UTF-8.
std::filesystem::path MakeSafePresetPath(const std::filesystem::path& folder, const std::string& name,
                                         std::string_view extension, std::string_view fallback);

// <localDataFolder>/Ulvaren/Presets, or an empty path when the local data folder is not absolute
// (no per-user folder known): presets are then neither listed nor written anywhere.
std::filesystem::path GetPresetsFolder(const std::filesystem::path& localDataFolder);

// The same below the framework's per-user local data folder (iplug::AppSupportPath). Creates nothing.
std::filesystem::path GetPresetsFolder();
