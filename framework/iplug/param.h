#pragma once
// One plug-in parameter: its range, shape, step, display and its current value.
//
// The value is a plain (not normalised) double in one atomic, so [audio] reads it with one
// lock-free load while [host-call lock] steps (host, editor, state restore) and [audio] (the
// block's parameter changes) store it. Init* and SetDisplayText run in the plug-in's constructor,
// before any other thread sees the parameter; everything else but the value is fixed from then on,
// so the read-only accessors are [any].

#include <atomic>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/iplug/wdl_string.h"

namespace iplug {

class IParam {
 public:
  enum EParamType { kTypeNone, kTypeBool, kTypeEnum, kTypeDouble };

  // What the value measures; tells the host, never changes the text.
  enum EParamUnit { kUnitCustom, kUnitPercentage, kUnitMilliseconds, kUnitFrequency, kUnitDB };

  enum EFlags {
    kFlagsNone = 0,
    kFlagCannotAutomate = 1 << 0,
    kFlagStepped = 1 << 1,  // a double that only takes min + k * step
  };

  // Turns the value (plain, "text") into text. [any]: the host asks for texts without a lock.
  using DisplayFunc = std::function<void(double value, WDL_String& display)>;

  // The mapping between the normalised 0..1 range that hosts and controls use and the value.
  class Shape {
   public:
    enum EKind { kLinear, kExp };
    EKind GetKind() const { return mKind; }

   protected:
    explicit Shape(EKind kind) : mKind(kind) {}

   private:
    EKind mKind;
  };
  // value = min + x * (max - min)
  struct ShapeLinear : Shape {
    ShapeLinear() : Shape(kLinear) {}
  };
  // value = min * (max / min)^x; needs 0 < min < max, else it acts as the linear shape.
  struct ShapeExp : Shape {
    ShapeExp() : Shape(kExp) {}
  };

  IParam() = default;
  IParam(const IParam&) = delete;
  IParam& operator=(const IParam&) = delete;

  void InitBool(const char* name, bool defaultValue, const char* label = "", int flags = kFlagsNone,
                const char* group = "", const char* offText = "off", const char* onText = "on");
  // Values 0 .. listItems.size() - 1, each shown as its text.
  void InitEnum(const char* name, int defaultValue, std::initializer_list<const char*> listItems,
                int flags = kFlagsNone, const char* group = "");
  // Values 0 .. nEnums - 1; texts come from SetDisplayText.
  void InitEnum(const char* name, int defaultValue, int nEnums, const char* label = "",
                int flags = kFlagsNone, const char* group = "");
  // A reversed range is swapped, the default clipped into it; a step that is not a positive number
  // means continuous.
  void InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                  const char* label = "", int flags = kFlagsNone, const char* group = "",
                  const Shape& shape = ShapeLinear(), EParamUnit unit = kUnitCustom,
                  DisplayFunc displayFunc = nullptr);

  // The text shown for one exact value (bool and enum values), e.g. SetDisplayText(2, "MONO").
  void SetDisplayText(double value, const char* text);

  // Current plain value: one lock-free load.
  double Value() const { return mValue.load(std::memory_order_relaxed); }
  bool Bool() const { return Value() >= 0.5; }
  int Int() const { return static_cast<int>(Value()); }
  // Stores Constrain(value): one atomic store, lock-free, allocation-free.
  void Set(double value) { mValue.store(Constrain(value), std::memory_order_relaxed); }
  void SetNormalized(double normalized) { Set(FromNormalized(normalized)); }
  void SetToDefault() { mValue.store(mDefault, std::memory_order_relaxed); }
  double GetNormalized() const { return ToNormalized(Value()); }

  // Clipped to the range; rounded to the step for bool, enum and stepped values; a value that is
  // not finite becomes the default.
  double Constrain(double value) const;
  // Plain -> 0..1 through the shape; the value is constrained first.
  double ToNormalized(double value) const;
  // 0..1 -> plain through the shape, constrained; a normalised value outside 0..1 is clipped and
  // one that is not finite gives the default.
  double FromNormalized(double normalized) const;

  double GetDefault(bool normalized = false) const { return normalized ? ToNormalized(mDefault) : mDefault; }
  double GetMin() const { return mMin; }
  double GetMax() const { return mMax; }
  double GetRange() const { return mMax - mMin; }
  double GetStep() const { return mStep; }
  // Number of steps across the range for a stepped parameter (1 for a bool), 0 when continuous.
  int GetStepCount() const;
  bool IsStepped() const;

  EParamType Type() const { return mType; }
  EParamUnit Unit() const { return mUnit; }
  Shape::EKind GetShapeKind() const { return mShape; }
  int GetFlags() const { return mFlags; }
  bool GetCanAutomate() const { return (mFlags & kFlagCannotAutomate) == 0; }
  const char* GetName() const { return mName.c_str(); }
  const char* GetLabel() const { return mLabel.c_str(); }
  const char* GetGroup() const { return mGroup.c_str(); }

  int NDisplayTexts() const { return static_cast<int>(mDisplayTexts.size()); }
  // The text of an exact value, or null.
  const char* GetDisplayText(double value) const;

  // The text for a value: the display function when there is one, else (withDisplayText) the
  // value's display text, else the number with as many decimals as the step needs.
  void GetDisplay(double value, bool normalized, WDL_String& display, bool withDisplayText = true) const;
  void GetDisplay(WDL_String& display, bool withDisplayText = true) const {
    GetDisplay(Value(), false, display, withDisplayText);
  }
  // The display followed by a space and the label, when there is a label.
  void GetDisplayWithLabel(WDL_String& display, bool withDisplayText = true) const;

  // A host's text back to a constrained plain value: a display text (letter case ignored), else a
  // leading number (a "k" after it multiplies frequencies by 1000). Nothing for text that is
  // neither, or for a number that is not finite.
  std::optional<double> StringToValue(const char* text) const;

 private:
  void InitCommon(EParamType type, const char* name, double defaultVal, double minVal, double maxVal,
                  double step, const char* label, int flags, const char* group, Shape::EKind shape,
                  EParamUnit unit);
  bool UsesExpShape() const;
  int DisplayDecimals() const;

  static_assert(std::atomic<double>::is_always_lock_free, "the audio thread reads values lock-free");
  std::atomic<double> mValue{0.0};

  EParamType mType = kTypeNone;
  EParamUnit mUnit = kUnitCustom;
  Shape::EKind mShape = Shape::kLinear;
  int mFlags = kFlagsNone;
  double mDefault = 0.0;
  double mMin = 0.0;
  double mMax = 1.0;
  double mStep = 1.0;
  std::string mName;
  std::string mLabel;
  std::string mGroup;
  DisplayFunc mDisplayFunc;
  std::vector<std::pair<double, std::string>> mDisplayTexts;
};

}  // namespace iplug
