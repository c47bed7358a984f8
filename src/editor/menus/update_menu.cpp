/*
 * Builds the update check's menu items and acts on a chosen one; OnUpdateItem's index counts from
 * the first item BuildUpdateItems appended.
 */
#include "src/editor/menus/update_menu.h"

namespace halvorsk::updates {

namespace {
constexpr int kCheckForUpdatesItem = 0;
}

void BuildUpdateItems(const UpdateCheck& check, iplug::igraphics::IPopupMenu& menu) {
  using Item = iplug::igraphics::IPopupMenu::Item;
  menu.AddItem("Check for updates", -1, check.IsEnabled() ? Item::kChecked : Item::kNoFlags);
  menu.AddSeparator();
}

void OnUpdateItem(UpdateCheck& check, int index, const std::function<void()>& markPillDirty) {
  // Index 1 is the separator; it and any other index leave the check as it is.
  if (index != kCheckForUpdatesItem) return;
  check.SetEnabled(!check.IsEnabled());
  if (markPillDirty) markPillDirty();
}

}  // namespace halvorsk::updates
