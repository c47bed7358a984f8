#pragma once
// The preset store: a folder of small text files, one preset each, with no index and no cache.
// Every file holds three lines ended by a line feed: the header, "name=" + the name (line breaks
// made spaces) and "state=" + the state chunk in base64. The store never looks inside the chunk.
// [host-call lock] only; every instance and process of the product shares the one folder.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "src/presets/preset_entry.h"

// The 1000 file names tried for one preset name: the plain one, then the suffixes -1 to -999.
inline constexpr int kPresetCandidatesPerName = 1000;

struct PresetStore {
  std::string_view extension;    // of every preset file, with its dot
  std::string_view header;       // the exact first line of every preset file
  std::string_view productName;  // in the reader's error text and the presets folder's path

  // Writes the preset to ChoosePath(folder, name), replacing that file whole, creating the folder.
  // On failure: false, error = "could not write " + the full path, every existing file untouched;
  // also when all candidate file names hold other presets. A file that would pass the reader's
  // 65536 bytes is refused before anything is written, with an error that names the cause.
  // Throws for a name that is not UTF-8.
  bool Write(const std::filesystem::path& folder, const std::string& name, std::span<const std::uint8_t> state,
             std::string& error) const;

  // Reads a regular file of at most 65536 bytes. Lines may end in CR LF, may come in any order after
  // the header and may carry other keys; the last "name=" and the last "state=" line count. On
  // failure: false, error = "not an Ulvaren preset: " or "the preset has no readable state: " +
  // the file name; `entry` is to be ignored then.
  bool Read(const std::filesystem::path& path, PresetEntry& entry, std::string& error) const;

  // The file that the preset of that name is stored in, or is to be: the first candidate that is
  // absent (a status error counts as absent) or holds a preset of exactly this stored name. Empty
  // when every candidate holds something else, or when the folder is not absolute; an empty path
  // never exists, so no question about replacing it is asked, and Write refuses it.
  std::filesystem::path ChoosePath(const std::filesystem::path& folder, const std::string& name) const;

  // The readable presets of the folder, sorted by name in byte order, equal names by path; files
  // that are no readable preset are left out. A missing folder lists as empty. May throw
  // std::filesystem::filesystem_error when the folder's listing fails part-way.
  std::vector<PresetEntry> List(const std::filesystem::path& folder) const;
};

inline constexpr PresetStore kPresetStore{".ulpreset", "Ulvaren preset 1", "Ulvaren"};
