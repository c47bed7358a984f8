/*
 * Checks the file helpers against real files, links, pipes and devices in a private folder per
 * test. ReadSmallFile returns a whole file only when it is a regular file of at most 65536 bytes.
 * Both atomic writers create missing folders, replace the target (even a link) as a unit, and
 * leave neither a changed target nor a temporary after a failure, including one caused by a
 * lowered file-size limit. DeleteFileReporting and ListFilesWithExtension are checked for links,
 * folders and missing paths. Folder listings through Names are the evidence that no temporary was
 * left.
 */
#include "src/platform/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_environment.h"

namespace halvorsk::platform {
namespace {

namespace fs = std::filesystem;

void WriteRaw(const fs::path& path, const std::string& bytes) {
  // Binary mode keeps CR, LF and NUL bytes unchanged. The temporary stream is flushed and closed
  // at the end of the statement, so the file is complete before the next line runs.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadRaw(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file in binary, so the result can be compared byte for byte with what was
  // written.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Bytes that a text-mode stream would damage: NUL, CR LF, a lone CR, high bytes.
std::string BinaryBytes(std::size_t size) {
  static const char kPattern[] = {'\0', '\r', '\n', '\r', 'x', '\xff', '\x80', '\n'};
  std::string bytes(size, '\0');
  // The eight-byte pattern repeats, so every size, however large, contains each byte that text
  // mode would damage.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = kPattern[i % sizeof kPattern];
  return bytes;
}

// Names in a folder, sorted: what a failed write must not leave behind shows here.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the trailing XXXXXX in place, so the string's buffer must stay writable and
    // alive until it has been copied into mRoot.
    std::string pattern = (ulvaren::testing::DataFolder() / "files-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    mRoot = pattern;
  }
  // Removes the folder with everything the test left in it, including links and pipes. A link is
  // removed without touching its target.
  void TearDown() override { fs::remove_all(mRoot); }

  // A fresh folder of its own for each case of a table.
  fs::path CaseFolder(const std::string& name) const {
    const fs::path folder = mRoot / name;
    fs::create_directories(folder);
    return folder;
  }

  fs::path mRoot;
};

TEST_F(FilesTest, ReadSmallFileReturnsFilesUpToTheLimitWhole) {
  struct Case {
    std::size_t size;
    bool present;
  };
  // The limit sits between 65536, read whole, and 65537, refused.
  const Case kCases[] = {
      {0, true}, {1, true}, {65535, true}, {65536, true}, {65537, false}, {1 << 20, false},
  };
  for (const Case& c : kCases) {
    const fs::path path = mRoot / ("file-" + std::to_string(c.size));
    const std::string bytes = BinaryBytes(c.size);
    WriteRaw(path, bytes);
    // A refused file yields an empty optional, never a truncated string.
    const std::optional<std::string> read = ReadSmallFile(path);
    ASSERT_EQ(read.has_value(), c.present) << c.size << " bytes";
    if (c.present) {
      EXPECT_EQ(*read, bytes) << c.size << " bytes";
    }
  }
}

TEST_F(FilesTest, ReadSmallFileRefusesWhatIsNoRegularFileAtOnce) {
  // The pipe has no writer, so reading it would block.
  ASSERT_EQ(mkfifo((mRoot / "pipe").c_str(), 0600), 0);
  fs::create_directory(mRoot / "folder");
  fs::create_symlink("/dev/zero", mRoot / "zero");
  fs::create_symlink(mRoot / "folder", mRoot / "folder-link");
  fs::create_symlink(mRoot / "nowhere", mRoot / "dangling");
  // A pipe with no writer, or an endless device, would hang a reader that opens and reads first.
  for (const char* name : {"missing", "folder", "zero", "folder-link", "dangling", "pipe"})
    EXPECT_FALSE(ReadSmallFile(mRoot / name).has_value()) << name;
  // The device is also refused when it is named directly, not only through a link.
  EXPECT_FALSE(ReadSmallFile("/dev/zero").has_value());
}

TEST_F(FilesTest, ReadSmallFileFollowsALinkToARegularFile) {
  WriteRaw(mRoot / "real", "{\"feed\":1}\n");
  fs::create_symlink(mRoot / "real", mRoot / "link");
  // A link to a regular file is followed and yields the target's content.
  EXPECT_EQ(ReadSmallFile(mRoot / "link"), std::optional<std::string>("{\"feed\":1}\n"));
}

// Both writers promise the same on success and on failure; each case runs against both.
struct Writer {
  const char* name;
  std::function<bool(const fs::path&, const std::string&)> write;
};

// The first writer's error text is dropped, so both entries have the same signature.
const Writer kWriters[] = {
    {"WriteFileAtomically",
     [](const fs::path& target, const std::string& bytes) {
       std::string error;
       return WriteFileAtomically(target, bytes, error);
     }},
    {"WriteTextFileAtomically", [](const fs::path& target, const std::string& bytes) {
       return WriteTextFileAtomically(target, bytes);
     }},
};

TEST_F(FilesTest, WritersCreateMissingFoldersAndReplaceTheTarget) {
  for (const Writer& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    const fs::path folder = mRoot / writer.name / "a" / "b";
    const fs::path target = folder / "updates.json";
    // A large first write followed by shorter ones shows that each write replaces the file rather
    // than overwriting it in place and leaving an old tail.
    const std::string first = BinaryBytes(70000);
    ASSERT_TRUE(writer.write(target, first));
    EXPECT_EQ(ReadRaw(target), first);

    ASSERT_TRUE(writer.write(target, "short"));
    EXPECT_EQ(ReadRaw(target), "short");
    ASSERT_TRUE(writer.write(target, ""));
    EXPECT_EQ(ReadRaw(target), "");
    // Only the target remains in its folder, so no temporary outlived the writes.
    EXPECT_EQ(Names(folder), std::vector<std::string>{"updates.json"});
  }
}

TEST_F(FilesTest, WritersReplaceALinkAtTheTargetWithoutFollowingIt) {
  for (const Writer& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    const fs::path folder = CaseFolder(writer.name);
    WriteRaw(folder / "victim", "victim");
    // The target is a symbolic link to another file. The writer must put a regular file in the
    // link's place and leave the file it pointed to unchanged.
    fs::create_symlink(folder / "victim", folder / "target");
    ASSERT_TRUE(writer.write(folder / "target", "new"));
    EXPECT_FALSE(fs::is_symlink(folder / "target"));
    EXPECT_EQ(ReadRaw(folder / "target"), "new");
    EXPECT_EQ(ReadRaw(folder / "victim"), "victim");
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"target", "victim"}));
  }
}

