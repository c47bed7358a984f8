/*
 * A hidden control that ignores the mouse and owns the settings popup. ShowSettingsMenu rebuilds
 * the menu from the callbacks on every open, then shows it at the anchor. OnPopupMenuSelection
 * maps the chosen item's flat index back to an accent colour, a window scale or an update item.
 * The indices count separators, so the offset constants must follow BuildMenu's item order.
 */
#include "src/editor/menus/settings_menu.h"

#include <cmath>
#include <utility>

#include "framework/igraphics/igraphics.h"
#include "src/editor/menus/window_scales.h"
#include "src/editor/styles/accent_colors.h"

using iplug::igraphics::IPopupMenu;
using iplug::igraphics::IRECT;

namespace {

// The menu's item indices, separators counted: colours, separator, scales, separator, then the
// update check's two items, then the version line.
constexpr int kFirstColorItem = 0;
// One past the last colour, for the separator; for example, with 8 colours the scales start at
// index 9.
constexpr int kFirstScaleItem = static_cast<int>(kAccentColors.size()) + 1;
// Past the scales and their separator; this relies on buildUpdateItems adding its items right
// here.
constexpr int kFirstUpdateItem = kFirstScaleItem + static_cast<int>(kWindowScales.size()) + 1;
// Only these two indices dispatch to onUpdateItem. The version line after them is disabled.
constexpr int kUpdateItemCount = 2;

// A scale item is checked this close to the current scale; the corner grip reaches any scale.
constexpr float kScaleCheckTolerance = 0.02f;

constexpr char kVersionPrefix[] = "Ulvaren ";

bool InRange(int index, int first, int count) { return index >= first && index < first + count; }

}  // namespace

SettingsMenuControl::SettingsMenuControl(SettingsMenuCallbacks&& callbacks, const char* version)
    : IControl(IRECT()), mCallbacks(std::move(callbacks)), mVersion(version != nullptr ? version : "") {
  // With no mouse input and nothing drawn, the control exists only to receive the popup's
  // selection.
  SetIgnoreMouse(true);
  Hide(true);
}

void SettingsMenuControl::BuildMenu() {
  using Item = IPopupMenu::Item;
  mMenu.Clear();
  // Without a getter, the first colour is checked.
  const int current = mCallbacks.getAccentColorIndex ? mCallbacks.getAccentColorIndex() : 0;
  for (int i = 0; i < static_cast<int>(kAccentColors.size()); ++i) {
    mMenu.AddItem(kAccentColors[i].name, -1, i == current ? Item::kChecked : Item::kNoFlags);
  }
  mMenu.AddSeparator();
  // Without a getter, scale 1 is assumed. A row is checked within 0.02, so a current scale of 1.49
  // checks a row of 1.5.
  const float scale = mCallbacks.getWindowScale ? mCallbacks.getWindowScale() : 1.0f;
  for (const WindowScale& row : kWindowScales) {
    mMenu.AddItem(row.name, -1, std::fabs(scale - row.scale) < kScaleCheckTolerance ? Item::kChecked : Item::kNoFlags);
  }
  mMenu.AddSeparator();
  if (mCallbacks.buildUpdateItems) mCallbacks.buildUpdateItems(mMenu);
  // Disabled, so choosing the version line can never reach a callback.
  mMenu.AddItem((kVersionPrefix + mVersion).c_str(), -1, Item::kDisabled);
}

void SettingsMenuControl::ShowSettingsMenu(const IRECT& anchor) {
  BuildMenu();
  // Rebuilding before each open keeps the check marks current.
  if (iplug::igraphics::IGraphics* ui = GetUI()) ui->CreatePopupMenu(*this, mMenu, anchor, 0);
}

void SettingsMenuControl::OnPopupMenuSelection(IPopupMenu* menu, int /*valIdx*/) {
  if (menu == nullptr) return;
  const int k = menu->GetChosenItemIdx();
  if (InRange(k, kFirstColorItem, static_cast<int>(kAccentColors.size()))) {
    if (mCallbacks.setAccentColorIndex) mCallbacks.setAccentColorIndex(k - kFirstColorItem);
  } else if (InRange(k, kFirstScaleItem, static_cast<int>(kWindowScales.size()))) {
    // The scale comes from the table at the same offset, not from the item's label.
    if (mCallbacks.setWindowScale) mCallbacks.setWindowScale(kWindowScales[static_cast<std::size_t>(k - kFirstScaleItem)].scale);
  } else if (InRange(k, kFirstUpdateItem, kUpdateItemCount)) {
    if (mCallbacks.onUpdateItem) mCallbacks.onUpdateItem(k - kFirstUpdateItem);
  }
}
