// The editor's layout [editor]: the window's background and main panel, the three section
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
#include "src/editor/menus/settings_menu.h"
#include "src/editor/styles/editor_styles.h"
#include "src/plugin/layout/control_tags.h"
#include "src/plugin/layout/editor_geometry.h"
#include "src/plugin/layout/editor_logo.h"
#include "src/plugin/layout/preset_bar_binding.h"
#include "src/plugin/layout/settings_menu_binding.h"
#include "src/plugin/product.h"
#include "src/plugin/ulvaren.h"

using namespace editor_styles;
using namespace ulvaren::plugin;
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
  graphics->AttachControl(new ITextControl(TitleRect(kBypassPillRect.L - kTitleGap), TitleText(), kTitleText,
                                           iplug::igraphics::COLOR_TRANSPARENT, false),
                          kCtrlTagTitle);
  // Lit while the plug-in runs: the dot shows the accent unless bypassed.
  graphics->AttachControl(new PillToggleControl(kBypassPillRect, kBypass, "ACTIVE", "BYPASSED", kHeaderPillText,
                                                kPillDotScale, accent, true));

  // The update pill goes in after the menu control, whose "Check for updates" marks it dirty.
  auto* updatePill =
      new UpdatePillControl(kUpdatePillRect, UpdatePillStyle{kUpdateFill, kUpdateHoverFill, kUpdateText, kHeaderPillText},
                            GetUpdateCheck(), [this](const IRECT& pill) { OnUpdatePillResized(pill); });
  // Both live in this layout's controls and go together at the next rebuild or closing.
  auto* menu = new SettingsMenuControl(SettingsMenuCallbacksFor(*this, [updatePill] { updatePill->SetDirty(false); }),
                                       kVersionText);
  graphics->AttachControl(menu);
  graphics->AttachControl(updatePill);

  graphics->AttachControl(new PresetBarControl(halvorsk::controls::kPresetBarRect, PresetBarStyle{},
                                               PresetBarCallbacksFor(*this),
                                               [menu](const IRECT& anchor) { menu->ShowSettingsMenu(anchor); }));

  const iplug::igraphics::ISVG logo = graphics->LoadSVG(kLogoFile, "px", 72.f);
  const std::optional<IRECT> logoRect = logo.IsValid() ? LogoRect(logo.W(), logo.H()) : std::optional<IRECT>{};
  if (logoRect) {
    graphics->AttachControl(new ISVGControl(*logoRect, logo));
  } else {
    graphics->AttachControl(new ITextControl(kLogoTextRect, kProductTitle, kLogoText));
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
  title->SetTargetAndDrawRECTs(TitleRect(pill.Empty() ? kBypassPillRect.L - kTitleGap : pill.L - kUpdatePillGap));
  ui->SetAllControlsDirty();
}