TEST_F(FilesTest, FailedWritesLeaveTheTargetAndNoTemporary) {
  struct Case {
    const char* name;
    // Prepares the folder and returns the target, whose write must then fail.
    std::function<fs::path(const fs::path& folder)> arrange;
  };
  // In both setups the write must fail: the parent path is a file, or the target is a folder with
  // content that cannot be replaced.
  const Case kCases[] = {
      {"a regular file where the parent folder should be",
       [](const fs::path& folder) {
         WriteRaw(folder / "parent", "a file, not a folder");
         return folder / "parent" / "target";
       }},
      {"a non-empty folder at the target",
       [](const fs::path& folder) {
         fs::create_directories(folder / "target" / "inside");
         return folder / "target";
       }},
  };
  for (const Writer& writer : kWriters) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(writer.name) + ": " + c.name);
      const fs::path folder = CaseFolder(std::string(writer.name) + "/" + c.name);
      const fs::path target = c.arrange(folder);
      const std::vector<std::string> before = Names(folder);
      EXPECT_FALSE(writer.write(target, "new"));
      // Comparing listings before and after catches a temporary left beside the target.
      EXPECT_EQ(Names(folder), before);
      // The non-empty folder must still hold its entry.
      if (fs::is_directory(target)) {
        EXPECT_EQ(Names(target), std::vector<std::string>{"inside"});
      }
    }
  }
}

// Lowers this process's file-size limit for one scope: writes past it fail with EFBIG, as on a full
// disk. The signal that such a write raises is ignored meanwhile.
class FileSizeLimit {
 public:
  // Saves the current limit and the SIGXFSZ handler before lowering the soft limit. Without
  // ignoring the signal, a write past the limit would end the test process rather than fail.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &mSaved);
    mSavedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = mSaved;
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  // Puts back the saved limit and handler, so later tests write without a bound.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &mSaved);
    std::signal(SIGXFSZ, mSavedHandler);
  }

 private:
  // Limit and handler as they were before construction, restored by the destructor.
  rlimit mSaved{};
  void (*mSavedHandler)(int) = nullptr;
};

