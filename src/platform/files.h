#pragma once
// Small-file facilities of the preset store and the update check: reading a small file whole, two
// writers that replace a file atomically through a temporary in the same folder, listing a folder
// by extension, and deletion with an error text. No state, no lock; any thread may call them.
// Nothing throws for a file-system failure except ListFilesWithExtension while it walks a folder.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace halvorsk::platform {

// Longest file that ReadSmallFile returns; the update check's cached feeds are capped alike.
inline constexpr std::size_t kSmallFileMaxBytes = 65536;

// The bytes of a regular file (links followed) of at most kSmallFileMaxBytes; empty for a missing,
// longer or unreadable file and for anything that is not a regular file (folder, device, pipe).
// Reads at most one byte past the limit, so a huge or endless file costs nothing.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& path);

// Writes bytes to target + ".partial", then renames that over the target. Creates missing parent
// folders. On failure: false, error = "could not write " + the target path, the target untouched
// and no temporary left. Meant for one writer per target at a time (the plug-in's [host-call lock] steps).
bool WriteFileAtomically(const std::filesystem::path& target, const std::string& bytes, std::string& error);

// As WriteFileAtomically, without an error text, through a temporary named after the target with
// ".tmp-" and a random number, so that concurrent writers of one target (several instances or
// processes) never share a temporary; the last rename wins.
bool WriteTextFileAtomically(const std::filesystem::path& target, const std::string& text);

// Removes a file (or an empty folder). True only when something was removed; otherwise
// error = "could not delete " + the path's file name.
bool DeleteFileReporting(const std::filesystem::path& path, std::string& error);

// Full paths of the regular files (links followed) directly in the folder whose extension equals
// `extension` exactly ("Pad.ulpreset" has ".ulpreset", ".ulpreset" alone has none), unsorted.
// A missing or unreadable folder gives an empty list; an error while walking it throws
// std::filesystem::filesystem_error.
std::vector<std::filesystem::path> ListFilesWithExtension(const std::filesystem::path& folder,
                                                          const std::string& extension);

}  // namespace halvorsk::platform
