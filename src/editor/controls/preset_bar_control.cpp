/*
 * Draws and drives the preset bar: a name field, previous and next arrows, Save, Save as, Delete
 * and an optional menu button. GetPresetBarLayout places these zones and PresetBarZoneAt hit-tests
 * them. Every read or change of presets goes through the callbacks. The cached name list is
 * refreshed on the first draw, on entering the zones, before stepping or opening the menu, and
 * after a delete or a save-as. Delete needs two clicks on the same current preset; leaving the
 * delete zone or the bar, or clicking elsewhere, disarms it. Save as opens a text entry whose
 * ending decides whether anything is saved.
 */
#include "src/editor/controls/preset_bar_control.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "framework/igraphics/igraphics.h"
#include "src/editor/controls/ellipsis_text.h"

namespace halvorsk::controls {
namespace {

using iplug::igraphics::EAlign;

constexpr char kNoPresetText[] = "no preset";
constexpr char kModifiedMark[] = "*";
constexpr char kSaveLabel[] = "Save";
constexpr char kSaveAsLabel[] = "Save as";
constexpr char kDeleteLabel[] = "Delete";
constexpr char kConfirmDeleteLabel[] = "Sure?";

// Shapes, as shares of the zone they are drawn in.
constexpr float kCornerShare = 0.25f;        // corner radius, of the height
constexpr float kArrowHalfWidth = 0.22f;     // of the width
constexpr float kArrowHalfHeight = 0.26f;    // of the height
constexpr float kMenuBarWidth = 0.46f;       // of the width
constexpr float kMenuBarHeight = 0.085f;     // of the height, at least kMinMenuBarHeight pixels
constexpr float kMinMenuBarHeight = 1.f;
constexpr float kMenuBarSpacing = 0.21f;     // between the bars' centres, of the height
constexpr float kBottomLineHeight = 1.f;

// The name entry: characters it takes, and its least width before the style's scale.
constexpr int kNameEntryChars = 80;
constexpr float kNameEntryMinWidth = 220.f;
// A fitting is reused for a width this close to the last one.
constexpr float kFitWidthTolerance = 0.5f;

// Only spaces and tabs are trimmed; other whitespace stays in a name.
constexpr std::string_view kBlanks = " \t";

// Example: "  Bass \t" gives "Bass". Text made only of blanks gives an empty string, which the
// callers treat as no name.
std::string TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(kBlanks) - first + 1));
}

}  // namespace

PresetBarControl::PresetBarControl(const IRECT& bounds, PresetBarStyle style, const PresetBarCallbacks& callbacks,
                                   MenuFunc menuFunc)
    : IControl(bounds), mStyle(std::move(style)), mCallbacks(callbacks), mMenuFunc(std::move(menuFunc)) {}

PresetBarLayout PresetBarControl::GetLayout() const {
  // Whether a menu function was given decides if the layout has a menu zone.
  return GetPresetBarLayout(mRECT, mStyle, static_cast<bool>(mMenuFunc));
}

PresetBarZone PresetBarControl::ZoneAt(float x, float y) const { return PresetBarZoneAt(GetLayout(), x, y); }

std::string PresetBarControl::CurrentName() const {
  return mCallbacks.getCurrentPresetName ? mCallbacks.getCurrentPresetName() : std::string();
}

const std::vector<std::string>& PresetBarControl::RefreshPresetList() {
  if (mCallbacks.listPresetNames)
    mPresetNames = mCallbacks.listPresetNames();
  else
    mPresetNames.clear();
  mListLoaded = true;
  // mHasPresets only greys the arrows in Draw; StepPreset checks the list it has just read.
  mHasPresets = !mPresetNames.empty();
  return mPresetNames;
}

// ---- drawing

