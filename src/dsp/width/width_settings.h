#pragma once
// The Width section's settings record and its modes.

// The value of the parameter "Width Mode": who says whether the material is mono.
enum WidthMode : int {
  kWidthModeAuto = 0,    // "AUTO": the built-in detector decides
  kWidthModeStereo = 1,  // "STEREO"
  kWidthModeMono = 2,    // "MONO"
};

struct WidthSettings {
  float amount = 0.0f;        // -1 mono ... 0 unchanged ... +1 widest: the parameter "Width" / 100
  int mode = kWidthModeAuto;  // a WidthMode
};
