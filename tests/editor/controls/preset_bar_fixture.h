#pragma once
// The preset bar on the headless editor, over (0, 0)-(880, 32) of an 880 x 628 window with the
// editor's style, working a recording fake of the preset store; and the zone rectangles as the
// bar's own numbers give them (rounded to two decimals there).

#include <algorithm>
#include <string>
#include <vector>

#include "framework/igraphics/resources.h"
#include "src/editor/controls/preset_bar_control.h"
#include "tests/editor/controls_test_support.h"

namespace halvorsk::controls::test {

// The zones of the editor's bar, x from and to, to two decimals; all from y 5.76 to 26.24.
struct ZoneSpan {
  float l, r;
};
inline constexpr float kZoneTop = 5.76f, kZoneBottom = 26.24f;
inline constexpr ZoneSpan kPrevSpan{22.27f, 42.75f}, kNameSpan{42.75f, 252.75f}, kNextSpan{252.75f, 273.23f},
    kSaveSpan{283.47f, 353.10f}, kSaveAsSpan{356.37f, 426.01f}, kDeleteSpan{429.28f, 498.92f},
    kMenuSpan{837.05f, 857.53f};
// The name text's room: the field less the pad (5.76) on either side.
inline constexpr float kNameTextWidth = 210.f - 2.f * 5.76f;

inline float Mid(const ZoneSpan& s) { return 0.5f * (s.l + s.r); }
inline constexpr float kMidY = 16.f;

// Presets as a list of names and a current one; records what the bar asks of it.
struct FakePresetStore {
  std::vector<std::string> names;
  std::string current;
  bool modified = false;
  Log calls;       // "load X", "save X", "delete X"
  int lists = 0;   // how often the names were fetched

  PresetBarCallbacks Callbacks() {
    PresetBarCallbacks c;
    c.listPresetNames = [this] {
      ++lists;
      return names;
    };
    c.getCurrentPresetName = [this] { return current; };
    c.loadPresetByName = [this](const std::string& name) {
      calls.push_back("load " + name);
      current = name;
    };
    c.savePresetAs = [this](const std::string& name) {
      calls.push_back("save " + name);
      if (std::find(names.begin(), names.end(), name) == names.end()) {
        names.push_back(name);
        std::sort(names.begin(), names.end());
      }
      current = name;
    };
    c.deletePresetByName = [this](const std::string& name) {
      calls.push_back("delete " + name);
      names.erase(std::remove(names.begin(), names.end(), name), names.end());
    };
    c.isCurrentPresetModified = [this] { return modified; };
    return c;
  }
};

struct BarEditor {
  explicit BarEditor(float scale = 1.f, bool withMenu = true) : e(scale, 880, 628) {
    e.g.LoadFont("Roboto-Regular", kRobotoRegularFile);
    e.g.EnableMouseOver(true);
    PresetBarControl::MenuFunc menu;
    if (withMenu) menu = [this](const IRECT& anchor) { menuAnchors.push_back(anchor); };
    bar = e.Attach(new PresetBarControl(kPresetBarRect, PresetBarStyle{}, store.Callbacks(), menu));
  }

  void Click(float x, float y = kMidY, const IMouseMod& mod = kLeft) {
    e.g.OnMouseOver(x, y, {});
    e.g.OnMouseDown(x, y, mod);
    e.g.OnMouseUp(x, y, mod);
  }
  void Move(float x, float y = kMidY) { e.g.OnMouseOver(x, y, {}); }
  void Key(int vk) { e.g.OnKeyDown({"", vk, {}}); }

  // One frame with the log on: the bar's own calls.
  std::vector<DrawCall> Frame() {
    DrawLogged(e);
    std::vector<DrawCall> own;
    for (const DrawCall& c : e.g.GetDrawLog())
      if (c.control == bar) own.push_back(c);
    return own;
  }
  // The texts the bar drew, in order: the name, then Save, Save as and Delete.
  std::vector<DrawCall> Texts() {
    std::vector<DrawCall> texts;
    for (const DrawCall& c : Frame())
      if (c.op == EDrawOp::DrawText) texts.push_back(c);
    return texts;
  }

  FakePresetStore store;  // before the bar, which holds its callbacks
  HeadlessEditor e;
  PresetBarControl* bar = nullptr;
  std::vector<IRECT> menuAnchors;
};

}  // namespace halvorsk::controls::test
