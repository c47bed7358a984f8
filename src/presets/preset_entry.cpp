/*
 * The move constructor hands off to move assignment, which skips a self-move and clears each
 * source field after taking it.
 */
#include "src/presets/preset_entry.h"

#include <utility>

PresetEntry::PresetEntry(PresetEntry&& other) noexcept { *this = std::move(other); }

PresetEntry& PresetEntry::operator=(PresetEntry&& other) noexcept {
  if (this == &other) return *this;
  name = std::move(other.name);
  state = std::move(other.state);
  path = std::move(other.path);
  other.name.clear();
  other.state.clear();
  other.path.clear();
  return *this;
}