TEST_F(FilesTest, AWriteThatFailsHalfwayIsReportedAndLeavesTheOldFile) {
  for (const Writer& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    const fs::path folder = CaseFolder(writer.name);
    WriteRaw(folder / "target", "old content");
    {
      // The limit of 4096 bytes lets the 20000-byte write start and then fail partway. The limit
      // is lifted again at the end of the block, before the checks read files.
      const FileSizeLimit limit(4096);
      EXPECT_FALSE(writer.write(folder / "target", BinaryBytes(20000)));
    }
    // The old content must still be whole, and no partial temporary may remain.
    EXPECT_EQ(ReadRaw(folder / "target"), "old content");
    EXPECT_EQ(Names(folder), std::vector<std::string>{"target"});
  }
}

TEST_F(FilesTest, WriteFileAtomicallyReportsTheTargetAndKeepsTheErrorOnSuccess) {
  // Neither folder exists yet, and one has a UTF-8 name, so creation of the missing folders is
  // part of the success.
  const fs::path target = mRoot / "Pr\xC3\xA9sets" / "Pad.ulpreset";
  std::string error = "untouched";
  ASSERT_TRUE(WriteFileAtomically(target, "content", error));
  // Success leaves the caller's error string as it was.
  EXPECT_EQ(error, "untouched");

  WriteRaw(mRoot / "blocker", "");
  // A regular file named as a parent folder makes the write fail. The message must name the full
  // target path.
  const fs::path blocked = mRoot / "blocker" / "Pad.ulpreset";
  EXPECT_FALSE(WriteFileAtomically(blocked, "content", error));
  EXPECT_EQ(error, "could not write " + blocked.string());
}

TEST_F(FilesTest, WriteFileAtomicallyNeverWritesThroughAStaleTemporary) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& partial, const fs::path& victim)> leave;
  };
  const Case kCases[] = {
      {"a link to another file",
       [](const fs::path& partial, const fs::path& victim) { fs::create_symlink(victim, partial); }},
      {"a hard link to another file",
       [](const fs::path& partial, const fs::path& victim) { fs::create_hard_link(victim, partial); }},
      {"a left-over partial file",
       [](const fs::path& partial, const fs::path&) { WriteRaw(partial, "junk"); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = CaseFolder(c.name);
    WriteRaw(folder / "victim", "victim");
    // A stale file or link sits at the target's name plus ".partial". A writer that opened that
    // name and wrote through it would change the victim.
    c.leave(folder / "Pad.ulpreset.partial", folder / "victim");
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(folder / "Pad.ulpreset", "preset", error)) << error;
    EXPECT_EQ(ReadRaw(folder / "Pad.ulpreset"), "preset");
    EXPECT_EQ(ReadRaw(folder / "victim"), "victim");
    // The stale ".partial" entry is gone afterwards, and only the target and the victim remain.
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"Pad.ulpreset", "victim"}));
  }
}

// Six threads each replace the same file 40 times. Each content has its own letter and length,
// from 3000 'a's to 3500 'f's, so a mix of two writes matches none of them.
TEST_F(FilesTest, ConcurrentTextWritersNeverMixTheirContent) {
  constexpr int kThreads = 6;
  constexpr int kWritesEach = 40;
  const fs::path target = mRoot / "updates.json";
  std::vector<std::string> contents;
  for (int t = 0; t < kThreads; ++t)
    contents.push_back(std::string(3000 + 100 * t, static_cast<char>('a' + t)));

  std::vector<int> failures(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kWritesEach; ++i)
        if (!WriteTextFileAtomically(target, contents[t])) ++failures[t];
    });
  for (std::thread& thread : threads) thread.join();

  // No single write may fail, even while other threads replace the same target.
  EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
  const std::string final = ReadRaw(target);
  // The final file must equal one thread's content exactly.
  EXPECT_NE(std::find(contents.begin(), contents.end(), final), contents.end());
  // The root must hold only the target; any temporary left by a thread would show up here.
  EXPECT_EQ(Names(mRoot), std::vector<std::string>{"updates.json"});
}

