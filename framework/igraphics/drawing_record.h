#pragma once
// What a control drew the last time, as its drawing calls: the IsPictureUnchanged of a control that
// is dirty at every frame (a readout) and whose Draw changes nothing lasting, so that it can be
// run outside the frame to see whether its picture changed. [editor] only.

#include <vector>

#include "framework/igraphics/draw_log.h"

namespace iplug::igraphics {

class IControl;

class DrawingRecord {
 public:
  // True when the control draws now exactly as it drew the last time it was asked (never the
  // first time, nor before it is attached).
  bool Repeats(IControl& control);

 private:
  std::vector<DrawCall> mCalls;
  bool mRecorded = false;
};

}  // namespace iplug::igraphics
