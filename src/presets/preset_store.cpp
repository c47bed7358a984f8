/*
 * Reads and writes preset text files and picks the file that a named preset belongs in. Write
 * builds and size-checks the whole content first, then asks FindPresetFile for a file name and
 * writes atomically. FindPresetFile calls Read on each occupied candidate to learn whose preset it
 * holds, and List also goes through Read, so listing and choosing judge a file by the same rules.
 * Nothing is cached between calls.
 */
#include "src/presets/preset_store.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "src/platform/base64.h"
#include "src/platform/files.h"
#include "src/presets/preset_paths.h"

namespace fs = std::filesystem;
namespace {

constexpr std::string_view kNameKey = "name";
constexpr std::string_view kStateKey = "state";
constexpr std::string_view kFallbackFileName = "Preset";

// u8string yields UTF-8 on every platform; its char8_t bytes are copied into a plain string for
// messages and comparisons.
std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// The name as the "name=" line holds it: a line break inside would end the line.
std::string StoredName(const std::string& name) {
  std::string stored = name;
  std::replace(stored.begin(), stored.end(), '\n', ' ');
  std::replace(stored.begin(), stored.end(), '\r', ' ');
  return stored;
}

// Lines split at line feeds, one carriage return dropped from the end of each.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    // A last line without a line feed is kept, and a final line feed adds no empty line, since the
    // loop then finds text empty.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool IsAbsent(const fs::path& candidate) {
  std::error_code error;
  const fs::file_status status = fs::status(candidate, error);
  // A status error makes the candidate chosen without reading it.
  return error || !fs::exists(status);
}

struct Candidates {
  fs::path first;               // the plain name's file, named in the error of a refused write
  std::optional<fs::path> chosen;  // none when all candidates hold something else
};

Candidates FindPresetFile(const PresetStore& store, const fs::path& folder, const std::string& name) {
  Candidates result;
  // Computed even for a relative folder, so that Write can name it in its error.
  result.first = MakeSafePresetPath(folder, name, store.extension, kFallbackFileName);
  // A relative folder would resolve against whatever working folder the host has.
  if (!folder.is_absolute()) return result;

  const std::string stored = StoredName(name);
  const std::string stem = Utf8(result.first.stem());
  // For "Warm Pad" the candidates run "Warm Pad.ulpreset", then "Warm Pad-1.ulpreset" up to "Warm
  // Pad-999.ulpreset"; the first one that is absent, or that already holds this name, wins.
  for (int n = 0; n < kPresetCandidatesPerName; ++n) {
    const fs::path candidate =
        n == 0 ? result.first : folder / fs::path(stem + "-" + std::to_string(n) + std::string(store.extension));
    if (IsAbsent(candidate)) {
      result.chosen = candidate;
      break;
    }
    PresetEntry entry;
    std::string ignored;
    // Read returns the name with its line breaks already made spaces, so the stored form is
    // compared; an unreadable file counts as another preset's.
    if (store.Read(candidate, entry, ignored) && entry.name == stored) {
      result.chosen = candidate;
      break;
    }
  }
  return result;
}

}  // namespace

bool PresetStore::Write(const fs::path& folder, const std::string& name, std::span<const std::uint8_t> state,
                        std::string& error) const {
  const std::string text = halvorsk::platform::EncodeBase64(state);
  std::string content(header);
  content += "\n";
  content.append(kNameKey).append("=").append(StoredName(name)).append("\n");
  content.append(kStateKey).append("=").append(text).append("\n");
  // The reader refuses a larger file, so it would be saved and never listed again.
  if (content.size() > halvorsk::platform::kSmallFileMaxBytes) {
    error = "the name is too long: the preset file would be larger than " +
            std::to_string(halvorsk::platform::kSmallFileMaxBytes) + " bytes";
    return false;
  }

  // A name that is not valid UTF-8 throws from here, after the size check and before any write.
  const Candidates candidates = FindPresetFile(*this, folder, name);
  if (!candidates.chosen) {
    error = "could not write " + Utf8(candidates.first);
    return false;
  }
  return halvorsk::platform::WriteFileAtomically(*candidates.chosen, content, error);
}

bool PresetStore::Read(const fs::path& path, PresetEntry& entry, std::string& error) const {
  const std::string fileName = Utf8(path.filename());
  const std::optional<std::string> bytes = halvorsk::platform::ReadSmallFile(path);
  const std::vector<std::string_view> lines = bytes ? SplitLines(*bytes) : std::vector<std::string_view>();
  // A missing or unreadable file, an empty one and a wrong first line all get this one error.
  if (lines.empty() || lines.front() != header) {
    error = "not an " + std::string(productName) + " preset: " + fileName;
    return false;
  }

  entry = PresetEntry();
  bool found = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const std::size_t equals = line.find('=');
    // The key ends at the first "=", so a value such as base64 padding may itself hold "=".
    if (equals == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, equals);
    const std::string value(line.substr(equals + 1));
    if (key == kNameKey) {
      entry.name = value;
    } else if (key == kStateKey) {
      // Each state line overwrites found, so a bad last state line fails the read even after a
      // good one.
      found = halvorsk::platform::DecodeBase64(value, entry.state) && !entry.state.empty();
    }
  }
  if (!found) {
    error = "the preset has no readable state: " + fileName;
    return false;
  }
  // An empty "name=" value also falls back to the stem.
  if (entry.name.empty()) entry.name = Utf8(path.stem());
  entry.path = path;
  return true;
}

fs::path PresetStore::ChoosePath(const fs::path& folder, const std::string& name) const {
  return FindPresetFile(*this, folder, name).chosen.value_or(fs::path());
}

std::vector<PresetEntry> PresetStore::List(const fs::path& folder) const {
  std::vector<PresetEntry> entries;
  if (!folder.is_absolute()) return entries;
  for (const fs::path& file : halvorsk::platform::ListFilesWithExtension(folder, std::string(extension))) {
    PresetEntry entry;
    std::string ignored;
    if (Read(file, entry, ignored)) entries.push_back(std::move(entry));
  }
  // Equal names are ordered by path, so that a load and a delete by name reach the same file.
  std::sort(entries.begin(), entries.end(), [](const PresetEntry& a, const PresetEntry& b) {
    // Byte order puts "Zed" before "apple"; native() is the platform's own string, so ties are
    // ordered per platform.
    if (a.name != b.name) return a.name < b.name;
    return a.path.native() < b.path.native();
  });
  return entries;
}
