#pragma once
// One second-order section in transposed direct form II, all doubles, a0 normalised to 1.

struct Biquad {
  double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
  double z1 = 0.0, z2 = 0.0;

  // Butterworth (Q = 1/sqrt 2) high-pass at cutoffHz; the states are cleared.
  static Biquad HighPass(double cutoffHz, double sampleRate);

  double Process(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }

  void ClearState() { z1 = z2 = 0.0; }
};
