/*
 * Keeps one map from resource name to bytes, seeded with the two embedded Roboto fonts.
 * Registering and finding both hold the registry's mutex, so either may run on any thread.
 */
#include "framework/igraphics/resources.h"

#include <map>
#include <mutex>

// The fonts embedded by framework/igraphics/CMakeLists.txt.
extern const unsigned char kRobotoRegularTtf[];
extern const std::size_t kRobotoRegularTtf_size;
extern const unsigned char kRobotoCondensedBoldTtf[];
extern const std::size_t kRobotoCondensedBoldTtf_size;

namespace iplug::igraphics {
namespace {

struct Registry {
  std::mutex mutex;  // editors of several instances may open on different host threads
  std::map<std::string, std::span<const unsigned char>> entries{
      {kRobotoRegularFile, {kRobotoRegularTtf, kRobotoRegularTtf_size}},
      {kRobotoCondensedBoldFile, {kRobotoCondensedBoldTtf, kRobotoCondensedBoldTtf_size}},
  };
};

// A static inside the function is built on first use, so the map exists before any registration or
// lookup, whatever the order of static initialisation.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void RegisterResource(const std::string& name, std::span<const unsigned char> data) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  r.entries[name] = data;
}

std::span<const unsigned char> FindResource(const std::string& name) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  const auto it = r.entries.find(name);
  return it == r.entries.end() ? std::span<const unsigned char>{} : it->second;
}

}  // namespace iplug::igraphics
