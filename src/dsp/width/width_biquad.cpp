/*
 * Builds a second-order Butterworth high-pass from the bilinear-transform formulas, dividing every
 * coefficient by a0 so that Process can leave it out.
 */
#include "src/dsp/width/width_biquad.h"

#include <cmath>
#include <numbers>

Biquad Biquad::HighPass(double cutoffHz, double sampleRate) {
  const double w = 2.0 * std::numbers::pi * cutoffHz / sampleRate;
  const double cosW = std::cos(w);
  const double alpha = std::sin(w) / std::numbers::sqrt2;
  const double a0 = 1.0 + alpha;
  Biquad filter;
  filter.b0 = (1.0 + cosW) / 2.0 / a0;
  filter.b1 = -(1.0 + cosW) / a0;
  filter.b2 = filter.b0;
  filter.a1 = -2.0 * cosW / a0;
  filter.a2 = (1.0 - alpha) / a0;
  return filter;
}
