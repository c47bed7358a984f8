#pragma once
// The texts the Limiter meters show: held levels with one decimal and tick labels, written with
// the typographic minus (U+2212) the editor uses for negative decibels.

#include <string>

namespace halvorsk::controls::limiter_panel {

// The reduction meter's held reduction (dB, positive): "0.0" below 0.05 dB, else "−3.0".
std::string ReductionText(float holdDb);
// The output meter's held level (dB): "-inf" (a plain hyphen) at or below −59.5 dB, "−6.0" below
// −0.05 dB, else "0.0" or the level above 0 dB.
std::string OutputLevelText(float holdDb);
// A tick of the output meter's scale: "0", "−12".
std::string TickText(int tickDb);

}  // namespace halvorsk::controls::limiter_panel