void PresetBarControl::Draw(IGraphics& g) {
  // The first draw loads the list so the arrows show their state before any hover.
  if (!mListLoaded) RefreshPresetList();
  const std::string name = CurrentName();
  const bool hasName = !name.empty();
  const PresetBarLayout layout = GetLayout();

  g.FillRect(mStyle.barColor, mRECT, &mBlend);
  g.FillRect(mStyle.lineColor, {mRECT.L, mRECT.B - kBottomLineHeight, mRECT.R, mRECT.B}, &mBlend);

  const IRECT& field = layout.Zone(kZoneName);
  const float radius = kCornerShare * field.H();
  g.FillRoundRect(mStyle.fillColor, field, radius, &mBlend);
  if (mHoverZone == kZoneName) g.FillRoundRect(mStyle.hoverColor, field, radius, &mBlend);
  g.DrawRoundRect(mStyle.outlineColor, field, radius, &mBlend, 1.f);

  const IRECT textRect = field.GetPadded(-layout.pad, 0.f, -layout.pad, 0.f);
  const IText centred = mStyle.text.WithAlign(EAlign::Center);
  if (!hasName) {
    g.DrawText(centred.WithFGColor(mStyle.dimTextColor), kNoPresetText, textRect, &mBlend);
  } else {
    const bool modified = mCallbacks.isCurrentPresetModified && mCallbacks.isCurrentPresetModified();
    IRECT box = textRect;
    // The mark's width is measured first so that the name plus "*" fits the field. For example, a
    // 200 px text area with a 6 px mark leaves 194 px for the name.
    const float markWidth = modified ? g.MeasureText(centred, kModifiedMark, box) : 0.f;
    // The result is cached, so the repeated measurements run only when the name or the width
    // changes.
    std::string shown = FitTextWithEllipsis(g, centred, name, textRect.W() - markWidth);
    if (modified) shown += kModifiedMark;
    g.DrawText(centred.WithFGColor(mStyle.textColor), shown.c_str(), textRect, &mBlend);
  }

  DrawArrowButton(g, layout.Zone(kZonePrev), true, mHoverZone == kZonePrev, mHasPresets);
  DrawArrowButton(g, layout.Zone(kZoneNext), false, mHoverZone == kZoneNext, mHasPresets);

  // Delete shows armed only while the armed name is still the current preset. A preset changed by
  // other means shows Delete again, and the next click arms it anew.
  const bool armed = hasName && mArmedDeleteName == name;
  // Save is enabled only when there is a current name; Save as is always enabled.
  DrawPillButton(g, layout.Zone(kZoneSave), kSaveLabel, mHoverZone == kZoneSave, hasName, false);
  DrawPillButton(g, layout.Zone(kZoneSaveAs), kSaveAsLabel, mHoverZone == kZoneSaveAs, true, false);
  DrawPillButton(g, layout.Zone(kZoneDelete), armed ? kConfirmDeleteLabel : kDeleteLabel, mHoverZone == kZoneDelete,
                 hasName, armed);
  if (mMenuFunc) DrawMenuIcon(g, layout.Zone(kZoneMenu), mHoverZone == kZoneMenu);
}

void PresetBarControl::DrawArrowButton(IGraphics& g, const IRECT& rect, bool previous, bool hovered, bool enabled) {
  if (hovered && enabled) g.FillRoundRect(mStyle.hoverColor, rect, kCornerShare * rect.H(), &mBlend);
  const float cx = rect.MW(), cy = rect.MH();
  const float halfWidth = kArrowHalfWidth * rect.W(), halfHeight = kArrowHalfHeight * rect.H();
  // The flat edge behind, the tip pointing the way it steps.
  const float edge = previous ? cx + halfWidth : cx - halfWidth;
  const float tip = previous ? cx - halfWidth : cx + halfWidth;
  g.FillTriangle(enabled ? mStyle.textColor : mStyle.dimTextColor, edge, cy - halfHeight, edge, cy + halfHeight, tip, cy,
                 &mBlend);
}

void PresetBarControl::DrawPillButton(IGraphics& g, const IRECT& rect, const char* label, bool hovered, bool enabled,
                                      bool danger) {
  const float radius = kCornerShare * rect.H();
  g.FillRoundRect(mStyle.fillColor, rect, radius, &mBlend);
  if (hovered && enabled) g.FillRoundRect(mStyle.hoverColor, rect, radius, &mBlend);
  g.DrawRoundRect(danger ? mStyle.dangerColor : mStyle.outlineColor, rect, radius, &mBlend, 1.f);
  const IColor labelColor = !enabled ? mStyle.dimTextColor : danger ? mStyle.dangerColor : mStyle.textColor;
  g.DrawText(mStyle.text.WithAlign(EAlign::Center).WithFGColor(labelColor), label, rect);
}

