#pragma once
// The texts that hosts and the editor show for parameter values. Each takes the plain value and
// writes at most kDisplayTextLimit bytes; they run on whatever thread asks for a display.

#include "framework/iplug/wdl_string.h"

namespace ulvaren::plugin {

inline constexpr int kDisplayTextLimit = 32;

// "60 %"
void DisplayPercent(double value, WDL_String& display);
// "0.5 ms" below 10 ms, "10 ms" from there on
void DisplayMilliseconds(double value, WDL_String& display);
// "20 Hz", "1.00 kHz" from 1000 Hz, "10.0 kHz" from 10000 Hz; the unit follows the value, not
// its rounded text
void DisplayFrequency(double value, WDL_String& display);
// "+12.0 dB", "+0.0 dB"
void DisplaySignedDecibels(double value, WDL_String& display);
// "-30.0 dB"
void DisplayDecibels(double value, WDL_String& display);
// Rounded half away from zero: "+1", "0", "-100"
void DisplaySignedInteger(double value, WDL_String& display);

}  // namespace ulvaren::plugin
