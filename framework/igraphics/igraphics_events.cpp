// Mouse and key routing of IGraphics: overlays first (message box, popup menu, text entry), then
// the control under the pointer, with capture from press to release and one host gesture per
// press on a control bound to a parameter. A press outside an open overlay closes it and goes no
// further. The right button on a control bound to a parameter belongs to the framework (hosts
// keep their parameter menus there): the control never sees it.

#include "framework/igraphics/igraphics.h"
#include "framework/igraphics/message_box_view.h"
#include "framework/igraphics/popup_menu_view.h"
#include "framework/igraphics/text_entry.h"

namespace iplug::igraphics {
namespace {

// The right button alone on a control bound to a parameter is swallowed: a press or double-click
// gets no call, no capture and no host gesture, a drag no call. Controls without a parameter keep it.
bool SwallowsRightButton(const IControl& control, const IMouseMod& mod) {
  return mod.R && !mod.L && control.GetParamIdx() != kNoParameter;
}

}  // namespace

IControl* IGraphics::GetMouseControl(float x, float y) const {
  for (auto it = mControls.rbegin(); it != mControls.rend(); ++it) {
    IControl* c = it->get();
    if (!c->IsHidden() && !c->GetIgnoreMouse() && c->IsHit(x, y)) return c;
  }
  return nullptr;
}

void IGraphics::BeginGesture(IControl* control) {
  EndGesture();
  const int param = control->GetParamIdx();
  if (param == kNoParameter || !mDelegate) return;
  mGestureParam = param;
  mDelegate->BeginInformHostOfParamChangeFromUI(param);
}

void IGraphics::EndGesture() {
  if (mGestureParam == kNoParameter) return;
  const int param = mGestureParam;
  mGestureParam = kNoParameter;
  if (mDelegate) mDelegate->EndInformHostOfParamChangeFromUI(param);
}

void IGraphics::UpdateMouseOver(float x, float y, const IMouseMod& mod) {
  if (!mMouseOverEnabled) return;
  IControl* over = GetMouseControl(x, y);
  if (over != mMouseOver && mMouseOver) {
    IControl* previous = mMouseOver;
    mMouseOver = nullptr;
    previous->OnMouseOut();
  }
  mMouseOver = over;
  if (over) over->OnMouseOver(x, y, mod);
}

void IGraphics::OnMouseDown(float x, float y, const IMouseMod& mod) {
  if (mMessageBox) {
    mMessageBox->OnMouseDown(x, y);
    return;
  }
  if (mPopupMenu) {
    // A press inside scrolls on a mark or chooses (nothing on a separator or disabled item); outside dismisses
    // and is used up, so it does not also act on the control beneath.
    if (mPopupMenu->GetRECT().Contains(x, y)) {
      if (mPopupMenu->PressMark(x, y)) return;
      const int item = mPopupMenu->ItemAt(x, y);
      if (item >= 0) ChoosePopupItem(item);
    } else {
      DismissPopupMenu(true);
    }
    return;
  }
  if (mTextEntry) {
    if (mTextEntry->GetRECT().Contains(x, y)) {
      mTextEntry->SetCursorFromX(*this, x);
      return;
    }
    // Leaving the field completes it, and the press is used up as one outside a popup is: a click
    // meant to close the field does not also act on the control beneath (nor open its entry).
    CommitTextEntry(ETextEntryEnd::kFocusLost);
    return;
  }
  IControl* c = GetMouseControl(x, y);
  if (!c || SwallowsRightButton(*c, mod)) return;
  mCapture = c;
  BeginGesture(c);
  c->OnMouseDown(x, y, mod);
}

void IGraphics::OnMouseDblClick(float x, float y, const IMouseMod& mod) {
  if (mMessageBox || mPopupMenu || mTextEntry) {
    OnMouseDown(x, y, mod);
    return;
  }
  IControl* c = GetMouseControl(x, y);
  if (!c || SwallowsRightButton(*c, mod)) return;
  // The double-click is a press of its own: captured and inside a gesture until its release, so
  // a control that takes it as a click changes its parameter only within a gesture.
  mCapture = c;
  BeginGesture(c);
  c->OnMouseDblClick(x, y, mod);
}

void IGraphics::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) {
  if (mMessageBox || mPopupMenu) {
    if (mPopupMenu) mPopupMenu->SetHover(mPopupMenu->ItemAt(x, y));
    return;
  }
  // A right drag never moves a control of a parameter, even one that a left press still holds.
  if (mCapture && !SwallowsRightButton(*mCapture, mod)) mCapture->OnMouseDrag(x, y, dX, dY, mod);
}

void IGraphics::OnMouseUp(float x, float y, const IMouseMod& mod) {
  IControl* c = mCapture;
  mCapture = nullptr;
  if (c) c->OnMouseUp(x, y, mod);
  EndGesture();
  if (!mMessageBox && !mPopupMenu) UpdateMouseOver(x, y, mod);
}