void PresetBarControl::DrawMenuIcon(IGraphics& g, const IRECT& rect, bool hovered) {
  if (hovered) g.FillRoundRect(mStyle.hoverColor, rect, kCornerShare * rect.H(), &mBlend);
  const float barWidth = kMenuBarWidth * rect.W();
  // The bars are at least 1 px tall, so they stay visible in a small zone.
  const float barHeight = std::max(kMinMenuBarHeight, kMenuBarHeight * rect.H());
  const IColor color = hovered ? mStyle.textColor : mStyle.dimTextColor;
  // Three bars, centred at -1, 0 and +1 spacings from the middle.
  for (int i = -1; i <= 1; ++i) {
    const float cy = rect.MH() + static_cast<float>(i) * kMenuBarSpacing * rect.H();
    const IRECT bar{rect.MW() - 0.5f * barWidth, cy - 0.5f * barHeight, rect.MW() + 0.5f * barWidth, cy + 0.5f * barHeight};
    g.FillRoundRect(color, bar, 0.5f * barHeight, &mBlend);
  }
}

const std::string& PresetBarControl::FitTextWithEllipsis(const IGraphics& g, const IText& style,
                                                         const std::string& text, float maxWidth) {
  // A width within 0.5 px of the last one, with the same text, reuses the result. The returned
  // reference stays valid until a later call with another text or width.
  if (text == mFitSource && std::fabs(maxWidth - mFitWidth) < kFitWidthTolerance) return mFitResult;
  mFitSource = text;
  mFitWidth = maxWidth;
  mFitResult = EllipsizeToWidth(g, style, text, maxWidth);
  return mFitResult;
}

// ---- mouse

void PresetBarControl::OnMouseOver(float x, float y, const IMouseMod& mod) {
  IControl::OnMouseOver(x, y, mod);
  const PresetBarZone zone = ZoneAt(x, y);
  if (zone == mHoverZone) return;
  // Coming onto the zones from outside them: the presets folder may have changed meanwhile.
  if (mHoverZone == kZoneNone) RefreshPresetList();
  // Leaving the Delete zone disarms it.
  if (mHoverZone == kZoneDelete) mArmedDeleteName.clear();
  mHoverZone = zone;
  // SetDirty(false) asks for a redraw without running the control's action.
  SetDirty(false);
}

void PresetBarControl::OnMouseOut() {
  IControl::OnMouseOut();
  // Nothing needs redrawing when neither a hover nor an armed delete was set.
  if (mHoverZone == kZoneNone && mArmedDeleteName.empty()) return;
  mHoverZone = kZoneNone;
  mArmedDeleteName.clear();
  SetDirty(false);
}

void PresetBarControl::OnMouseDown(float x, float y, const IMouseMod& /*mod: every button alike*/) {
  const PresetBarZone zone = ZoneAt(x, y);
  // Delete is handled before the disarm below, so its second click still finds the armed name.
  if (zone == kZoneDelete) {
    ClickDelete();
    return;
  }
  if (!mArmedDeleteName.empty()) {
    mArmedDeleteName.clear();
    SetDirty(false);
  }
  switch (zone) {
    case kZonePrev: StepPreset(-1); break;
    case kZoneNext: StepPreset(+1); break;
    case kZoneName: ShowPresetMenu(); break;
    case kZoneSave: {
      const std::string name = CurrentName();
      // Save writes over the current preset under its own name; without a current name it does
      // nothing.
      if (!name.empty() && mCallbacks.savePresetAs) mCallbacks.savePresetAs(name);
      SetDirty(false);
      break;
    }
    case kZoneSaveAs: BeginNameEntry(); break;
    case kZoneMenu:
      // The menu function gets the menu zone's rectangle so it can place what it shows.
      if (mMenuFunc) mMenuFunc(GetLayout().Zone(kZoneMenu));
      break;
    default: break;
  }
}

void PresetBarControl::ClickDelete() {
  const std::string name = CurrentName();
  if (name.empty()) return;
  // A second click on the same preset deletes it, then rereads the list so the arrows and the menu
  // no longer offer the name.
  if (mArmedDeleteName == name) {
    mArmedDeleteName.clear();
    if (mCallbacks.deletePresetByName) mCallbacks.deletePresetByName(name);
    RefreshPresetList();
  } else {
    // The first click, or the current preset changed since the first: ask first.
    mArmedDeleteName = name;
  }
  SetDirty(false);
}

