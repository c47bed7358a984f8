#pragma once
// Tags of the editor controls the layout room finds again after attaching them: those the idle
// tick feeds (layout/ulvaren_readouts.cpp), the title the update pill moves, and the LOOKAHEAD pill
// and its note, which follow True Peak.

enum ECtrlTags : int {
  kCtrlTagTitle = 0,           // the header's track title
  kCtrlTagStatus = 1,          // the status line with the latency
  kCtrlTagReductionMeter = 2,  // the Limiter's gain-reduction meter
  kCtrlTagOutputMeter = 3,     // the Limiter's output meter
  kCtrlTagLookahead = 4,
  kCtrlTagTruePeakNote = 5,
};
