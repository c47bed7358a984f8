#include "framework/iplug/ig_editor_delegate.h"

namespace iplug::igraphics {

IGEditorDelegate::IGEditorDelegate(int nParams) : IEditorDelegate(nParams) {}

IGEditorDelegate::~IGEditorDelegate() {
  // The plug-in part is already gone here, so no OnUIClose; only the window and context go.
  if (mView) {
    mView->CloseWindow();
    mView.reset();
  }
}

void* IGEditorDelegate::OpenWindow(void* parent) {
  if (mView) CloseWindow();
  if (!mMakeGraphicsFunc) return nullptr;
  // Kept before the layout runs, so that GetUI already answers during the layout.
  mView.reset(mMakeGraphicsFunc());
  if (!mView) return nullptr;
  if (mLayoutFunc) mLayoutFunc(mView->AsGraphics());
  void* window = mView->OpenWindow(parent);
  if (window == nullptr) {
    mView.reset();
    GetMessageBoxService().ClearResponder();
    return nullptr;
  }
  OnUIOpen();
  return window;
}

void IGEditorDelegate::CloseWindow() {
  if (!mView) return;
  OnUIClose();
  mView->CloseWindow();
  mView.reset();
  GetMessageBoxService().ClearResponder();
}

void IGEditorDelegate::SetControlsFromDelegate(int paramIdx, double normalizedValue) {
  if (mView) mView->SetControlsFromDelegate(paramIdx, normalizedValue);
}

}  // namespace iplug::igraphics
