#include "src/platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <exception>
#include <random>
#include <system_error>

namespace halvorsk::platform {
namespace fs = std::filesystem;
namespace {

// Closes its descriptor on every way out of ReadSmallFile.
class ReadDescriptor {
 public:
  explicit ReadDescriptor(int fd) : mFd(fd) {}
  ReadDescriptor(const ReadDescriptor&) = delete;
  ReadDescriptor& operator=(const ReadDescriptor&) = delete;
  ~ReadDescriptor() {
    if (mFd >= 0) ::close(mFd);
  }
  int Get() const { return mFd; }

 private:
  int mFd;
};

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

void RemoveQuietly(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

// A failure shows later, when the temporary cannot be created.
void CreateParentFolders(const fs::path& target) {
  std::error_code ignored;
  const fs::path parent = target.parent_path();
  if (!parent.empty()) fs::create_directories(parent, ignored);
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

// The bytes must be on disk before the rename makes them the target, or a crash could leave an
// empty target in place of the old file. File systems that cannot sync at all are let through.
bool SyncToDisk(int fd) {
  if (::fsync(fd) == 0) return true;
  return errno == EINVAL || errno == ENOTSUP || errno == ENOSYS;
}

// Creates the temporary anew, never through a link and never over an existing file, and fills it.
// On any failure, the failed close included, what it created is removed again.
bool WriteNewFile(const fs::path& temporary, const std::string& bytes) {
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes) && SyncToDisk(fd);
  if (::close(fd) != 0) ok = false;
  if (!ok) RemoveQuietly(temporary);
  return ok;
}

// One rename replaces the target (a link at the target is replaced, not followed).
bool ReplaceWith(const fs::path& temporary, const fs::path& target) {
  std::error_code error;
  fs::rename(temporary, target, error);
  if (!error) return true;
  RemoveQuietly(temporary);
  return false;
}

std::optional<std::uint32_t> DrawRandom() {
  try {
    std::random_device device;
    return static_cast<std::uint32_t>(device());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> ReadSmallFile(const fs::path& path) {
  // Checked before opening, so that no device is ever opened; checked again on the open file, so
  // that nothing swapped in between is read. O_NONBLOCK keeps the open of a pipe from waiting.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  const ReadDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.Get() < 0) return std::nullopt;
  if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;

  // One byte more than allowed tells a file at the limit from a longer one.
  std::string bytes(kSmallFileMaxBytes + 1, '\0');
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t n = ::read(file.Get(), bytes.data() + filled, bytes.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  if (filled > kSmallFileMaxBytes) return std::nullopt;
  bytes.resize(filled);
  return bytes;
}

bool WriteFileAtomically(const fs::path& target, const std::string& bytes, std::string& error) {
  CreateParentFolders(target);
  fs::path temporary = target;
  temporary += ".partial";
  // A temporary left behind by an interrupted write is removed, never reused: it may be a link now.
  RemoveQuietly(temporary);
  if (WriteNewFile(temporary, bytes) && ReplaceWith(temporary, target)) return true;
  error = "could not write " + Utf8(target);
  return false;
}

bool WriteTextFileAtomically(const fs::path& target, const std::string& text) {
  CreateParentFolders(target);
  const std::optional<std::uint32_t> number = DrawRandom();
  if (!number) return false;
  fs::path name = target.filename();
  name += ".tmp-" + std::to_string(*number);
  const fs::path temporary = target.parent_path() / name;
  return WriteNewFile(temporary, text) && ReplaceWith(temporary, target);
}

bool DeleteFileReporting(const fs::path& path, std::string& error) {
  std::error_code failure;
  const bool removed = fs::remove(path, failure);
  if (removed && !failure) return true;
  error = "could not delete " + Utf8(path.filename());
  return false;
}

std::vector<fs::path> ListFilesWithExtension(const fs::path& folder, const std::string& extension) {
  std::vector<fs::path> files;
  std::error_code error;
  if (!fs::is_directory(fs::status(folder, error))) return files;
  fs::directory_iterator entry(folder, error);
  if (error) return files;
  const fs::path wanted(extension);
  for (const fs::directory_iterator end; entry != end;) {
    std::error_code statusError;
    const bool regular = fs::is_regular_file(entry->status(statusError));
    if (regular && entry->path().filename().extension().native() == wanted.native())
      files.push_back(entry->path());
    entry.increment(error);
    if (error) throw fs::filesystem_error("directory_iterator::operator++", error);
  }
  return files;
}

}  // namespace halvorsk::platform
