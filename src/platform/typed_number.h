#pragma once
// The number a user types into a value caption: "-3.5 dB", "−12", ",5", "2.5k Hz".

#include <optional>
#include <string_view>

namespace halvorsk::platform {

// Reads white space, one sign ("-", "+" or U+2212), white space, digits with an optional "." or ","
// decimal separator, white space and, with allowKilo, a "k" or "K" that multiplies by 1000; anything
// after that (a unit) is ignored. Empty when no digit was seen; otherwise clamped to
// [minimum, maximum].
std::optional<double> ParseTypedNumber(std::string_view text, double minimum, double maximum, bool allowKilo);

}  // namespace halvorsk::platform
