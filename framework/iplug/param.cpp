/*
 * Implements a parameter's range rules and its conversions between plain values, the normalised
 * 0..1 range and text. Every Init* goes through InitCommon, which cleans up the range, step and
 * default before it stores the value. Constrain is the single clipping and step-rounding rule that
 * setters, normalisation and text parsing all end in. Display texts are exact-value pairs,
 * searched in order by both GetDisplay and StringToValue.
 */
#include "framework/iplug/param.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace iplug {
namespace {

// Decimals used for a continuous parameter, which has no step to imply them.
constexpr int kContinuousDecimals = 2;
// The finest step whose decimals are still counted (0.000001).
constexpr int kMaxDecimals = 6;

const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Lengths are compared first. Only ASCII A-Z is folded; all other bytes must match exactly.
bool EqualIgnoringCase(const char* a, std::size_t aLength, const std::string& b) {
  if (aLength != b.size()) return false;
  for (std::size_t i = 0; i < aLength; ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// "-0", "-0.00": a value that rounds to zero is shown without a sign.
void DropNegativeZeroSign(WDL_String& display) {
  const char* text = display.Get();
  if (text[0] != '-') return;
  // Any other digit keeps the sign: "-0.01" stays, while "-0.00" becomes "0.00".
  for (const char* p = text + 1; *p != '\0'; ++p) {
    if (*p != '0' && *p != '.') return;
  }
  // The text points into the display's own buffer, so the rest is copied out before Set rewrites
  // it.
  const std::string unsigned_text(text + 1);
  display.Set(unsigned_text.c_str());
}

}  // namespace

void IParam::InitCommon(EParamType type, const char* name, double defaultVal, double minVal, double maxVal,
                        double step, const char* label, int flags, const char* group, Shape::EKind shape,
                        EParamUnit unit) {
  mType = type;
  mName = OrEmpty(name);
  mLabel = OrEmpty(label);
  mGroup = OrEmpty(group);
  mFlags = flags;
  mShape = shape;
  mUnit = unit;
  // If either bound is not finite, both are replaced, so a range of -inf..10 becomes 0..1, not
  // 0..10.
  if (!std::isfinite(minVal) || !std::isfinite(maxVal)) {
    minVal = 0.0;
    maxVal = 1.0;
  }
  if (minVal > maxVal) std::swap(minVal, maxVal);
  mMin = minVal;
  mMax = maxVal;
  // A step of 0 means continuous; a negative or NaN step becomes 0.
  mStep = (std::isfinite(step) && step > 0.0) ? step : 0.0;
  mDefault = std::isfinite(defaultVal) ? defaultVal : minVal;
  // The range and step are already stored, so Constrain can use them. For example, a default of 15
  // in 0..10 becomes 10.
  mDefault = Constrain(mDefault);
  mValue.store(mDefault, std::memory_order_relaxed);
}

void IParam::InitBool(const char* name, bool defaultValue, const char* label, int flags, const char* group,
                      const char* offText, const char* onText) {
  // Cleared before re-init, so old texts never survive; the bool's texts then sit at the exact
  // values 0 and 1.
  mDisplayTexts.clear();
  InitCommon(kTypeBool, name, defaultValue ? 1.0 : 0.0, 0.0, 1.0, 1.0, label, flags, group, Shape::kLinear,
             kUnitCustom);
  SetDisplayText(0.0, offText);
  SetDisplayText(1.0, onText);
}

void IParam::InitEnum(const char* name, int defaultValue, std::initializer_list<const char*> listItems, int flags,
                      const char* group) {
  // Numbers the items 0, 1, 2 in list order, after the count form has set the range.
  InitEnum(name, defaultValue, static_cast<int>(listItems.size()), "", flags, group);
  int value = 0;
  for (const char* item : listItems) SetDisplayText(value++, item);
}

void IParam::InitEnum(const char* name, int defaultValue, int nEnums, const char* label, int flags,
                      const char* group) {
  mDisplayTexts.clear();
  // A count of 0 or less still gives the one-value range 0..0; a count of 3 gives 0..2.
  const int last = std::max(nEnums, 1) - 1;
  InitCommon(kTypeEnum, name, defaultValue, 0.0, last, 1.0, label, flags, group, Shape::kLinear, kUnitCustom);
}

void IParam::InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                        const char* label, int flags, const char* group, const Shape& shape, EParamUnit unit,
                        DisplayFunc displayFunc) {
  mDisplayTexts.clear();
  InitCommon(kTypeDouble, name, defaultVal, minVal, maxVal, step, label, flags, group, shape.GetKind(), unit);
  mDisplayFunc = std::move(displayFunc);
}

void IParam::SetDisplayText(double value, const char* text) {
  // Setting the same value again replaces its text rather than adding a second entry.
  for (auto& entry : mDisplayTexts) {
    if (entry.first == value) {
      entry.second = OrEmpty(text);
      return;
    }
  }
  mDisplayTexts.emplace_back(value, OrEmpty(text));
}

bool IParam::IsStepped() const {
  if (mType == kTypeBool || mType == kTypeEnum) return true;
  // kFlagStepped without a positive step stays continuous.
  return (mFlags & kFlagStepped) != 0 && mStep > 0.0;
}

// Without 0 < min < max the exp mapping would take the log of a non-positive ratio, so the linear
// mapping is used instead.
bool IParam::UsesExpShape() const { return mShape == Shape::kExp && mMin > 0.0 && mMax > mMin; }

int IParam::GetStepCount() const {
  if (!IsStepped() || mStep <= 0.0) return 0;
  // Rounding absorbs float error: 0..10 with step 0.5 gives 20 steps; a bool gives 1.
  const double steps = std::round((mMax - mMin) / mStep);
  return steps > INT_MAX ? INT_MAX : static_cast<int>(steps);
}

double IParam::Constrain(double value) const {
  if (!std::isfinite(value)) return mDefault;
  value = std::clamp(value, mMin, mMax);
  if (IsStepped() && mStep > 0.0) {
    // Steps count from mMin: in 1..10 with step 2, 4.2 snaps to 5. The second clamp catches a step
    // past the end: 10 rounds to 11 and is clipped back to 10.
    value = std::clamp(mMin + std::round((value - mMin) / mStep) * mStep, mMin, mMax);
  }
  return value;
}

double IParam::ToNormalized(double value) const {
  value = Constrain(value);
  // A range of one value has nothing to map, so it gives 0.
  if (mMax <= mMin) return 0.0;
  // In 20..20000 with the exp shape, 200 gives log(10)/log(1000) = 1/3.
  const double x = UsesExpShape() ? std::log(value / mMin) / std::log(mMax / mMin) : (value - mMin) / (mMax - mMin);
  return std::clamp(x, 0.0, 1.0);
}

double IParam::FromNormalized(double normalized) const {
  if (!std::isfinite(normalized)) return mDefault;
  const double x = std::clamp(normalized, 0.0, 1.0);
  // The inverse mapping: 1/3 in 20..20000 gives 200 again.
  const double value = UsesExpShape() ? mMin * std::exp(x * std::log(mMax / mMin)) : mMin + x * (mMax - mMin);
  return Constrain(value);
}

const char* IParam::GetDisplayText(double value) const {
  for (const auto& entry : mDisplayTexts) {
    // The match is exact, so a value between two entries has no text.
    if (entry.first == value) return entry.second.c_str();
  }
  return nullptr;
}

int IParam::DisplayDecimals() const {
  if (mType == kTypeBool || mType == kTypeEnum) return 0;
  if (mStep <= 0.0) return kContinuousDecimals;
  double scaled = mStep;
  for (int decimals = 0; decimals < kMaxDecimals; ++decimals) {
    // The step is scaled by 10 until it is whole, within a relative tolerance. Step 0.25 goes 2.5,
    // then 25: 2 decimals. Step 0.1 becomes whole after one scaling, so 1 decimal.
    if (std::fabs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, scaled)) return decimals;
    scaled *= 10.0;
  }
  return kMaxDecimals;
}

