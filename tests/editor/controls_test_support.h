#pragma once
// Helpers for the editor's control tests: the draw calls of one control, and a check that every
// value the recording delegate was sent lies inside a host gesture of its parameter.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/igraphics/graphics_fixture.h"

namespace halvorsk::controls::test {

using namespace iplug::igraphics;
using iplug::igraphics::test::HeadlessEditor;
using Log = std::vector<std::string>;

inline const IMouseMod kLeft(true);
inline const IMouseMod kRight(false, true);

// The calls of op that control made in the draw log, in order.
inline std::vector<DrawCall> CallsOf(const IGraphics& g, const IControl* control, EDrawOp op) {
  std::vector<DrawCall> out;
  for (const DrawCall& c : g.GetDrawLog())
    if (c.control == control && c.op == op) out.push_back(c);
  return out;
}

// Draws one frame with everything dirty and the log on, from an empty log.
inline void DrawLogged(HeadlessEditor& e) {
  e.g.EnableDrawLog(true);
  e.g.ClearDrawLog();
  e.g.SetAllControlsDirty();
  e.g.DrawFrame();
}

// A key that types text, or an editing key.
inline IKeyPress Typed(const std::string& text) { return IKeyPress{text, kVK_NONE, IMouseMod()}; }
inline IKeyPress Key(int vk) { return IKeyPress{"", vk, IMouseMod()}; }

// A click: press and release at one point.
inline void Click(HeadlessEditor& e, float x, float y, const IMouseMod& mod = kLeft) {
  e.g.OnMouseDown(x, y, mod);
  e.g.OnMouseUp(x, y, mod);
}

// Two presses, the second taken by the window as a double-click, each with its release.
inline void DoubleClick(HeadlessEditor& e, float x, float y, const IMouseMod& mod = kLeft) {
  Click(e, x, y, mod);
  e.g.OnMouseDblClick(x, y, mod);
  e.g.OnMouseUp(x, y, mod);
}

// Every "value p ..." of the recording delegate's log sits between "begin p" and "end p".
inline ::testing::AssertionResult ValuesInsideGestures(const Log& log) {
  std::multiset<int> open;
  for (const std::string& line : log) {
    std::istringstream in(line);
    std::string kind;
    int param = -1;
    in >> kind >> param;
    if (kind == "begin") open.insert(param);
    if (kind == "end") {
      const auto it = open.find(param);
      if (it == open.end()) return ::testing::AssertionFailure() << "end without begin: " << line;
      open.erase(it);
    }
    if (kind == "value" && !open.contains(param)) return ::testing::AssertionFailure() << "outside a gesture: " << line;
  }
  if (!open.empty()) return ::testing::AssertionFailure() << "a gesture left open";
  return ::testing::AssertionSuccess();
}

}  // namespace halvorsk::controls::test
