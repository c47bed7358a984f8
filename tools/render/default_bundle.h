#pragma once
// Where ulvaren-render finds the module when no --plugin is given: the one installed for the
// user, else the one in the build tree the tool was built in.

#include <filesystem>

namespace ulvaren::tools {

inline constexpr char kDefaultBundleName[] = "Ulvaren.vst3";

// ~/.vst3/Ulvaren.vst3 when it exists, else buildBundle when it exists (it may be empty: a
// build without the module). Throws ToolFailure (bad input) naming both places otherwise.
std::filesystem::path FindDefaultBundle(const std::filesystem::path& buildBundle);

}  // namespace ulvaren::tools
