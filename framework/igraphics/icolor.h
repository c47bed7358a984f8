#pragma once
// Colours, blends and the fill and stroke options of the drawing operations.

#include <algorithm>
#include <vector>

namespace iplug::igraphics {

// A colour as (alpha, red, green, blue), 0..255 each, not premultiplied.
struct IColor {
  int A = 255;
  int R = 0;
  int G = 0;
  int B = 0;

  constexpr IColor() = default;
  constexpr IColor(int a, int r, int g, int b) : A(a), R(r), G(g), B(b) {}

  // The same colour with its alpha replaced by opacity (0..1) x 255, truncated.
  constexpr IColor WithOpacity(float opacity) const {
    const float o = std::clamp(opacity, 0.f, 1.f);
    return {static_cast<int>(o * 255.f), R, G, B};
  }
  constexpr IColor WithAlpha(int alpha) const { return {alpha, R, G, B}; }

  constexpr bool operator==(const IColor& rhs) const = default;
};

inline constexpr IColor COLOR_TRANSPARENT{0, 0, 0, 0};
inline constexpr IColor COLOR_BLACK{255, 0, 0, 0};
inline constexpr IColor COLOR_WHITE{255, 255, 255, 255};
inline constexpr IColor COLOR_GRAY{255, 127, 127, 127};
inline constexpr IColor COLOR_LIGHT_GRAY{255, 200, 200, 200};
inline constexpr IColor COLOR_DARK_GRAY{255, 70, 70, 70};
inline constexpr IColor COLOR_RED{255, 255, 0, 0};

enum class EBlend { Default, Clobber, Add };

// How a drawing operation combines with what is under it; the weight scales its opacity.
struct IBlend {
  EBlend mMethod = EBlend::Default;
  float mWeight = 1.f;

  constexpr IBlend() = default;
  constexpr explicit IBlend(EBlend method, float weight = 1.f) : mMethod(method), mWeight(weight) {}
};

// The opacity factor of an optional blend (no blend draws at full weight).
constexpr float BlendWeight(const IBlend* blend) {
  return blend ? std::clamp(blend->mWeight, 0.f, 1.f) : 1.f;
}

// A colour as a solid source is painted: straight (not premultiplied) channels 0..1, the alpha
// times the blend's weight. Cairo's source and the own rasteriser's pixel both start from it.
struct SourceColor {
  double red = 0.0;
  double green = 0.0;
  double blue = 0.0;
  double alpha = 0.0;
};

constexpr SourceColor ToSourceColor(const IColor& color, const IBlend* blend) {
  const auto channel = [](int v) { return std::clamp(v, 0, 255) / 255.0; };
  return {channel(color.R), channel(color.G), channel(color.B), channel(color.A) * BlendWeight(blend)};
}

// What fills and strokes paint with. The editor only ever paints solid colours.
struct IPattern {
  IColor mColor;
  constexpr IPattern(const IColor& color) : mColor(color) {}  // NOLINT: a colour is a pattern
};

enum class EFillRule { Winding, EvenOdd };
enum class ELineCap { Butt, Round, Square };
enum class ELineJoin { Miter, Round, Bevel };
enum class EWinding { CW, CCW };

struct IFillOptions {
  EFillRule mFillRule = EFillRule::Winding;
  bool mPreserve = false;  // keep the path after filling
};

struct IStrokeOptions {
  float mMiterLimit = 10.f;
  bool mPreserve = false;  // keep the path after stroking
  ELineCap mCapOption = ELineCap::Butt;
  ELineJoin mJoinOption = ELineJoin::Miter;
  std::vector<float> mDash;  // on/off lengths; empty: a solid line
  float mDashOffset = 0.f;
};

}  // namespace iplug::igraphics
