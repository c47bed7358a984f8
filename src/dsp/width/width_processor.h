#pragma once
// The Width section: stereo width from -100 % (mono) to +100 % in mid/side. Narrowing scales the
// side down; widening scales the side up for stereo material, or keeps it for mono material, and
// adds a decorrelated copy of the mid to it (full strength for mono, half otherwise). In AUTO
// the mono question is answered by WidthMonoDetector.
//
// All storage is inside the object; nothing allocates. No lock, no atomic: the plug-in calls
// everything from its audio callback, except Prepare (and the SetSettings before it) from its
// reset handler, and guarantees that no two calls overlap.

#include "src/dsp/width/width_decorrelator.h"
#include "src/dsp/width/width_mono_detector.h"
#include "src/dsp/width/width_settings.h"

class WidthProcessor {
 public:
  WidthProcessor();

  // Sets every rate-dependent value (a rate <= 0 or not finite counts as 48000), then Reset.
  void Prepare(double sampleRate);

  // Before every block: true when the host delivers fewer than two input channels.
  void SetInputIsMono(bool inputIsMono);

  // Before every block. A non-finite amount counts as 0, others are clamped to [-1, 1]; the mode
  // to 0..2. A changed mode sends the detector back to Idle. The glides are not touched.
  void SetSettings(const WidthSettings& settings);

  // On the first block after the section was off: clears the decorrelator and the detector and
  // puts the glides at their targets.
  void Reset();

  // On the plug-in's reset requests: clears the decorrelation network, keeps the mono decision.
  void ClearDecorrelator();

  // Exactly two channels (left, right); outputs may be the inputs. Nothing when numFrames <= 0.
  // Input samples pass GuardedInput (input_guard.h): damaged ones are read as silence.
  void ProcessBlock(const double* const* inputs, double* const* outputs, int numFrames);

  // 0 while listening for the first time, else kWidthModeStereo or kWidthModeMono.
  int GetDetectorDecision() const { return mDetector.GetDecision(); }

  // What the plug-in last gave, after the clamping of SetSettings; its width readout reads them.
  const WidthSettings& GetSettings() const { return mSettings; }
  bool GetInputIsMono() const { return mInputIsMono; }

 private:
  void UpdateTargets();

  double mSampleRate;
  WidthSettings mSettings;
  bool mInputIsMono;

  // The glides run in double: in single precision the 50 ms one-pole stalls about 1e-4 short of
  // its target and never reaches the snap distance.
  double mSmoothing;  // one-pole coefficient per sample
  double mSideGain;
  double mDecorrelation;  // share of decorrelated mid added to the side
  double mSideGainTarget;
  double mDecorrelationTarget;

  bool mDecorrelatorRunning;
  WidthDecorrelator mDecorrelator;
  WidthMonoDetector mDetector;
};