void IGraphics::OnMouseOver(float x, float y, const IMouseMod& mod) {
  if (mMessageBox) {
    mMessageBox->SetHover(mMessageBox->ButtonAt(x, y));
    return;
  }
  if (mPopupMenu) {
    mPopupMenu->SetHover(mPopupMenu->ItemAt(x, y));
    return;
  }
  if (mCapture) return;
  UpdateMouseOver(x, y, mod);
}

void IGraphics::OnMouseOut() {
  if (mPopupMenu) mPopupMenu->SetHover(-1);
  if (mMessageBox) mMessageBox->SetHover(-1);
  if (mMouseOver) {
    IControl* previous = mMouseOver;
    mMouseOver = nullptr;
    previous->OnMouseOut();
  }
}

void IGraphics::OnMouseWheel(float x, float y, const IMouseMod& mod, float d) {
  if (mPopupMenu && !mMessageBox) {
    mPopupMenu->OnWheel(x, y, d);
    return;
  }
  if (mMessageBox || mTextEntry || mCapture) return;
  IControl* c = GetMouseControl(x, y);
  if (!c) return;
  BeginGesture(c);
  c->OnMouseWheel(x, y, mod, d);
  EndGesture();
}

bool IGraphics::OnKeyDown(const IKeyPress& key) {
  if (mMessageBox) return mMessageBox->OnKey(key);
  if (mPopupMenu) {
    switch (key.VK) {
      case kVK_ESCAPE: DismissPopupMenu(true); break;
      case kVK_UP: mPopupMenu->MoveHover(-1); break;
      case kVK_DOWN: mPopupMenu->MoveHover(+1); break;
      case kVK_RETURN:
        if (mPopupMenu->GetHover() >= 0) ChoosePopupItem(mPopupMenu->GetHover());
        break;
      default: break;
    }
    return true;
  }
  if (!mTextEntry) return false;
  switch (key.VK) {
    case kVK_RETURN: CommitTextEntry(ETextEntryEnd::kEnter); break;
    case kVK_ESCAPE: CancelTextEntry(); break;
    default: mTextEntry->OnKey(key); break;
  }
  return true;
}

void IGraphics::OnFocusLost() {
  if (mTextEntry) CommitTextEntry(ETextEntryEnd::kFocusLost);
}

void IGraphics::CreateTextEntry(IControl& control, const IText& text, const IRECT& bounds, const char* str,
                                int valIdx) {
  if (mTextEntry || mMessageBox) return;
  mTextEntry = std::make_unique<TextEntry>(control, text, bounds, str ? str : "", valIdx,
                                           control.GetTextEntryLength());
}

void IGraphics::CommitTextEntry(ETextEntryEnd end) {
  if (!mTextEntry) return;
  // Closed before the call, so the owner may open another entry from its completion.
  std::unique_ptr<TextEntry> entry = std::move(mTextEntry);
  MarkDirtyRect(entry->GetDrawnRECT());
  entry->Owner().SetDirty(false);
  const TextEntryEnding ending{end, entry->IsEdited()};
  entry->Owner().OnTextEntryEnded(entry->GetString().c_str(), entry->GetValIdx(), ending);
}

void IGraphics::CancelTextEntry() {
  if (!mTextEntry) return;
  MarkDirtyRect(mTextEntry->GetDrawnRECT());
  mTextEntry->Owner().SetDirty(false);
  mTextEntry.reset();
}

void IGraphics::CreatePopupMenu(IControl& control, IPopupMenu& menu, const IRECT& bounds, int valIdx) {
  if (mMessageBox) return;
  DismissPopupMenu(true);
  if (mTextEntry) CommitTextEntry(ETextEntryEnd::kFocusLost);  // the menu takes the keyboard
  menu.SetChosenItemIdx(-1);
  mPopupMenu = std::make_unique<PopupMenuView>(*this, control, menu, bounds, valIdx);
}

void IGraphics::DismissPopupMenu(bool notify) {
  if (!mPopupMenu) return;
  std::unique_ptr<PopupMenuView> view = std::move(mPopupMenu);
  MarkDirtyRect(view->GetDrawnRECT());
  view->Menu().SetChosenItemIdx(-1);
  if (notify) view->Owner().OnPopupMenuSelection(nullptr, view->GetValIdx());
}

void IGraphics::ChoosePopupItem(int index) {
  if (!mPopupMenu) return;
  const IPopupMenu::Item* item = mPopupMenu->Menu().GetItem(index);
  if (!item || !item->GetIsChoosable()) return;
  std::unique_ptr<PopupMenuView> view = std::move(mPopupMenu);
  MarkDirtyRect(view->GetDrawnRECT());
  view->Menu().SetChosenItemIdx(index);
  view->Owner().OnPopupMenuSelection(&view->Menu(), view->GetValIdx());
}

}  // namespace iplug::igraphics
