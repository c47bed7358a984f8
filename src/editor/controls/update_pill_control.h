#pragma once
// The update pill: "<version> AVAILABLE" in a rounded pill at the right of its rectangle while the
// update check publishes a newer version, opening the release page when clicked; nothing drawn
// and no clicks taken otherwise. It polls the check at every frame through IsDirty and tells the
// layout whenever the pill's rectangle changes, so the title beside it can make room. [editor];
// the check's lock is held only inside its accessors, never while measuring or drawing.

#include <cstdint>
#include <functional>
#include <string>

#include "framework/igraphics/icolor.h"
#include "framework/igraphics/icontrol.h"
#include "framework/igraphics/irect.h"
#include "framework/igraphics/itext.h"
#include "src/updates/update_check.h"

namespace halvorsk::controls {

struct UpdatePillStyle {
  iplug::igraphics::IColor fill;
  iplug::igraphics::IColor hoverFill;
  iplug::igraphics::IColor textColor;
  iplug::igraphics::IText text;  // measured and drawn with; its colour gives way to textColor
};

class UpdatePillControl : public iplug::igraphics::IControl {
 public:
  // Called with the pill's new rectangle, the empty one when no pill is shown.
  using ResizeFunction = std::function<void(const iplug::igraphics::IRECT& pill)>;

  // check is not owned and must outlive the control (the plug-in keeps it longer than any editor);
  // null shows nothing. onResize may be empty.
  UpdatePillControl(const iplug::igraphics::IRECT& bounds, const UpdatePillStyle& style,
                    halvorsk::updates::UpdateCheck* check, ResizeFunction onResize);

  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseOver(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseOut() override;
  void OnResize() override;
  void Draw(iplug::igraphics::IGraphics& g) override;
  void SetText(const iplug::igraphics::IText& text) override;
  bool IsHit(float x, float y) const override;
  // One lock and one integer read; a moved change count refreshes the pill and marks it dirty.
  void OnFrame() override;

  const iplug::igraphics::IRECT& GetPillRECT() const { return mPillRect; }
  const std::string& GetLabel() const { return mLabel; }

 private:
  // Copies the published update and places the pill for it; mOnResize when the rectangle moved.
  void RefreshFromUpdateCheck();

  UpdatePillStyle mStyle;
  halvorsk::updates::UpdateCheck* mCheck;
  ResizeFunction mOnResize;
  std::int32_t mLastChange = -1;
  iplug::igraphics::IRECT mPillRect;
  std::string mLabel;
  std::string mUrl;
  bool mHover = false;
};

}  // namespace halvorsk::controls
