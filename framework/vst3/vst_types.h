#pragma once
// The audio-side scalar types and fixed-size strings shared by the Vst interfaces.

#include "framework/vst3/unknown.h"

namespace Steinberg::Vst {

// A UTF-16 code unit; wchar_t is 4 bytes on Linux and never stands in for it.
using TChar = char16;
// UTF-16, ends with a 0 unit.
using String128 = TChar[128];
inline constexpr int kString128Units = 128;
using CStringA = const char8*;

using ParamID = uint32;
using ParamValue = double;
using SampleRate = double;
using TSamples = int64;
using TQuarterNotes = double;
using Sample32 = float;
using Sample64 = double;
using SpeakerArrangement = uint64;
using Speaker = uint64;
using MediaType = int32;
using BusDirection = int32;
using BusType = int32;
using IoMode = int32;
using UnitID = int32;
using ProgramListID = int32;
using CtrlNumber = int16;

inline constexpr ParamID kNoParamId = 0xFFFFFFFF;

}  // namespace Steinberg::Vst
