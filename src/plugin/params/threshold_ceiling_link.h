#pragma once
// The link that moves Limiter Threshold and Limiter Ceiling together: an editor edit of one moves
// the other by the same amount, limited so that both stay within -30..0 dB. A pure
// function: the caller ([host-call lock]) keeps the last-seen values.

namespace ulvaren::plugin {

struct LinkEdit {
  int editedIndex = 0;        // kLimiterThreshold or kLimiterCeiling
  double editedValue = 0.0;   // its value after the edit
  double otherValue = 0.0;    // the other parameter's current value
  double lastThreshold = 0.0; // both as the link last saw them
  double lastCeiling = 0.0;
};

struct LinkMove {
  // The other parameter moved by other means (automation, a preset) since the link last looked:
  // only the last-seen values are taken anew, nothing moves.
  bool resyncOnly = false;
  int otherIndex = 0;
  double otherNewValue = 0.0;
  double editedNewValue = 0.0;  // differs from the edit when the limit cut the move short
  double newThreshold = 0.0;    // the last-seen values after the move (or the resync)
  double newCeiling = 0.0;
};

LinkMove ComputeThresholdCeilingLink(const LinkEdit& edit);

}  // namespace ulvaren::plugin
