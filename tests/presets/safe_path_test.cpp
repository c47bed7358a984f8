/*
 * Checks how MakeSafePresetPath turns a preset name into a file in the presets folder, and how
 * GetPresetsFolder derives that folder from a local data folder. The file-name table covers
 * character replacement, trimming, the fallback stem, the 80-byte cut on a character boundary,
 * Windows device names and names that try to leave the folder. Names that are not UTF-8 must
 * throw.
 */
#include <stdexcept>
#include <string>

#include "src/presets/preset_paths.h"
#include "tests/presets/preset_test_support.h"

namespace presets_test {
namespace {

// Builds the long multi-byte names used in the cut cases.
std::string Repeat(const std::string& text, int count) {
  std::string result;
  for (int i = 0; i < count; ++i) result += text;
  return result;
}

TEST(MakeSafePresetPath, FileNameTable) {
  struct Case {
    std::string name;
    std::string fileName;
  };
  const std::string a79(79, 'a');
  // Path separators, the characters Windows forbids and control bytes below 0x20 become '-', while
  // 0x7F, '=' and multi-byte UTF-8 are kept. Spaces and dots are trimmed from both ends, and a
  // stem left empty becomes the fallback.
  const Case kCases[] = {
      {"Warm", "Warm.ulpreset"},
      {"a/b", "a-b.ulpreset"},
      {"a\\b", "a-b.ulpreset"},
      {"a:b", "a-b.ulpreset"},
      {"a?b", "a-b.ulpreset"},
      {"|\"*<>", "-----.ulpreset"},
      {"a\tb\x01\x1F", "a-b--.ulpreset"},
      {"a\x7F=b", "a\x7F=b.ulpreset"},
      {"Wärme \xE2\x82\xAC", "Wärme \xE2\x82\xAC.ulpreset"},
      // Trimming, and the fallback when nothing is left.
      {"  .Warm.  ", "Warm.ulpreset"},
      {"Mix.", "Mix.ulpreset"},
      {"...", "Preset.ulpreset"},
      {"", "Preset.ulpreset"},
      {"   ", "Preset.ulpreset"},
      // The cut at 80 bytes never splits a character, and trimming follows it.
      {std::string(81, 'a'), std::string(80, 'a') + ".ulpreset"},
      {Repeat("\xC3\xA9", 100), Repeat("\xC3\xA9", 40) + ".ulpreset"},
      {a79 + "\xC3\xA9", a79 + ".ulpreset"},
      {std::string(78, 'a') + "\xE2\x82\xAC", std::string(78, 'a') + ".ulpreset"},
      {std::string(77, 'a') + "\xF0\x9F\x98\x80", std::string(77, 'a') + ".ulpreset"},
      {a79 + " bbb", a79 + ".ulpreset"},
      {" " + a79 + "bb", a79 + ".ulpreset"},
      // Device names that Windows reserves, whatever follows the first dot.
      {"con", "con-.ulpreset"},
      {"Con", "Con-.ulpreset"},
      {"nul", "nul-.ulpreset"},
      {"COM9", "COM9-.ulpreset"},
      {"lpt1", "lpt1-.ulpreset"},
      {"prn.txt", "prn.txt-.ulpreset"},
      {"aux.mix", "aux.mix-.ulpreset"},
      {" con. ", "con-.ulpreset"},
      {"COM10", "COM10.ulpreset"},
      {"LPT0", "LPT0.ulpreset"},
      {"COM", "COM.ulpreset"},
      {"console", "console.ulpreset"},
      {"my con", "my con.ulpreset"},
      // No name leads out of the presets folder.
      {"../x", "-x.ulpreset"},
      {"..", "Preset.ulpreset"},
      {"/etc/passwd", "-etc-passwd.ulpreset"},
      {"../../", "-..-.ulpreset"},
  };
  // The cut comes before the trim. " " plus 79 a's plus "bb" cuts to the space and 79 a's, then
  // trims to 79 a's; trimming first would have kept a "b". A character that would cross byte 80 is
  // dropped whole, so 77 a's followed by a four-byte character keeps 77 bytes.
  const fs::path folder = "/data/Ulvaren/Presets";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Device names match in any case on the part before the first dot and get '-' appended: COM9
    // and lpt1 match, but COM10, LPT0 and bare COM do not.
    const fs::path path = MakeSafePresetPath(folder, c.name, ".ulpreset", "Preset");
    // Every result stays directly in the folder. "../../" becomes "..-..-" and loses its leading
    // dots to give "-..-", while ".." trims to nothing and takes the fallback.
    EXPECT_EQ(path.parent_path(), folder);
    EXPECT_EQ(path.filename().string(), c.fileName);
  }
}

TEST(MakeSafePresetPath, NamesThatAreNotUtf8Throw) {
  // SCOPED_TRACE shows the size because the bytes themselves would not print readably.
  for (const std::string name : {"\x80", "a\xC3", "\xC0\xAF", "\xED\xBF\xBF", "\xF5\x80\x80\x80", "\xFF"}) {
    SCOPED_TRACE(name.size());
    EXPECT_THROW(MakeSafePresetPath("/data", name, ".ulpreset", "Preset"), std::invalid_argument);
  }
}

TEST(GetPresetsFolder, BelowTheLocalDataFolderOrNowhere) {
  struct Case {
    const char* localData;
    const char* expected;
  };
  const Case kCases[] = {
      {"/home/ann/.local/share", "/home/ann/.local/share/Ulvaren/Presets"},
      {"/", "/Ulvaren/Presets"},
      {"", ""},
      {"relative/share", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.localData);
    // Only an absolute local data folder yields a presets folder; an empty or relative one gives
    // an empty path.
    EXPECT_EQ(GetPresetsFolder(c.localData), fs::path(c.expected));
  }
  // The test harness points XDG_DATA_HOME at its private data folder.
  EXPECT_EQ(GetPresetsFolder(), ulvaren::testing::DataFolder() / "Ulvaren" / "Presets");
}

}  // namespace
}  // namespace presets_test
