#pragma once
// The AUTO mode's mono detector: listens to half a second of signal from the first non-silent
// sample, compares side energy with mid energy, and listens again after two seconds of
// uninterrupted silence, with hysteresis against the decision in force.

#include <cmath>

#include "src/dsp/width/width_settings.h"

class WidthMonoDetector {
 public:
  // Decision values: 0 while nothing is decided yet; else the WidthMode the material calls for.
  static constexpr int kUndecided = 0;
  static constexpr int kStereo = kWidthModeStereo;
  static constexpr int kMono = kWidthModeMono;

  // Sets the windows for sampleRate (> 0) and clears everything.
  void Prepare(double sampleRate);

  // Back to Idle: no decision, nothing accumulated, not relistening.
  void Reset();

  // A mode change: the decisions, counts and energies go; the relistening flag stays.
  void Forget();

  int GetDecision() const { return mDecision; }

  // One frame of mid m and side s; true when it produced a decision.
  bool Process(float m, float s) {
    const bool accumulate = mDecision == kUndecided || mRelistening;
    if (std::fabs(m) < mSilenceThreshold && std::fabs(s) < mSilenceThreshold) {
      if (mListenedCount == 0 && mDecision == kUndecided) return false;  // Idle ignores silence
      if (++mSilentCount >= mRestartWindow) {
        Restart();
        return false;
      }
      if (mListenedCount == 0 || !accumulate) return false;
    } else {
      mSilentCount = 0;
      if (!accumulate) return false;
    }
    return Accumulate(m, s);
  }

 private:
  void Restart();
  bool Accumulate(float m, float s) {
    ++mListenedCount;
    mMidEnergy += static_cast<double>(m) * m;
    mSideEnergy += static_cast<double>(s) * s;
    if (mListenedCount < mDecisionWindow) return false;
    Decide();
    return true;
  }
  void Decide();

  float mSilenceThreshold = 1e-3f;  // -60 dBFS in mid and side
  int mDecisionWindow = 24000;      // samples listened before deciding: 0.5 s
  int mRestartWindow = 96000;       // uninterrupted silent samples that restart listening: 2 s
  int mDecision = kUndecided;
  int mPreviousDecision = kUndecided;  // the decision in force when listening last restarted
  bool mRelistening = false;
  int mListenedCount = 0;
  int mSilentCount = 0;
  double mMidEnergy = 0.0;
  double mSideEnergy = 0.0;
};
