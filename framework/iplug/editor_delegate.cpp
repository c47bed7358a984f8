/*
 * Makes one heap-allocated IParam per index in the constructor, so parameter pointers stay valid
 * while the delegate lives. The UI path stores the value in the parameter and then notifies. The
 * delegate path only hands a value to the controls through SetControlsFromDelegate, which the base
 * leaves empty. The editor size is kept in relaxed atomics and the limits in plain ints.
 */
#include "framework/iplug/editor_delegate.h"

#include <algorithm>

namespace iplug {

IEditorDelegate::IEditorDelegate(int nParams) {
  // A negative count gives an empty list.
  mParams.reserve(static_cast<std::size_t>(std::max(nParams, 0)));
  for (int i = 0; i < nParams; ++i) mParams.push_back(std::make_unique<IParam>());
}

IEditorDelegate::~IEditorDelegate() = default;

IParam* IEditorDelegate::GetParam(int paramIdx) {
  return (paramIdx >= 0 && paramIdx < NParams()) ? mParams[static_cast<std::size_t>(paramIdx)].get() : nullptr;
}

const IParam* IEditorDelegate::GetParam(int paramIdx) const {
  return (paramIdx >= 0 && paramIdx < NParams()) ? mParams[static_cast<std::size_t>(paramIdx)].get() : nullptr;
}

void IEditorDelegate::SendParameterValueFromUI(int paramIdx, double normalizedValue) {
  IParam* param = GetParam(paramIdx);
  if (param == nullptr) return;
  param->SetNormalized(normalizedValue);
  OnParamChangeUI(paramIdx, kUI);
}

void IEditorDelegate::BeginInformHostOfParamChangeFromUI(int /*paramIdx*/) {}

void IEditorDelegate::EndInformHostOfParamChangeFromUI(int /*paramIdx*/) {}

void IEditorDelegate::SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) {
  const IParam* param = GetParam(paramIdx);
  if (param == nullptr) return;
  // A plain value is converted with the parameter's own ToNormalized, so controls always receive a
  // normalised value.
  SetControlsFromDelegate(paramIdx, normalized ? value : param->ToNormalized(value));
  OnParamChangeUI(paramIdx, kDelegate);
}

void IEditorDelegate::SendCurrentParamValuesFromDelegate() {
  // The values are already normalised, hence true.
  for (int i = 0; i < NParams(); ++i) SendParameterValueFromDelegate(i, mParams[static_cast<std::size_t>(i)]->GetNormalized(), true);
}

void IEditorDelegate::OnParamChangeUI(int /*paramIdx*/, EParamSource /*source*/) {}

void IEditorDelegate::OnUIOpen() { SendCurrentParamValuesFromDelegate(); }

void* IEditorDelegate::OpenWindow(void* /*parent*/) { return nullptr; }

void IEditorDelegate::SetEditorSize(int width, int height) {
  mEditorWidth.store(width, std::memory_order_relaxed);
  mEditorHeight.store(height, std::memory_order_relaxed);
}

void IEditorDelegate::SetSizeConstraints(int minWidth, int maxWidth, int minHeight, int maxHeight) {
  mMinWidth = minWidth;
  mMaxWidth = maxWidth;
  mMinHeight = minHeight;
  mMaxHeight = maxHeight;
}

// The maximum is applied before the minimum, so conflicting limits end at the minimum: max 300,
// min 400 and a proposed width of 500 give 400 and false.
bool IEditorDelegate::ConstrainEditorResize(int& width, int& height) const {
  const int proposedWidth = width;
  const int proposedHeight = height;
  if (mMaxWidth > 0) width = std::min(width, mMaxWidth);
  if (mMinWidth > 0) width = std::max(width, mMinWidth);
  if (mMaxHeight > 0) height = std::min(height, mMaxHeight);
  if (mMinHeight > 0) height = std::max(height, mMinHeight);
  return width == proposedWidth && height == proposedHeight;
}

void IEditorDelegate::OnParentWindowResize(int width, int height) { SetEditorSize(width, height); }

bool IEditorDelegate::EditorResizeFromUI(int viewWidth, int viewHeight, bool /*needsPlatformResize*/) {
  // needsPlatformResize is not used here, and the result is always true.
  SetEditorSize(viewWidth, viewHeight);
  return true;
}

}  // namespace iplug
