#pragma once
// Small enumerations shared by the framework's parts.

namespace iplug {

// Where a parameter change came from, as the change notifications report it.
enum EParamSource {
  kReset,         // every parameter set back to its default (OnParamReset)
  kHost,          // the host: automation, a generic editor, a parameter set through the binding
  kPresetRecall,  // a state or preset restore
  kUI,            // the plug-in's own editor, through SendParameterValueFromUI
  kDelegate,      // the framework mirroring a value into the editor
  kUnknown,
};

// Direction of an audio bus.
enum ERoute { kInput = 0, kOutput = 1 };

// Buttons of a message box; the values are those of the classic desktop message box calls.
enum EMsgBoxType { kMB_OK = 0, kMB_YESNO = 4 };

// The button a message box was closed with. kNoResult: no box was shown (no editor is open).
enum EMsgBoxResult { kNoResult = 0, kOK = 1, kYES = 6, kNO = 7 };

// What kind of plug-in the configuration describes.
enum EIPlugPluginType { kEffect = 0, kInstrument = 1, kMIDIEffect = 2 };

}  // namespace iplug
