#pragma once
// The update check's two items in the editor's settings menu: "Check for updates" with a check
// mark while the check is on, and the separator after it. [editor]

#include <functional>

#include "framework/igraphics/ipopupmenu.h"
#include "src/updates/update_check.h"

namespace halvorsk::updates {

// Appends "Check for updates" (checked while the check is on) and a separator, both without tag.
void BuildUpdateItems(const UpdateCheck& check, iplug::igraphics::IPopupMenu& menu);

// index counts the items BuildUpdateItems added: 0 toggles the check and then calls
// markPillDirty, so the update pill reads the published state again; the separator does nothing.
void OnUpdateItem(UpdateCheck& check, int index, const std::function<void()>& markPillDirty);

}  // namespace halvorsk::updates
