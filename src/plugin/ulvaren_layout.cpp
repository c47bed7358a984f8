// The editor's layout (editor thread): the window's background and main panel, the three section
// panels, the header with the track title, the bypass and update pills, the settings menu, the
// preset bar, the logo, the status line and the corner grip. Every run builds every control anew
// with the accent of the moment; what must outlive a rebuild lives in the plug-in.

#include "framework/igraphics/igraphics.h"
#include "framework/igraphics/resources.h"
#include "framework/igraphics/stock_controls.h"
#include "src/editor/controls/corner_scale_control.h"
#include "src/editor/controls/pill_toggle_control.h"
#include "src/editor/controls/preset_bar_control.h"
#include "src/editor/controls/update_pill_control.h"
#include "src/editor/editor_styles.h"
#include "src/editor/settings_menu.h"
#include "src/plugin/control_tags.h"
#include "src/plugin/editor_logo.h"
#include "src/plugin/preset_bar_binding.h"
#include "src/plugin/product.h"
#include "src/plugin/settings_menu_binding.h"
#include "src/plugin/ulvaren.h"

using namespace editor_styles;
using halvorsk::controls::PillToggleControl;
using halvorsk::controls::PresetBarControl;
using halvorsk::controls::PresetBarStyle;
using halvorsk::controls::UpdatePillControl;
using halvorsk::controls::UpdatePillStyle;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IPanelControl;
using iplug::igraphics::IRECT;
using iplug::igraphics::ISVGControl;
using iplug::igraphics::ITextControl;

namespace {

constexpr IRECT kMainPanelRect{14.f, 96.f, 866.f, 574.f};
constexpr float kTitleLeft = 28.f;
constexpr float kTitleTop = 48.f;
constexpr float kTitleBottom = 82.f;
constexpr float kBypassPillLeft = 746.f;
// The title ends this far before the bypass pill, or before the update pill while one shows.
constexpr float kTitleGap = 30.f;
constexpr float kUpdatePillGap = 10.f;
constexpr IRECT kBypassPillRect{kBypassPillLeft, 47.f, 852.f, 77.f};
constexpr IRECT kUpdatePillRect{576.f, 47.f, 736.f, 77.f};
constexpr IRECT kLogoTextRect{28.f, 592.f, 300.f, 610.f};
constexpr IRECT kStatusRect{300.f, 593.f, 852.f, 609.f};
constexpr IRECT kGripRect{866.f, 614.f, 878.f, 626.f};
// The header shows this while the host names no track (the idle tick keeps the same rule).
constexpr char kUntitled[] = "ULVAREN";
constexpr float kPillDotScale = 1.f;

IRECT TitleRect(float right) { return {kTitleLeft, kTitleTop, right, kTitleBottom}; }

}  // namespace

void Ulvaren::LayoutFunc(IGraphics* graphics) {
  if (graphics != nullptr) LayoutUI(graphics);
}

void Ulvaren::LayoutUI(IGraphics* graphics) {
  graphics->LoadFont(kRegularFont, iplug::igraphics::kRobotoRegularFile);
  graphics->LoadFont(kCondensedBoldFont, iplug::igraphics::kRobotoCondensedBoldFile);
  // A new window size only rescales the drawing; the layout is in design pixels.
  graphics->SetLayoutOnResize(false);
  const IColor accent = GetAccentColor(255);
  graphics->AttachPanelBackground(kWindowColor);
  graphics->EnableMouseOver(true);
  graphics->AttachControl(new IPanelControl(kMainPanelRect, kMainPanelColor));

  AttachSections(graphics);

  // The header. The idle tick keeps the title's text; the update pill moves its right edge.
  const char* title = mTrackTitle.GetLength() > 0 ? mTrackTitle.Get() : kUntitled;
  graphics->AttachControl(
      new ITextControl(TitleRect(kBypassPillLeft - kTitleGap), title, kTitleText, iplug::igraphics::COLOR_TRANSPARENT, false),
      kCtrlTagTitle);
  // Lit while the plug-in runs: the dot shows the accent unless bypassed.
  graphics->AttachControl(new PillToggleControl(kBypassPillRect, kBypass, "ACTIVE", "BYPASSED", kHeaderPillText,
                                                kPillDotScale, accent, true));

  // The update pill goes in after the menu control, whose "Check for updates" marks it dirty.
  auto* updatePill = new UpdatePillControl(kUpdatePillRect, UpdatePillStyle{kUpdateFill, kUpdateHoverFill, kUpdateText, kHeaderPillText},
                                           GetUpdateCheck(), [this](const IRECT& pill) { OnUpdatePillResized(pill); });
  // Both live in this layout's controls and go together at the next rebuild or closing.
  auto* menu = new SettingsMenuControl(
      ulvaren::plugin::SettingsMenuCallbacksFor(*this, [updatePill] { updatePill->SetDirty(false); }), ulvaren::plugin::kVersionText);
  graphics->AttachControl(menu);
  graphics->AttachControl(updatePill);

  graphics->AttachControl(new PresetBarControl(halvorsk::controls::kPresetBarRect, PresetBarStyle{},
                                               ulvaren::plugin::PresetBarCallbacksFor(*this),
                                               [menu](const IRECT& anchor) { menu->ShowSettingsMenu(anchor); }));

  const iplug::igraphics::ISVG logo = graphics->LoadSVG(ulvaren::plugin::kLogoFile, "px", 72.f);
  const std::optional<IRECT> logoRect =
      logo.IsValid() ? ulvaren::plugin::LogoRect(logo.W(), logo.H()) : std::optional<IRECT>{};
  if (logoRect) {
    graphics->AttachControl(new ISVGControl(*logoRect, logo));
  } else {
    graphics->AttachControl(new ITextControl(kLogoTextRect, kUntitled, kLogoText));
  }

  graphics->AttachControl(new ITextControl(kStatusRect, "", kStatusText), kCtrlTagStatus);
  // The next idle tick sends the status line to the new control.
  mStatusText.clear();
  graphics->AttachControl(new CornerScaleControl(kGripRect));
}

void Ulvaren::OnUpdatePillResized(const IRECT& pill) {
  IGraphics* ui = Editor();
  if (ui == nullptr) return;
  iplug::igraphics::IControl* title = ui->GetControlWithTag(kCtrlTagTitle);
  if (title == nullptr) return;
  const bool noPill = pill.L == 0.f && pill.T == 0.f && pill.R == 0.f && pill.B == 0.f;
  title->SetTargetAndDrawRECTs(TitleRect(noPill ? kBypassPillLeft - kTitleGap : pill.L - kUpdatePillGap));
  ui->SetAllControlsDirty();
}
