#pragma once
// IRECT: a rectangle (left, top)-(right, bottom) in design pixels, with the helpers controls use.

#include <algorithm>
#include <cmath>

namespace iplug::igraphics {

struct IRECT {
  float L = 0.f;
  float T = 0.f;
  float R = 0.f;
  float B = 0.f;

  constexpr IRECT() = default;
  constexpr IRECT(float l, float t, float r, float b) : L(l), T(t), R(r), B(b) {}

  static constexpr IRECT MakeXYWH(float x, float y, float w, float h) { return {x, y, x + w, y + h}; }

  constexpr float W() const { return R - L; }
  constexpr float H() const { return B - T; }
  constexpr float MW() const { return 0.5f * (L + R); }
  constexpr float MH() const { return 0.5f * (T + B); }
  constexpr float Area() const { return W() * H(); }

  // All four values zero: the "no rectangle" of the controls (an absent pill, a hidden menu owner).
  constexpr bool Empty() const { return L == 0.f && T == 0.f && R == 0.f && B == 0.f; }

  // Half-open containment: L <= x < R and T <= y < B, never for the empty rectangle.
  constexpr bool Contains(float x, float y) const {
    return !Empty() && x >= L && x < R && y >= T && y < B;
  }
  constexpr bool Contains(const IRECT& rhs) const {
    return !Empty() && !rhs.Empty() && rhs.L >= L && rhs.R <= R && rhs.T >= T && rhs.B <= B;
  }
  constexpr bool Intersects(const IRECT& rhs) const {
    return !Empty() && !rhs.Empty() && rhs.L < R && rhs.R > L && rhs.T < B && rhs.B > T;
  }

  // The overlap of the two, or the empty rectangle when they do not meet.
  constexpr IRECT Intersect(const IRECT& rhs) const {
    if (!Intersects(rhs)) return {};
    return {std::max(L, rhs.L), std::max(T, rhs.T), std::min(R, rhs.R), std::min(B, rhs.B)};
  }
  // The smallest rectangle holding both; an empty side is ignored.
  constexpr IRECT Union(const IRECT& rhs) const {
    if (Empty()) return rhs;
    if (rhs.Empty()) return *this;
    return {std::min(L, rhs.L), std::min(T, rhs.T), std::max(R, rhs.R), std::max(B, rhs.B)};
  }

  // Grown by the amount on every side (shrunk for a negative amount).
  constexpr IRECT GetPadded(float amount) const { return {L - amount, T - amount, R + amount, B + amount}; }
  // Grown by a different amount on each side.
  constexpr IRECT GetPadded(float l, float t, float r, float b) const { return {L - l, T - t, R + r, B + b}; }
  constexpr IRECT GetTranslated(float x, float y) const { return {L + x, T + y, R + x, B + y}; }
  constexpr IRECT GetHShifted(float x) const { return GetTranslated(x, 0.f); }
  constexpr IRECT GetVShifted(float y) const { return GetTranslated(0.f, y); }
  // Every value multiplied by the factor (design pixels to device pixels).
  constexpr IRECT GetScaled(float scale) const { return {L * scale, T * scale, R * scale, B * scale}; }
  // Scaled about its own centre.
  constexpr IRECT GetScaledAboutCentre(float scale) const {
    const float hw = 0.5f * W() * scale, hh = 0.5f * H() * scale;
    return {MW() - hw, MH() - hh, MW() + hw, MH() + hh};
  }
  // A w x h rectangle centred on this one's centre.
  constexpr IRECT GetCentredInside(float w, float h) const {
    return {MW() - 0.5f * w, MH() - 0.5f * h, MW() + 0.5f * w, MH() + 0.5f * h};
  }
  // The largest square centred inside.
  constexpr IRECT GetCentredSquare() const {
    const float side = std::min(W(), H());
    return GetCentredInside(side, side);
  }
  constexpr IRECT GetFromTop(float h) const { return {L, T, R, T + h}; }
  constexpr IRECT GetFromBottom(float h) const { return {L, B - h, R, B}; }
  constexpr IRECT GetFromLeft(float w) const { return {L, T, L + w, B}; }
  constexpr IRECT GetFromRight(float w) const { return {R - w, T, R, B}; }
  // Rounded outward to whole pixels.
  IRECT GetPixelAligned() const { return {std::floor(L), std::floor(T), std::ceil(R), std::ceil(B)}; }

  constexpr bool operator==(const IRECT& rhs) const = default;
};

}  // namespace iplug::igraphics
