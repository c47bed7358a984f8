#pragma once
// Named resources built into the module (fonts, the logo): IGraphics::LoadFont and LoadSVG find
// their files here by name. The two Roboto fonts are always present; the editor registers its own.

#include <cstddef>
#include <span>
#include <string>

namespace iplug::igraphics {

inline constexpr const char* kRobotoRegularFile = "Roboto-Regular.ttf";
inline constexpr const char* kRobotoCondensedBoldFile = "RobotoCondensed-Bold.ttf";

// Makes data known under name; the bytes must outlive every use (a static array).
// A second registration of a name replaces the first. [any] (a lock of its own), before the
// editor that uses the name opens.
void RegisterResource(const std::string& name, std::span<const unsigned char> data);

// The bytes registered under name; empty when there are none.
std::span<const unsigned char> FindResource(const std::string& name);

}  // namespace iplug::igraphics
