/*
 * Turns typed text into a parameter change. ApplyTypedValue parses the text within the parameter's
 * range and sends it to the delegate inside a begin/end gesture. SyncControlValue then pushes the
 * parameter's resulting normalised value into every control bound to that parameter.
 */
#include "src/editor/controls/typed_value.h"

#include <optional>

#include "framework/igraphics/igraphics.h"
#include "framework/iplug/editor_delegate.h"
#include "src/platform/typed_number.h"

namespace halvorsk::controls::typed_value {

using iplug::igraphics::IControl;

iplug::igraphics::IControlFunction SyncControlValue(double v) {
  return [v](IControl* control) {
    // Setting the value from the delegate side sends nothing back out; SetDirty(false) requests a
    // redraw without running the control's action.
    control->SetValueFromDelegate(v, 0);
    control->SetDirty(false);
  };
}

bool ApplyTypedValue(IControl& control, int paramIdx, const char* text, bool allowKilo) {
  iplug::IEditorDelegate* delegate = control.GetDelegate();
  if (delegate == nullptr || text == nullptr || *text == '\0') return false;
  const iplug::IParam* param = delegate->GetParam(paramIdx);
  if (param == nullptr) return false;
  const std::optional<double> plain =
      halvorsk::platform::ParseTypedNumber(text, param->GetMin(), param->GetMax(), allowKilo);
  if (!plain) return false;

  // Begin and end wrap the single send, so the host records the change as one gesture.
  delegate->BeginInformHostOfParamChangeFromUI(paramIdx);
  delegate->SendParameterValueFromUI(paramIdx, param->ToNormalized(*plain));
  delegate->EndInformHostOfParamChangeFromUI(paramIdx);
  // The value as it now stands: the plug-in may have moved it while taking it (the limiter link).
  if (iplug::igraphics::IGraphics* ui = control.GetUI())
    ui->ForControlWithParam(paramIdx, SyncControlValue(param->GetNormalized()));
  return true;
}

}  // namespace halvorsk::controls::typed_value
