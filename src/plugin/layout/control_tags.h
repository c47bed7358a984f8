#pragma once
// Tags of the editor controls that the plug-in core finds and feeds from its idle handler.

enum ECtrlTags : int {
  kCtrlTagTitle = 0,           // the header's track title
  kCtrlTagStatus = 1,          // the status line with the latency
  kCtrlTagReductionMeter = 2,  // the Limiter's gain-reduction meter
  kCtrlTagOutputMeter = 3,     // the Limiter's output meter
  kCtrlTagLookahead = 4,
  kCtrlTagTruePeakNote = 5,
};
