/*
 * Checks the layout of a single preset file, and the store's reader and writer against it. Files
 * are compared byte for byte: a header line, a name line and a base64 state line, each ending in a
 * line feed. The reader is lenient about the body (any line order, extra lines, CR LF ends, last
 * key wins) but strict about the header and the state, and it only reads regular files of at most
 * 65536 bytes. The writer is held to the same size bound. It must reuse a preset's own file, name
 * the path when it fails, and throw for names that are not UTF-8.
 */
#include <sys/stat.h>

#include <string>
#include <vector>

#include "src/presets/preset_store.h"
#include "tests/presets/preset_test_support.h"

namespace presets_test {
namespace {

using PresetFileTest = PresetFolderTest;

// Base64 of the test states, worked out by hand from RFC 4648: "Man" is the RFC's own example.
constexpr const char* kManBase64 = "TWFu";
constexpr const char* kChunkBase64 = "MVNMVQD/EA==";  // the bytes "1SLU" 00 FF 10
// The same seven bytes, with a zero and an 0xFF among them, so a state that is not text must
// survive the base64 round trip.
const std::vector<std::uint8_t> kChunk = {0x31, 0x53, 0x4C, 0x55, 0x00, 0xFF, 0x10};

TEST_F(PresetFileTest, WrittenFileHoldsExactlyTheThreeLinesAndReadsBack) {
  struct Case {
    std::string name;
    std::string fileName;
    std::string nameLine;  // as stored, and as it reads back
  };
  // In the stored name line, each line feed or carriage return becomes a space, while tabs,
  // control bytes and UTF-8 stay. In the file name these control characters become '-', so
  // "Crisp\r\nTop" gives two spaces and two dashes.
  const Case kCases[] = {
      {"Warm", "Warm.ulpreset", "Warm"},
      {"Warm\nPad", "Warm-Pad.ulpreset", "Warm Pad"},
      {"Crisp\r\nTop", "Crisp--Top.ulpreset", "Crisp  Top"},
      {"Tab\there", "Tab-here.ulpreset", "Tab\there"},
      {"a=b \x01 \xC3\xA9", "a=b - \xC3\xA9.ulpreset", "a=b \x01 \xC3\xA9"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.fileName);
    std::string error;
    ASSERT_TRUE(kPresetStore.Write(mFolder, c.name, kChunk, error)) << error;
    const fs::path file = mFolder / c.fileName;
    // The whole file is compared, so an extra line, a missing final line feed or a changed header
    // fails here.
    EXPECT_EQ(ReadRaw(file), "Ulvaren preset 1\nname=" + c.nameLine + "\nstate=" + kChunkBase64 + "\n");

    PresetEntry entry;
    ASSERT_TRUE(kPresetStore.Read(file, entry, error)) << error;
    EXPECT_EQ(entry.name, c.nameLine);
    EXPECT_EQ(entry.state, kChunk);
    // Read reports the path it was given as the entry's path.
    EXPECT_EQ(entry.path, file);
  }
}

TEST_F(PresetFileTest, ReaderAcceptsWhatTheWriterNeverWritesAndRefusesWhatIsNoPreset) {
  struct Case {
    const char* what;
    std::string content;
    bool readable;
    std::string nameOrError;  // the name read, or the error text
    std::string state;
  };
  const std::string kNotAPreset = "not an Ulvaren preset: Pad.ulpreset";
  const std::string kNoState = "the preset has no readable state: Pad.ulpreset";
  const std::string kHeader = "Ulvaren preset 1\n";
  // Keys match exactly: lowercase "name" or "state" directly before the first '=', with everything
  // after it as the value, so "name=a=b" reads as "a=b". Only the last state counts. A name that
  // is missing or empty falls back to the stem "Pad". Error texts carry only the file name.
  const Case kCases[] = {
      {"CR LF line ends", "Ulvaren preset 1\r\nname=Warm\r\nstate=TWFu\r\n", true, "Warm", "Man"},
      {"no final line feed", kHeader + "name=Warm\nstate=TWFu", true, "Warm", "Man"},
      {"state before name", kHeader + "state=TWFu\nname=Warm\n", true, "Warm", "Man"},
      {"empty lines, lines without =, other keys",
       kHeader + "\nno equals here\nName=X\nname =Y\n=Z\nstate=TWFu\n\nname=a=b\n", true, "a=b", "Man"},
      {"the last name wins", kHeader + "name=First\nstate=TWFu\nname=Last\n", true, "Last", "Man"},
      {"the last state wins over a bad one", kHeader + "name=W\nstate=!!!!\nstate=TWFu\n", true, "W", "Man"},
      {"the last state wins over a good one", kHeader + "name=W\nstate=TWFu\nstate=AP8Q\n", true, "W",
       std::string("\x00\xFF\x10", 3)},
      {"no name line: the file's stem", kHeader + "state=TWFu\n", true, "Pad", "Man"},
      {"an empty last name: the file's stem", kHeader + "name=Warm\nname=\nstate=TWFu\n", true, "Pad", "Man"},
      {"a name of spaces is kept", kHeader + "name=  \nstate=TWFu\n", true, "  ", "Man"},
      {"empty file", "", false, kNotAPreset, ""},
      {"byte-order mark", "\xEF\xBB\xBFUlvaren preset 1\nname=W\nstate=TWFu\n", false, kNotAPreset, ""},
      {"trailing space in the header", "Ulvaren preset 1 \nname=W\nstate=TWFu\n", false, kNotAPreset, ""},
      {"header in another case", "ulvaren preset 1\nname=W\nstate=TWFu\n", false, kNotAPreset, ""},
      {"another version", "Ulvaren preset 2\nname=W\nstate=TWFu\n", false, kNotAPreset, ""},
      {"a blank line first", "\nUlvaren preset 1\nname=W\nstate=TWFu\n", false, kNotAPreset, ""},
      {"header only", "Ulvaren preset 1", false, kNoState, ""},
      {"name only", kHeader + "name=Warm\n", false, kNoState, ""},
      {"empty state", kHeader + "name=Warm\nstate=\n", false, kNoState, ""},
      {"state with a space", kHeader + "name=Warm\nstate=T Fu\n", false, kNoState, ""},
      {"state cut short", kHeader + "name=Warm\nstate=TWF\n", false, kNoState, ""},
      {"state with a leading blank", kHeader + "name=Warm\nstate= TWFu\n", false, kNoState, ""},
      {"only one carriage return is dropped", kHeader + "name=Warm\nstate=TWFu\r\r\n", false, kNoState, ""},
      {"a good state then a bad one", kHeader + "name=W\nstate=TWFu\nstate=TWF\n", false, kNoState, ""},
      {"state under another key", kHeader + "name=W\nState=TWFu\n", false, kNoState, ""},
  };
  // One file is rewritten for each case, so every error message ends in the same file name.
  const fs::path file = mFolder / "Pad.ulpreset";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    WriteRaw(file, c.content);
    PresetEntry entry;
    std::string error;
    // An unexpected result ends the test here, since the entry or error checked below would mean
    // nothing.
    ASSERT_EQ(kPresetStore.Read(file, entry, error), c.readable) << error;
    if (c.readable) {
      EXPECT_EQ(entry.name, c.nameOrError);
      EXPECT_EQ(entry.state, Bytes(c.state));
      EXPECT_EQ(entry.path, file);
    } else {
      EXPECT_EQ(error, c.nameOrError);
    }
  }
}

TEST_F(PresetFileTest, OnlySmallRegularFilesAreRead) {
  const std::string valid = PresetText("Big", kManBase64);
  // Nine bytes go to "comment=" and the final line feed. With the 37-byte valid text, the run of x
  // is 65490 bytes, which brings the file to exactly 65536.
  const std::string filler = "comment=" + std::string(65536 - valid.size() - 9, 'x') + "\n";
  ASSERT_EQ((valid + filler).size(), 65536u);
  WriteRaw(mFolder / "Limit.ulpreset", valid + filler);
  // One byte past the limit, so it is refused even though its first three lines are a valid
  // preset.
  WriteRaw(mFolder / "Big.ulpreset", valid + filler + "x");
  WriteRaw(mFolder / "Huge.ulpreset", valid + std::string(70000, 'x'));
  ASSERT_EQ(mkfifo((mFolder / "Fifo.ulpreset").c_str(), 0600), 0);
  // The directory holds a readable preset, so only its being a directory can cause the refusal.
  fs::create_directory(mFolder / "Folder.ulpreset");
  WriteRaw(mFolder / "Folder.ulpreset" / "inside", valid);

  PresetEntry entry;
  std::string error;
  EXPECT_TRUE(kPresetStore.Read(mFolder / "Limit.ulpreset", entry, error)) << error;
  EXPECT_EQ(entry.name, "Big");
  // Each refusal, including a path that does not exist, gives the same error as a file without a
  // header, naming only the file.
  for (const char* name : {"Big.ulpreset", "Huge.ulpreset", "Fifo.ulpreset", "Folder.ulpreset", "Gone.ulpreset"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(kPresetStore.Read(mFolder / name, entry, error));
    EXPECT_EQ(error, std::string("not an Ulvaren preset: ") + name);
  }
}

TEST_F(PresetFileTest, WriteReplacesThePresetsOwnFileAndCreatesTheFolder) {
  // Only the Presets folder is removed, so the first Write must create it again.
  fs::remove_all(mFolder);
  std::string error;
  ASSERT_TRUE(kPresetStore.Write(mFolder, "Warm", Bytes("Man"), error)) << error;
  // Writing the same name again overwrites Warm.ulpreset rather than taking a numbered file, as a
  // different name with the same file name would.
  ASSERT_TRUE(kPresetStore.Write(mFolder, "Warm", kChunk, error)) << error;
  // A name whose line breaks were stored as spaces finds its own file again.
  ASSERT_TRUE(kPresetStore.Write(mFolder, "Two\nLines", Bytes("Man"), error)) << error;
  ASSERT_TRUE(kPresetStore.Write(mFolder, "Two\nLines", kChunk, error)) << error;

  std::vector<std::string> names;
  for (const fs::directory_entry& file : fs::directory_iterator(mFolder)) names.push_back(file.path().filename().string());
  std::sort(names.begin(), names.end());
  // Exactly two files remain, so neither repeated write left a numbered duplicate.
  EXPECT_EQ(names, (std::vector<std::string>{"Two-Lines.ulpreset", "Warm.ulpreset"}));
  EXPECT_EQ(ReadRaw(mFolder / "Warm.ulpreset"), PresetText("Warm", kChunkBase64));
  EXPECT_EQ(ReadRaw(mFolder / "Two-Lines.ulpreset"), PresetText("Two Lines", kChunkBase64));
}

TEST_F(PresetFileTest, WriteIntoAFolderThatCannotBeMadeFailsWithThePath) {
  const fs::path blocked = mRoot / "blocked";
  // A regular file stands where the folder should be, so the folder cannot be created.
  WriteRaw(blocked, "a file where the folder should be");
  std::string error;
  EXPECT_FALSE(kPresetStore.Write(blocked, "Warm", kChunk, error));
  EXPECT_EQ(error, "could not write " + (blocked / "Warm.ulpreset").string());
  // The failed write leaves that file untouched.
  EXPECT_EQ(ReadRaw(blocked), "a file where the folder should be");
}

// The reader takes files of up to 65536 bytes, so the writer makes none larger: a file it wrote
// and could not read back would never be listed, and every new save would add another.
TEST_F(PresetFileTest, AFileTheReaderWouldRefuseIsNeverWritten) {
  // The file: header and line feed (17), "name=" and line feed (6), "state=" + 12 base64 bytes and
  // line feed (19), so a name of 65494 bytes makes exactly 65536.
  constexpr std::size_t kLargestName = 65536 - 17 - 6 - 19;
  std::string error;
  ASSERT_TRUE(kPresetStore.Write(mFolder, std::string(kLargestName, 'a'), kChunk, error)) << error;
  // Only the first 80 bytes of a name reach the file name.
  const fs::path written = mFolder / (std::string(80, 'a') + ".ulpreset");
  EXPECT_EQ(fs::file_size(written), 65536u);
  PresetEntry entry;
  // The 65536-byte file the writer made must read back whole, with its full name.
  ASSERT_TRUE(kPresetStore.Read(written, entry, error)) << error;
  EXPECT_EQ(entry.name.size(), kLargestName);

  // Removing it leaves the folder empty, so the check below shows that the refused write left no
  // file at all.
  fs::remove(written);
  // One more byte in the name would make the file 65537 bytes, so Write returns false with a
  // message instead of throwing.
  EXPECT_FALSE(kPresetStore.Write(mFolder, std::string(kLargestName + 1, 'a'), kChunk, error));
  EXPECT_EQ(error, "the name is too long: the preset file would be larger than 65536 bytes");
  EXPECT_TRUE(fs::is_empty(mFolder));
}

TEST_F(PresetFileTest, NamesThatAreNotUtf8AreRefusedAndNothingIsWritten) {
  const std::string kCases[] = {
      "\x80",
      "Warm\xC3",
      "\xC0\xAF",          // "/" in an overlong form
      "\xED\xA0\x80",      // a UTF-16 surrogate
      "\xF4\x90\x80\x80",  // past U+10FFFF
      std::string(90, 'a') + "\xFF",  // also past the 80 bytes kept in the file name
  };
  for (const std::string& name : kCases) {
    std::string error;
    try {
      // A name that is not UTF-8 throws std::invalid_argument instead of returning false through
      // error, so reaching the next statement is itself a failure.
      kPresetStore.Write(mFolder, name, kChunk, error);
      ADD_FAILURE() << "no exception for " << name.size() << " bytes";
    } catch (const std::invalid_argument& refused) {
      EXPECT_STREQ(refused.what(), "the preset name is not valid UTF-8");
    }
  }
  // None of the refused names left a file, not even the last one, whose first 80 bytes alone would
  // be valid.
  EXPECT_TRUE(fs::is_empty(mFolder));
}

}  // namespace
}  // namespace presets_test
