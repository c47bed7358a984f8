/*
 * Tests how the preset store picks a file path for a preset name in a folder. The name is turned
 * into a file stem, then the stem and its numbered variants are tried in order, and the first one
 * that is free or already holds a preset with exactly that stored name is taken. When every
 * candidate is held by something else, or the folder is not absolute, an empty path comes back and
 * Write fails without touching any file.
 */
#include <string>
#include <vector>

#include "src/presets/preset_store.h"
#include "tests/presets/preset_test_support.h"

namespace presets_test {
namespace {

using ChoosePathTest = PresetFolderTest;

// What a file in the folder holds before the store chooses; kFolder makes a folder of that name.
constexpr const char* kFolder = "<folder>";
constexpr const char* kJunk = "<junk>";

struct Existing {
  std::string fileName;
  std::string holds;  // a preset name, kFolder or kJunk
};

// Writes each entry as a preset file holding the given name, as a text file that is not a preset,
// or as a subfolder, so a candidate can be free, owned or blocked.
void Lay(const fs::path& folder, const std::vector<Existing>& files) {
  for (const Existing& file : files) {
    if (file.holds == kFolder)
      fs::create_directory(folder / file.fileName);
    else
      WriteRaw(folder / file.fileName, file.holds == kJunk ? "not a preset\n" : PresetText(file.holds, "TWFu"));
  }
}

TEST_F(ChoosePathTest, FirstCandidateThatIsFreeOrHoldsThisPreset) {
  struct Case {
    const char* what;
    std::vector<Existing> files;
    std::string name;
    std::string chosen;
  };
  // In these cases '/' and a line break become '-', a trailing dot is dropped, and '...' gives the
  // fallback stem Preset; a stored empty name matches the file's own stem, and a tab in the stored
  // name does not match a typed line break.
  const Case kCases[] = {
      {"a free name", {}, "Warm", "Warm.ulpreset"},
      {"the preset's own file", {{"Warm.ulpreset", "Warm"}}, "Warm", "Warm.ulpreset"},
      {"another preset's file", {{"Warm.ulpreset", "Other"}}, "Warm", "Warm-1.ulpreset"},
      {"a file that is no preset", {{"Warm.ulpreset", kJunk}}, "Warm", "Warm-1.ulpreset"},
      {"a folder", {{"Warm.ulpreset", kFolder}}, "Warm", "Warm-1.ulpreset"},
      {"a name that only shares the stem", {{"Warm.ulpreset", "Warm"}}, "Warm.", "Warm-1.ulpreset"},
      {"a name whose file name collides", {{"a-b.ulpreset", "a-b"}}, "a/b", "a-b-1.ulpreset"},
      {"its own suffixed file past another's",
       {{"Warm.ulpreset", "Other"}, {"Warm-1.ulpreset", kJunk}, {"Warm-2.ulpreset", "Warm"}},
       "Warm",
       "Warm-2.ulpreset"},
      {"the next free suffix", {{"Warm.ulpreset", "Other"}, {"Warm-1.ulpreset", kFolder}}, "Warm", "Warm-2.ulpreset"},
      {"a gap is filled", {{"Warm.ulpreset", "Other"}, {"Warm-2.ulpreset", "Other"}}, "Warm", "Warm-1.ulpreset"},
      {"line breaks compared as stored", {{"Two-Lines.ulpreset", "Two Lines"}}, "Two\nLines", "Two-Lines.ulpreset"},
      {"the typed name is not the stored one", {{"Two-Lines.ulpreset", "Two\tLines"}}, "Two\nLines",
       "Two-Lines-1.ulpreset"},
      {"a preset named after its file", {{"Pad.ulpreset", ""}}, "Pad", "Pad.ulpreset"},
      {"the fallback name", {{"Preset.ulpreset", "Other"}}, "...", "Preset-1.ulpreset"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty folder, so files from the previous case can neither block nor
    // match.
    fs::remove_all(mFolder);
    fs::create_directories(mFolder);
    Lay(mFolder, c.files);
    EXPECT_EQ(kPresetStore.ChoosePath(mFolder, c.name), mFolder / c.chosen);
  }
}

TEST_F(ChoosePathTest, WhenAllCandidatesHoldOtherPresetsNothingIsReplaced) {
  std::vector<Existing> files = {{"Warm.ulpreset", "Other"}};
  // The base name plus Warm-1 to Warm-999 make 1000 candidates, all held by other presets.
  for (int n = 1; n < 1000; ++n) files.push_back({"Warm-" + std::to_string(n) + ".ulpreset", "Other 2"});
  Lay(mFolder, files);

  EXPECT_EQ(kPresetStore.ChoosePath(mFolder, "Warm"), fs::path());
  std::string error;
  EXPECT_FALSE(kPresetStore.Write(mFolder, "Warm", Bytes("Man"), error));
  // The error names the first candidate even though none was used, and the 1000 entries counted
  // below show that nothing was added.
  EXPECT_EQ(error, "could not write " + (mFolder / "Warm.ulpreset").string());
  for (const Existing& file : files) ASSERT_EQ(ReadRaw(mFolder / file.fileName), PresetText(file.holds, "TWFu"));
  EXPECT_EQ(std::distance(fs::directory_iterator(mFolder), fs::directory_iterator()), 1000);

  // The last candidate still counts.
  WriteRaw(mFolder / "Warm-999.ulpreset", PresetText("Warm", "TWFu"));
  EXPECT_EQ(kPresetStore.ChoosePath(mFolder, "Warm"), mFolder / "Warm-999.ulpreset");
}

TEST_F(ChoosePathTest, AFolderThatIsNotAbsoluteIsNeverUsed) {
  const fs::path before = fs::current_path();
  fs::current_path(mRoot);
  std::string error;
  // Run from mRoot so that a relative write would land there: the empty folder and the relative
  // Presets folder both give no path, and after the working directory is restored the checks
  // confirm nothing was created.
  EXPECT_EQ(kPresetStore.ChoosePath(fs::path(), "Warm"), fs::path());
  EXPECT_FALSE(kPresetStore.Write(fs::path(), "Warm", Bytes("Man"), error));
  EXPECT_EQ(error, "could not write Warm.ulpreset");
  EXPECT_FALSE(kPresetStore.Write("Presets", "Warm", Bytes("Man"), error));
  EXPECT_EQ(error, "could not write Presets/Warm.ulpreset");
  fs::current_path(before);
  EXPECT_FALSE(fs::exists(mRoot / "Warm.ulpreset"));
  EXPECT_FALSE(fs::exists(mRoot / "Presets"));
}

}  // namespace
}  // namespace presets_test
