#pragma once
#include <string>
#include <vector>

namespace iplug::igraphics::test {
// The addresses the graphics tests' launcher was handed, in order.
std::vector<std::string>& LaunchedURLs();
}  // namespace iplug::igraphics::test
