/*
 * Turns each stereo frame into mid and side, changes only the side, and writes left plus and right
 * minus that change, so mid passes untouched. SetSettings and SetInputIsMono set what
 * UpdateTargets reads. ProcessBlock calls UpdateTargets once per block and again whenever the
 * detector reaches a decision, so targets can move mid-block. A side gain and a decorrelation
 * share follow their targets through a shared one-pole glide, and Reset puts both at their targets
 * directly. The decorrelator runs only while its share is above zero, and it is cleared each time
 * it starts again.
 */
#include "src/dsp/width/width_processor.h"

#include <algorithm>
#include <cmath>

#include "src/dsp/input_guard.h"

namespace {

constexpr double kDefaultSampleRate = 48000.0;
constexpr double kGlideSeconds = 0.05;  // time constant of the side-gain and decorrelation glides
constexpr double kSnapDistance = 1e-6;  // a glide this close to its target lands on it
// Decorrelated mid added to the side at +100 % for mono material; stereo material gets half.
constexpr float kMaxDecorrelation = 0.75f;
constexpr float kStereoDecorrelationShare = 0.5f;

// One one-pole step toward the target. Within kSnapDistance the glide lands exactly on the target,
// so the equality test skips later calls. This also lets the decorrelation share reach an exact
// zero, which ProcessBlock tests to stop the network.
void Glide(double& value, double target, double k) {
  if (value == target) return;
  value += (target - value) * k;
  if (std::fabs(target - value) < kSnapDistance) value = target;
}

}  // namespace

// The coefficient is the one Prepare computes at 48 kHz: 1 - exp(-1/2400), about 4.17e-4 per
// sample, so a glide covers about 63 % of its distance in 2400 samples (50 ms).
WidthProcessor::WidthProcessor()
    : mSampleRate(kDefaultSampleRate),
      mSettings{},
      mInputIsMono(false),
      mSmoothing(1.0 - std::exp(-1.0 / (kGlideSeconds * kDefaultSampleRate))),
      mSideGain(1.0),
      mDecorrelation(0.0),
      mSideGainTarget(1.0),
      mDecorrelationTarget(0.0),
      mDecorrelatorRunning(false) {}

void WidthProcessor::Prepare(double sampleRate) {
  // Infinity is refused too: it would turn the glide and the high-pass into NaN.
  mSampleRate = (std::isfinite(sampleRate) && sampleRate > 0.0) ? sampleRate : kDefaultSampleRate;
  mSmoothing = 1.0 - std::exp(-1.0 / (kGlideSeconds * mSampleRate));
  mDetector.Prepare(mSampleRate);
  mDecorrelator.Prepare(mSampleRate);
  // Reset comes after the detector's Prepare, so the glides start at targets computed from a
  // cleared detector.
  Reset();
}

void WidthProcessor::SetInputIsMono(bool inputIsMono) { mInputIsMono = inputIsMono; }

void WidthProcessor::SetSettings(const WidthSettings& settings) {
  // A NaN or infinite amount becomes 0, which leaves the signal unchanged. For example, 1.5
  // becomes 1 and -3 becomes -1.
  const float amount = std::isfinite(settings.amount) ? std::clamp(settings.amount, -1.0f, 1.0f) : 0.0f;
  const int mode = std::clamp(settings.mode, static_cast<int>(kWidthModeAuto), static_cast<int>(kWidthModeMono));
  // The mode is compared before it is stored. Only a real change clears the detector, so resending
  // the same mode before every block keeps its decision.
  if (mode != mSettings.mode) mDetector.Forget();
  mSettings.amount = amount;
  mSettings.mode = mode;
}

void WidthProcessor::Reset() {
  ClearDecorrelator();
  mDetector.Reset();
  // Targets are computed first and the glides are then set to them, so the first block after Reset
  // does not fade from old values.
  UpdateTargets();
  mSideGain = mSideGainTarget;
  mDecorrelation = mDecorrelationTarget;
}

void WidthProcessor::ClearDecorrelator() {
  mDecorrelator.Clear();
  mDecorrelatorRunning = false;
}

void WidthProcessor::UpdateTargets() {
  const float a = mSettings.amount;
  // In AUTO, a mono host input counts as mono without any detection, and an undecided detector
  // counts as stereo.
  const bool mono = mSettings.mode != kWidthModeAuto
                        ? mSettings.mode == kWidthModeMono
                        : (mInputIsMono || mDetector.GetDecision() == WidthMonoDetector::kMono);
  // Example: amount 0.5 on stereo material gives side gain 1.5 and decorrelation 0.75 * 0.5 * 0.5
  // = 0.1875. On mono material the gain stays 1 and the decorrelation is 0.375. Amount -1 gives
  // side gain 0, which is mono output.
  mSideGainTarget = (a > 0.0f && mono) ? 1.0f : a + 1.0f;
  mDecorrelationTarget = a > 0.0f ? kMaxDecorrelation * a * (mono ? 1.0f : kStereoDecorrelationShare) : 0.0f;
}

void WidthProcessor::ProcessBlock(const double* const* inputs, double* const* outputs, int numFrames) {
  if (numFrames <= 0) return;
  const double* inL = inputs[0];
  const double* inR = inputs[1];
  double* outL = outputs[0];
  double* outR = outputs[1];
  // Detection runs only in AUTO with a two-channel input; otherwise the detector keeps its state
  // as it is.
  const bool detecting = mSettings.mode == kWidthModeAuto && !mInputIsMono;
  UpdateTargets();

  for (int i = 0; i < numFrames; ++i) {
    const double left = GuardedInput(inL[i]);
    const double right = GuardedInput(inR[i]);
    const double mid = (left + right) * 0.5;
    const double side = (left - right) * 0.5;
    const float m = static_cast<float>(mid);
    const float s = static_cast<float>(side);

    // A decision reached mid-block retargets at once, and the glides carry the change over about
    // 50 ms.
    if (detecting && mDetector.Process(m, s)) UpdateTargets();

    Glide(mSideGain, mSideGainTarget, mSmoothing);
    Glide(mDecorrelation, mDecorrelationTarget, mSmoothing);

    // v is the change to the side. With gain g the new side is g * side, so the amount added is (g
    // - 1) * side. Adding v to left and subtracting it from right keeps mid unchanged and moves
    // the side by exactly v.
    double v = (mSideGain - 1.0) * side;
    if (mDecorrelation > 0.0) {
      // The network is cleared on each restart, so it does not replay the mid it held when it last
      // stopped.
      if (!mDecorrelatorRunning) {
        mDecorrelator.Clear();
        mDecorrelatorRunning = true;
      }
      v += mDecorrelation * mDecorrelator.Process(m);
    } else {
      // The network stands still while unused and starts from silence when it is next needed.
      mDecorrelatorRunning = false;
    }

    outL[i] = left + v;
    outR[i] = right - v;
  }
}