void PresetBarControl::StepPreset(int direction) {
  const std::vector<std::string>& list = RefreshPresetList();
  if (list.empty()) return;
  // The count is signed so the modulo below can work with a negative index.
  const long long count = static_cast<long long>(list.size());
  const auto found = std::find(list.begin(), list.end(), CurrentName());
  long long target = 0;
  if (found == list.end()) {
    target = direction <= 0 ? count - 1 : 0;  // from no known preset: the end it steps towards
  } else {
    // Example: with 5 presets and the current one at 0, direction -1 gives ((0 - 1) % 5 + 5) % 5 =
    // 4, the last one. At index 4, +1 wraps to 0.
    target = ((found - list.begin() + direction) % count + count) % count;
  }
  // A copy: the load may show a box whose frames redraw the bar.
  const std::string name = list[static_cast<std::size_t>(target)];
  if (mCallbacks.loadPresetByName) mCallbacks.loadPresetByName(name);
  SetDirty(false);
}

void PresetBarControl::ShowPresetMenu() {
  // The menu keeps its own copy of the names, so a refresh while it is open does not change which
  // name an index means.
  mMenuNames = RefreshPresetList();
  IGraphics* ui = GetUI();
  if (mMenuNames.empty() || ui == nullptr) return;
  const std::string current = CurrentName();
  mMenu.Clear();
  for (const std::string& name : mMenuNames) {
    // The current preset is checked. Item indices follow mMenuNames order, which
    // OnPopupMenuSelection relies on.
    mMenu.AddItem(name.c_str(), -1, name == current ? IPopupMenu::Item::kChecked : IPopupMenu::Item::kNoFlags);
  }
  ui->CreatePopupMenu(*this, mMenu, GetLayout().Zone(kZoneName), 0);
}

void PresetBarControl::OnPopupMenuSelection(IPopupMenu* menu, int /*valIdx*/) {
  if (menu == nullptr) return;  // dismissed
  const int chosen = menu->GetChosenItemIdx();
  // The index is checked against the copy taken when the menu opened.
  if (chosen < 0 || chosen >= static_cast<int>(mMenuNames.size())) return;
  // The exact bytes listed, also for a name the menu could only show cleaned.
  const std::string name = mMenuNames[static_cast<std::size_t>(chosen)];
  if (mCallbacks.loadPresetByName) mCallbacks.loadPresetByName(name);
  SetDirty(false);
}

// ---- name entry

void PresetBarControl::BeginNameEntry() {
  IGraphics* ui = GetUI();
  if (ui == nullptr) return;
  const IRECT field = GetLayout().Zone(kZoneName);
  // The entry is at least 220 design pixels times the style's scale, centred on the name field, so
  // a narrow field still leaves room to type.
  const float width = std::max(kNameEntryMinWidth * mStyle.scale, field.W());
  const IRECT entry{field.MW() - 0.5f * width, field.T, field.MW() + 0.5f * width, field.B};
  SetTextEntryLength(kNameEntryChars);
  // The entry opens holding the current name, or empty when there is none.
  ui->CreateTextEntry(*this, mStyle.text, entry, CurrentName().c_str(), 0);
}

void PresetBarControl::OnTextEntryEnded(const char* str, int valIdx,
                                        const iplug::igraphics::TextEntryEnding& ending) {
  // The entry opens holding the current name, and saving under it never asks: a click away from
  // a field that still names the current preset (untouched, or only blanks added around the name)
  // would overwrite it unasked. Enter with that name still saves over it.
  if (ending.end == iplug::igraphics::ETextEntryEnd::kFocusLost &&
      (!ending.edited || (str != nullptr && TrimBlanks(str) == CurrentName())))
    return;
  // Reached on any ending other than focus loss, or on a focus loss after an edit to some other
  // name.
  OnTextEntryCompletion(str, valIdx);
}

void PresetBarControl::OnTextEntryCompletion(const char* str, int /*valIdx*/) {
  // Without a save callback, nothing is trimmed or saved.
  if (str == nullptr || !mCallbacks.savePresetAs) return;
  const std::string name = TrimBlanks(str);
  if (name.empty()) return;  // a blank entry saves nothing
  mCallbacks.savePresetAs(name);
  // The list is reread so the new name shows in the menu and in stepping.
  RefreshPresetList();
  SetDirty(false);
}

}  // namespace halvorsk::controls
