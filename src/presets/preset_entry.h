#pragma once
// One preset as the program holds it: its name, its state chunk (opaque bytes) and its file.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct PresetEntry {
  std::string name;                // UTF-8 as stored in the file ("name=" line, else the file's stem)
  std::vector<std::uint8_t> state; // the state chunk; never empty in an entry that was read
  std::filesystem::path path;      // full path of the file the entry was read from

  PresetEntry() = default;
  PresetEntry(const PresetEntry&) = default;
  PresetEntry& operator=(const PresetEntry&) = default;
  // A move leaves the source empty in all three fields, not just in an unspecified state.
  PresetEntry(PresetEntry&& other) noexcept;
  PresetEntry& operator=(PresetEntry&& other) noexcept;
};
