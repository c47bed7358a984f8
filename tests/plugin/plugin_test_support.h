#pragma once
// A bare parameter list defined by the plug-in's own table, for the units that read parameters.

#include "framework/iplug/editor_delegate.h"
#include "src/plugin/params/parameter_table.h"
#include "src/plugin/params/params.h"

namespace ulvaren::plugin::test {

class ParameterList : public iplug::IEditorDelegate {
 public:
  ParameterList() : iplug::IEditorDelegate(kNumParams) { InitParameters(*this, 0, kNumParams - 1); }
  iplug::IParam& operator[](int index) { return *GetParam(index); }
};

}  // namespace ulvaren::plugin::test
