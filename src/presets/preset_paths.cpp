/*
 * Turns a preset name into a file path and finds the per-user presets folder. MakeSafePresetPath
 * applies its steps in a fixed order (byte replacement, boundary cut, trim, fallback,
 * reserved-name check), each on the previous result, so a space that the cut leaves at the end is
 * still trimmed.
 */
#include "src/presets/preset_paths.h"

#include <array>
#include <stdexcept>

#include "framework/iplug/app_support_path.h"
#include "framework/iplug/wdl_string.h"
#include "src/platform/utf8.h"
#include "src/presets/preset_store.h"

namespace fs = std::filesystem;
namespace {

constexpr std::string_view kReplacedBytes = "/\\|\"*:<>?";
constexpr std::string_view kTrimmedBytes = " .";
constexpr char kReplacement = '-';
constexpr std::string_view kPresetsFolderName = "Presets";

// Device names that Windows refuses as file names, whatever their extension; the files are meant
// to move between systems, so they are avoided everywhere.
constexpr std::array<std::string_view, 4> kReservedDeviceNames = {"CON", "PRN", "AUX", "NUL"};
constexpr std::array<std::string_view, 2> kReservedNumberedNames = {"COM", "LPT"};

bool IsReplaced(char byte) {
  return static_cast<unsigned char>(byte) < 0x20 || kReplacedBytes.find(byte) != std::string_view::npos;
}

bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The name is valid UTF-8 here, so a continuation byte at the cut has its lead byte at most three
// bytes before it; the whole character goes.
void CutOnCharacterBoundary(std::string& text, std::size_t limit) {
  if (text.size() <= limit) return;
  // With a limit of 80, if byte 80 is the second byte of a character that starts at 79, end backs
  // up to 79 and the whole character is dropped.
  std::size_t end = limit;
  while (end > 0 && IsContinuationByte(text[end])) --end;
  text.resize(end);
}

void Trim(std::string& text) {
  const std::size_t first = text.find_first_not_of(kTrimmedBytes);
  if (first == std::string::npos) {
    text.clear();
    return;
  }
  // For " .ab. ", first is 2 and the last kept byte is 3, which gives "ab".
  text = text.substr(first, text.find_last_not_of(kTrimmedBytes) - first + 1);
}

bool IsReservedDeviceName(const std::string& safeName) {
  // Only the part before the first dot counts, upper-cased in ASCII, so "con.txt" is checked as
  // "CON".
  std::string base = safeName.substr(0, safeName.find('.'));
  for (char& c : base) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  for (std::string_view reserved : kReservedDeviceNames) {
    if (base == reserved) return true;
  }
  for (std::string_view prefix : kReservedNumberedNames) {
    // The base must be exactly the prefix plus one digit from 1 to 9, so COM0 and COM10 are not
    // treated as reserved here.
    if (base.size() == prefix.size() + 1 && base.starts_with(prefix) && base.back() >= '1' && base.back() <= '9')
      return true;
  }
  return false;
}

}  // namespace

fs::path MakeSafePresetPath(const fs::path& folder, const std::string& name, std::string_view extension,
                            std::string_view fallback) {
  if (!halvorsk::platform::IsValidUtf8(name))
    throw std::invalid_argument("the preset name is not valid UTF-8");

  std::string safe = name;
  for (char& byte : safe) {
    // Every replaced byte is below 0x80, so it is never inside a multibyte character; the text
    // stays valid UTF-8 and keeps its length.
    if (IsReplaced(byte)) byte = kReplacement;
  }
  CutOnCharacterBoundary(safe, kMaxSafePresetNameBytes);
  Trim(safe);
  if (safe.empty()) safe = fallback;
  // For example, "Con" ends up as "Con-" before the extension.
  if (IsReservedDeviceName(safe)) safe += kReplacement;
  safe += extension;
  return folder / fs::path(safe);
}

fs::path GetPresetsFolder(const fs::path& localDataFolder) {
  if (!localDataFolder.is_absolute()) return {};
  return localDataFolder / fs::path(kPresetStore.productName) / fs::path(kPresetsFolderName);
}

fs::path GetPresetsFolder() {
  WDL_String folder;
  iplug::AppSupportPath(folder);
  return GetPresetsFolder(fs::path(folder.Get()));
}