TEST_F(FilesTest, DeleteFileReportingRemovesOnlyWhatIsThere) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> arrange;
    bool removed;
  };
  // A missing file and a folder with content are reported as failures. A regular file and an empty
  // folder are removed.
  const Case kCases[] = {
      {"Pad.ulpreset", [](const fs::path& p) { WriteRaw(p, "x"); }, true},
      {"Pr\xC3\xA9set.ulpreset", [](const fs::path&) {}, false},
      {"empty-folder", [](const fs::path& p) { fs::create_directory(p); }, true},
      {"full-folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const fs::path path = mRoot / c.name;
    c.arrange(path);
    const bool existed = fs::exists(path);
    std::string error = "untouched";
    EXPECT_EQ(DeleteFileReporting(path, error), c.removed);
    // The failure message names the entry as the test gave it, "could not delete " followed by the
    // name. A success leaves the error untouched.
    EXPECT_EQ(error, c.removed ? "untouched" : std::string("could not delete ") + c.name);
    EXPECT_EQ(fs::exists(path), existed && !c.removed);
    // Once nothing is there, a second delete never claims success.
    error.clear();
    if (!fs::exists(path)) {
      // Deleting a path that no longer exists is reported as a failure with the same message.
      EXPECT_FALSE(DeleteFileReporting(path, error));
      EXPECT_EQ(error, std::string("could not delete ") + c.name);
    }
  }
}

TEST_F(FilesTest, DeleteFileReportingRemovesALinkNotItsTarget) {
  WriteRaw(mRoot / "real", "kept");
  fs::create_symlink(mRoot / "real", mRoot / "link");
  std::string error;
  // Deleting a link removes only the link. Its target keeps its content.
  EXPECT_TRUE(DeleteFileReporting(mRoot / "link", error));
  EXPECT_EQ(ReadRaw(mRoot / "real"), "kept");
  EXPECT_EQ(Names(mRoot), std::vector<std::string>{"real"});
}

TEST_F(FilesTest, ListFilesWithExtensionListsRegularFilesOneLevelDeep) {
  const fs::path folder = mRoot / "Presets";
  fs::create_directories(folder / "Nested");
  fs::create_directory(folder / "Sub.ulpreset");
  // Only names ending in exactly ".ulpreset", in that case and with a stem before it, are listed:
  // "A.b.ulpreset" and "Two..ulpreset" are listed, while ".ulpreset", other letter cases, a
  // trailing space or ".bak" suffix, and the file in the nested folder are not.
  for (const char* name : {"Pad.ulpreset", "A.b.ulpreset", "Two..ulpreset", ".ulpreset", "Pad.ULPRESET",
                           "Pad.Ulpreset", "Pad.ulpreset.bak", "Padulpreset", "Pad.ulpreset ",
                           "Nested/Deep.ulpreset"})
    WriteRaw(folder / name, "x");
  // A link to a regular file is listed under its own path. Links to a folder, dangling links and
  // the pipe are not listed.
  fs::create_symlink(folder / "Pad.ulpreset", folder / "Link.ulpreset");
  fs::create_symlink(folder / "Sub.ulpreset", folder / "FolderLink.ulpreset");
  fs::create_symlink(folder / "nowhere", folder / "Dangling.ulpreset");
  ASSERT_EQ(mkfifo((folder / "Pipe.ulpreset").c_str(), 0600), 0);

  std::vector<fs::path> listed = ListFilesWithExtension(folder, ".ulpreset");
  // The listing's order is not relied on, so it is sorted before comparison.
  std::sort(listed.begin(), listed.end());
  const std::vector<fs::path> expected = {folder / "A.b.ulpreset", folder / "Link.ulpreset",
                                          folder / "Pad.ulpreset", folder / "Two..ulpreset"};
  EXPECT_EQ(listed, expected);

  // A link to the folder lists the same files, under the link's path.
  fs::create_symlink(folder, mRoot / "PresetsLink");
  // Listing through a link to the folder finds the same four files.
  EXPECT_EQ(ListFilesWithExtension(mRoot / "PresetsLink", ".ulpreset").size(), expected.size());
}

TEST_F(FilesTest, ListFilesWithExtensionOfNoFolderIsEmpty) {
  WriteRaw(mRoot / "file.ulpreset", "x");
  EXPECT_TRUE(ListFilesWithExtension(mRoot / "missing", ".ulpreset").empty());
  // A missing path and a regular file both give an empty list rather than an error.
  EXPECT_TRUE(ListFilesWithExtension(mRoot / "file.ulpreset", ".ulpreset").empty());
}

}  // namespace
}  // namespace halvorsk::platform