void IParam::GetDisplay(double value, bool normalized, WDL_String& display, bool withDisplayText) const {
  // Everything below works on plain values.
  if (normalized) value = FromNormalized(value);
  if (!std::isfinite(value)) value = mDefault;
  display.Clear();
  if (mDisplayFunc) {
    // The display function replaces all of it: no text lookup, step rounding or sign cleanup.
    mDisplayFunc(value, display);
    return;
  }
  if (withDisplayText) {
    // Stepped values are snapped first, so 0.9 on a bool finds the text stored at 1.
    const char* text = GetDisplayText(IsStepped() ? Constrain(value) : value);
    if (text != nullptr) {
      display.Set(text);
      return;
    }
  }
  if (IsStepped()) value = Constrain(value);
  // A continuous -0.001 formats as "-0.00" and then loses its sign.
  display.SetFormatted(0, "%.*f", DisplayDecimals(), value);
  DropNegativeZeroSign(display);
}

void IParam::GetDisplayWithLabel(WDL_String& display, bool withDisplayText) const {
  GetDisplay(display, withDisplayText);
  if (!mLabel.empty()) {
    display.Append(" ");
    display.Append(mLabel.c_str());
  }
}

std::optional<double> IParam::StringToValue(const char* text) const {
  if (text == nullptr) return std::nullopt;
  const char* begin = text;
  const char* end = text + std::strlen(text);
  while (begin != end && IsBlank(*begin)) ++begin;
  while (end != begin && IsBlank(end[-1])) --end;
  // Text that is empty or only blanks gives nothing.
  if (begin == end) return std::nullopt;

  for (const auto& entry : mDisplayTexts) {
    // Texts are checked before numbers, so a text that reads as a number still maps to its own
    // value.
    if (EqualIgnoringCase(begin, static_cast<std::size_t>(end - begin), entry.second)) return Constrain(entry.first);
  }

  // from_chars rejects a leading '+', so it is skipped here; a '-' is parsed by from_chars.
  const char* number = (*begin == '+') ? begin + 1 : begin;
  double value = 0.0;
  const auto [rest, error] = std::from_chars(number, end, value);
  // Text after the number is allowed: "12.5 dB" gives 12.5.
  if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
  const char* unit = rest;
  while (unit != end && IsBlank(*unit)) ++unit;
  // Only the first non-blank character after the number counts. For a frequency, "1.5 kHz" and
  // "1.5k" give 1500, while "1.5 Hz" stays 1.5.
  if (mUnit == kUnitFrequency && unit != end && AsciiLower(*unit) == 'k') value *= 1000.0;
  return Constrain(value);
}

}  // namespace iplug
