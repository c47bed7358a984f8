/*
 * Compares a control's drawing calls with the recorded ones, reporting a repeat only after an
 * earlier recording.
 */
#include "framework/igraphics/drawing_record.h"

#include "framework/igraphics/igraphics.h"

namespace iplug::igraphics {

bool DrawingRecord::Repeats(IControl& control) {
  IGraphics* ui = control.GetUI();
  if (ui == nullptr) return false;
  const bool same = ui->DrawsAsBefore(control, mCalls) && mRecorded;
  mRecorded = true;
  return same;
}

}  // namespace iplug::igraphics
