#pragma once
// The preset bar: the strip across the top of the editor from which the user works the preset
// store. It shows the current preset's name ("*" after it while the parameters differ from the
// preset), steps to the previous or next preset with wrap-around, lists the presets in a popup
// menu, saves over the current preset, saves under a typed name, deletes the current preset on a
// second click, and opens the settings menu from its right end. It knows nothing of files: it
// works through PresetBarCallbacks and the menu callback. Bound to no parameter, it takes every
// mouse button alike. [editor] only.

#include <functional>
#include <string>
#include <vector>

#include "framework/igraphics/icontrol.h"
#include "framework/igraphics/ipopupmenu.h"
#include "src/editor/controls/preset_bar_callbacks.h"
#include "src/editor/controls/preset_bar_layout.h"
#include "src/editor/controls/preset_bar_style.h"

namespace halvorsk::controls {

using iplug::igraphics::IControl;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IMouseMod;
using iplug::igraphics::IPopupMenu;

class PresetBarControl : public IControl {
 public:
  // Opens the settings menu next to the given rectangle (the menu button's).
  using MenuFunc = std::function<void(const IRECT& anchor)>;

  // Without a menu function the bar has no menu button.
  PresetBarControl(const IRECT& bounds, PresetBarStyle style, const PresetBarCallbacks& callbacks,
                   MenuFunc menuFunc);

  void Draw(IGraphics& g) override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseOver(float x, float y, const IMouseMod& mod) override;
  void OnMouseOut() override;
  void OnPopupMenuSelection(IPopupMenu* menu, int valIdx) override;
  // Closing the name entry by leaving it untouched saves nothing; every other ending commits.
  void OnTextEntryEnded(const char* str, int valIdx, const iplug::igraphics::TextEntryEnding& ending) override;
  // Saves the typed name, trimmed of blanks at both ends.
  void OnTextEntryCompletion(const char* str, int valIdx) override;

  PresetBarLayout GetLayout() const;
  PresetBarZone ZoneAt(float x, float y) const;
  // Fetches the names again; returns them.
  const std::vector<std::string>& RefreshPresetList();
  // Loads the previous (-1) or next (+1) preset, wrapping around both ends.
  void StepPreset(int direction);
  void ShowPresetMenu();
  void BeginNameEntry();
  // text cut with "…" to maxWidth, cached on the text and the width (within half a pixel), so a
  // long name is measured again only when it or the field changes.
  const std::string& FitTextWithEllipsis(const IGraphics& g, const IText& style, const std::string& text,
                                         float maxWidth);

  // The name Delete was clicked once for (empty: not armed), the names as last fetched, and the
  // preset menu as last built.
  const std::string& GetArmedDeleteName() const { return mArmedDeleteName; }
  const std::vector<std::string>& GetPresetNames() const { return mPresetNames; }
  const IPopupMenu& GetMenu() const { return mMenu; }

 private:
  std::string CurrentName() const;
  void DrawArrowButton(IGraphics& g, const IRECT& rect, bool previous, bool hovered, bool enabled);
  void DrawPillButton(IGraphics& g, const IRECT& rect, const char* label, bool hovered, bool enabled, bool danger);
  void DrawMenuIcon(IGraphics& g, const IRECT& rect, bool hovered);
  void ClickDelete();

  PresetBarStyle mStyle;
  PresetBarCallbacks mCallbacks;
  MenuFunc mMenuFunc;
  IPopupMenu mMenu;
  std::vector<std::string> mMenuNames;  // as listed in the menu last opened; a choice indexes them
  std::string mArmedDeleteName;         // Delete was clicked once for this name; empty: not armed
  std::vector<std::string> mPresetNames;
  bool mHasPresets = false;
  bool mListLoaded = false;  // the names were fetched at least once
  std::string mFitSource;    // the last fitting's text and width (the cache's key) and result
  std::string mFitResult;
  float mFitWidth = -1.f;
  int mHoverZone = kZoneNone;
};

}  // namespace halvorsk::controls
