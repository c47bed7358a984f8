/*
 * Checks the store's listing of a presets folder: which files become entries, in what order, and
 * with which name, state and path. The files are written either raw or through the store's own
 * writer. A listed entry's name comes from the file's name line, or from the file's stem when it
 * has none, so listing after writing shows how names map to file names. It also checks that a
 * missing or non-absolute folder lists as nothing, and that moving an entry empties its source.
 */
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "src/presets/preset_store.h"
#include "tests/presets/preset_test_support.h"

namespace presets_test {
namespace {

using ListTest = PresetFolderTest;

// Reduces entries to (name, file name) pairs so that a whole listing compares in one expectation,
// with the folder part of each path left out.
std::vector<std::pair<std::string, std::string>> NamesAndFiles(const std::vector<PresetEntry>& entries) {
  std::vector<std::pair<std::string, std::string>> result;
  for (const PresetEntry& entry : entries) result.emplace_back(entry.name, entry.path.filename().string());
  return result;
}

TEST_F(ListTest, ReadablePresetsInByteOrderOfTheirNamesTiesByPath) {
  struct File {
    const char* fileName;
    std::string content;
  };
  // Only the first nine files are valid presets; "Pad" has no name line, so its name comes from
  // its stem.
  const File kFiles[] = {
      {"1.ulpreset", PresetText("alpha", "TWFu")},
      {"2.ulpreset", PresetText("\xC3\x84rger", "TWFu")},
      {"3.ulpreset", PresetText("Warm 2", "TWFu")},
      {"4.ulpreset", PresetText("Zed", "TWFu")},
      {"5.ulpreset", PresetText("Warm", "TWFu")},
      {"z.ulpreset", PresetText("Same", "TWFu")},
      {"m.ulpreset", PresetText("Same", "TWFu")},
      {"a.ulpreset", PresetText("Same", "TWFu")},
      {"Pad.ulpreset", "Ulvaren preset 1\nstate=AP8Q\n"},
      // Left out without a word: no preset, no state, another extension or case, too big.
      {"junk.ulpreset", "hello\n"},
      {"nostate.ulpreset", "Ulvaren preset 1\nname=Ghost\n"},
      {"other.txt", PresetText("Text", "TWFu")},
      {"upper.ULPRESET", PresetText("Upper", "TWFu")},
      {"big.ulpreset", PresetText("Big", "TWFu") + std::string(70000, 'x')},
  };
  for (const File& file : kFiles) WriteRaw(mFolder / file.fileName, file.content);
  // A folder and a FIFO, both carrying the preset extension, must also be skipped rather than
  // opened or listed.
  fs::create_directory(mFolder / "Folder.ulpreset");
  ASSERT_EQ(mkfifo((mFolder / "Fifo.ulpreset").c_str(), 0600), 0);

  const std::vector<PresetEntry> entries = kPresetStore.List(mFolder);
  // Names sort by raw bytes, so uppercase (0x41 to 0x5A) comes before lowercase, and the name
  // whose first byte is 0xC3 comes last. The three "Same" entries fall back to path order: a, m,
  // z.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Pad", "Pad.ulpreset"},  {"Same", "a.ulpreset"},   {"Same", "m.ulpreset"},
      {"Same", "z.ulpreset"},   {"Warm", "5.ulpreset"},   {"Warm 2", "3.ulpreset"},
      {"Zed", "4.ulpreset"},    {"alpha", "1.ulpreset"},  {"\xC3\x84rger", "2.ulpreset"},
  };
  EXPECT_EQ(NamesAndFiles(entries), expected);
  ASSERT_FALSE(entries.empty());
  // The first entry is "Pad", whose state decodes to three bytes including a zero, so the state
  // must be held as bytes rather than as text.
  EXPECT_EQ(entries.front().state, Bytes(std::string("\x00\xFF\x10", 3)));
  EXPECT_EQ(entries.front().path, mFolder / "Pad.ulpreset");
}

TEST_F(ListTest, WrittenPresetsListUnderTheirNames) {
  std::string error;
  // Written in this order, "a/b" takes a-b.ulpreset first, so "a-b" gets a-b-1. "Mix." trims to
  // the stem Mix, which "Mix" already holds, so it gets Mix-1.
  for (const char* name : {"b", "a/b", "a-b", "Mix", "Mix."}) {
    ASSERT_TRUE(kPresetStore.Write(mFolder, name, Bytes(name), error)) << error;
  }
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Mix", "Mix.ulpreset"}, {"Mix.", "Mix-1.ulpreset"}, {"a-b", "a-b-1.ulpreset"},
      {"a/b", "a-b.ulpreset"}, {"b", "b.ulpreset"},
  };
  const std::vector<PresetEntry> entries = kPresetStore.List(mFolder);
  EXPECT_EQ(NamesAndFiles(entries), expected);
  // Each state was written as the bytes of its own name, which ties every entry to the right file.
  for (const PresetEntry& entry : entries) EXPECT_EQ(entry.state, Bytes(entry.name));
}

TEST_F(ListTest, MissingOrRelativeFolderListsAsEmpty) {
  EXPECT_TRUE(kPresetStore.List(mRoot / "missing").empty());
  // Neither an empty path nor a relative one yields any entries.
  EXPECT_TRUE(kPresetStore.List(fs::path()).empty());
  EXPECT_TRUE(kPresetStore.List("Ulvaren/Presets").empty());
}

TEST(PresetEntry, AMoveLeavesTheSourceEmpty) {
  PresetEntry source;
  // The name is too long for a short-string buffer, so the move has heap storage to hand over.
  source.name = "A name longer than any short-string buffer holds";
  source.state = {1, 2, 3};
  source.path = "/data/Ulvaren/Presets/A name longer than any short-string buffer holds.ulpreset";
  // The copy taken before the move is what the moved-to entry must match.
  const PresetEntry copy = source;

  PresetEntry moved(std::move(source));
  EXPECT_EQ(moved.name, copy.name);
  EXPECT_EQ(moved.state, copy.state);
  EXPECT_EQ(moved.path, copy.path);
  EXPECT_TRUE(source.name.empty() && source.state.empty() && source.path.empty());  // NOLINT: use after move

  PresetEntry assigned;
  // Move assignment is checked like move construction: the target takes the path and the source is
  // left empty.
  assigned = std::move(moved);
  EXPECT_EQ(assigned.path, copy.path);
  EXPECT_TRUE(moved.name.empty() && moved.state.empty() && moved.path.empty());  // NOLINT: use after move
}

}  // namespace
}  // namespace presets_test
