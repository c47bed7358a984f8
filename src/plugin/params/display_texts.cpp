/*
 * Turns plain parameter values into short unit texts in a WDL_String, each written with the limit
 * kDisplayTextLimit. Fixed thresholds on the raw value choose the decimals or the unit, so
 * rounding never moves a value across a boundary.
 */
#include "src/plugin/params/display_texts.h"

#include <cmath>

namespace ulvaren::plugin {
namespace {

constexpr double kKiloHertz = 1000.0;
constexpr double kTenKiloHertz = 10000.0;
constexpr double kWholeMilliseconds = 10.0;  // from here on milliseconds show no decimal
// Beyond this a rounded value no longer fits a long; no parameter comes near it.
constexpr double kLargestInteger = 1e18;

}  // namespace

void DisplayPercent(double value, WDL_String& display) { display.SetFormatted(kDisplayTextLimit, "%.0f %%", value); }

void DisplayMilliseconds(double value, WDL_String& display) {
  if (value < kWholeMilliseconds) {
    display.SetFormatted(kDisplayTextLimit, "%.1f ms", value);
  } else {
    display.SetFormatted(kDisplayTextLimit, "%.0f ms", value);
  }
}

void DisplayFrequency(double value, WDL_String& display) {
  if (value < kKiloHertz) {
    display.SetFormatted(kDisplayTextLimit, "%.0f Hz", value);
  } else if (value < kTenKiloHertz) {
    // Because the branch follows the raw value, 9999 Hz reads "10.00 kHz" and not "10.0 kHz"; 1234
    // Hz reads "1.23 kHz".
    display.SetFormatted(kDisplayTextLimit, "%.2f kHz", value / kKiloHertz);
  } else {
    display.SetFormatted(kDisplayTextLimit, "%.1f kHz", value / kKiloHertz);
  }
}

void DisplaySignedDecibels(double value, WDL_String& display) {
  display.SetFormatted(kDisplayTextLimit, "%+.1f dB", value);
}

void DisplayDecibels(double value, WDL_String& display) { display.SetFormatted(kDisplayTextLimit, "%.1f dB", value); }

void DisplaySignedInteger(double value, WDL_String& display) {
  double rounded = std::round(value);  // halves away from zero
  // NaN or infinity would give an undefined cast to long, so it shows as 0.
  if (!std::isfinite(rounded)) rounded = 0.0;
  rounded = std::fmax(-kLargestInteger, std::fmin(kLargestInteger, rounded));
  const long n = static_cast<long>(rounded);
  // Only values above zero get a "+". For example, -0.4 rounds to -0.0, then n is 0 and the text
  // is "0".
  if (n > 0) {
    display.SetFormatted(kDisplayTextLimit, "+%ld", n);
  } else {
    display.SetFormatted(kDisplayTextLimit, "%ld", n);
  }
}

}  // namespace ulvaren::plugin
