#include "framework/igraphics/graph_stroke.h"

#include <algorithm>
#include <cmath>

namespace iplug::igraphics {
namespace {

struct Vector {
  double x;
  double y;
};

DevicePoint Offset(const DevicePoint& p, const Vector& v, double scale) { return {p.x + v.x * scale, p.y + v.y * scale}; }

// The points one side of the outline passes at an inner vertex, where a segment of direction
// inDirection and normal a, inLength long, meets one of direction outDirection and normal b.
// side is +1 or -1: which normal the side follows. reach: how much of the incoming segment's
// side the previous join took from its start; on return, how much this join takes of the
// outgoing segment's.
bool AppendJoin(const DevicePoint& vertex, const Vector& a, const Vector& b, const Vector& inDirection,
                const Vector& outDirection, double inLength, double outLength, double side,
                const GraphStroke& stroke, double& reach, std::vector<DevicePoint>& out) {
  const double inAvailable = inLength - reach;
  reach = 0.0;
  const double h = stroke.halfWidth * side;
  const double cross = inDirection.x * outDirection.y - inDirection.y * outDirection.x;
  const double dot = inDirection.x * outDirection.x + inDirection.y * outDirection.y;
  const DevicePoint from = Offset(vertex, a, h), to = Offset(vertex, b, h);
  if (cross == 0.0 && dot > 0.0) {  // straight on
    out.push_back(from);
    return true;
  }
  // Where the two offset lines of this side meet, along the normals' bisector.
  const Vector sum{a.x + b.x, a.y + b.y};
  // The side away from the turn is the outer one; the normals are the directions turned by +90°.
  const bool outer = cross * side < 0.0 || (cross == 0.0 && side > 0.0);
  if (!outer) {
    // The offset lines meet this far from the vertex along each segment. Where both segments
    // reach that far (less what the neighbouring joins took) the meeting point bounds the
    // stroke exactly, with no part of it covered twice, which an area rasteriser would count
    // twice at the pixels on its edge.
    const double meet = std::fabs(h * cross) / (1.0 + dot);
    if (!(1.0 + dot > 1e-9 && meet <= inAvailable && meet <= outLength)) return false;
    out.push_back(Offset(vertex, sum, h / (1.0 + dot)));
    reach = meet;
    return true;
  }
  out.push_back(from);
  // Cairo's test: the mitre's length over the line's width, 1 / sin(half the angle), within the limit.
  if (stroke.miterJoins && 2.0 <= stroke.miterLimit * stroke.miterLimit * (1.0 + dot))
    out.push_back(Offset(vertex, sum, h / (1.0 + dot)));
  out.push_back(to);
  return true;
}

std::uint32_t MulUn8x4(std::uint32_t x, std::uint32_t a) {
  std::uint32_t rb = (x & 0xff00ffu) * a + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
  std::uint32_t ag = ((x >> 8) & 0xff00ffu) * a + 0x800080u;
  ag = (ag + ((ag >> 8) & 0xff00ffu)) & 0xff00ff00u;
  return rb | ag;
}

std::uint32_t AddUn8x4Saturated(std::uint32_t x, std::uint32_t y) {
  std::uint32_t rb = (x & 0xff00ffu) + (y & 0xff00ffu);
  rb = (rb | (0x1000100u - ((rb >> 8) & 0xff00ffu))) & 0xff00ffu;
  std::uint32_t ag = ((x >> 8) & 0xff00ffu) + ((y >> 8) & 0xff00ffu);
  ag = (ag | (0x1000100u - ((ag >> 8) & 0xff00ffu))) & 0xff00ffu;
  return rb | (ag << 8);
}

// Source over destination, the source already weighted by its coverage (pixman's rounding).
std::uint32_t Over(std::uint32_t source, std::uint32_t destination) {
  return AddUn8x4Saturated(source, MulUn8x4(destination, 255u - (source >> 24)));
}

}  // namespace

bool AppendGraphStrokeOutline(const std::vector<DevicePoint>& graph, const GraphStroke& stroke,
                              std::vector<DevicePoint>& outline) {
  std::vector<DevicePoint> points;
  points.reserve(graph.size());
  for (const DevicePoint& p : graph)
    if (points.empty() || p.x != points.back().x || p.y != points.back().y) points.push_back(p);
  if (points.size() < 2) return true;  // butt ends: a stroke of no length draws nothing

  const std::size_t segments = points.size() - 1;
  std::vector<Vector> direction(segments), normal(segments);
  std::vector<double> length(segments);
  for (std::size_t k = 0; k < segments; ++k) {
    const double dx = points[k + 1].x - points[k].x, dy = points[k + 1].y - points[k].y;
    length[k] = std::hypot(dx, dy);
    direction[k] = {dx / length[k], dy / length[k]};
    normal[k] = {-direction[k].y, direction[k].x};
  }

  const double h = stroke.halfWidth;
  double reach = 0.0;
  outline.push_back(Offset(points[0], normal[0], h));
  for (std::size_t k = 1; k < segments; ++k) {
    if (!AppendJoin(points[k], normal[k - 1], normal[k], direction[k - 1], direction[k], length[k - 1], length[k],
                    1.0, stroke, reach, outline)) {
      return false;
    }
  }
  outline.push_back(Offset(points[segments], normal[segments - 1], h));
  // Back along the other side: the same joins met from the other direction.
  outline.push_back(Offset(points[segments], normal[segments - 1], -h));
  reach = 0.0;
  for (std::size_t k = segments - 1; k >= 1; --k) {
    const Vector inDirection{-direction[k].x, -direction[k].y}, outDirection{-direction[k - 1].x, -direction[k - 1].y};
    const Vector a{-normal[k].x, -normal[k].y}, b{-normal[k - 1].x, -normal[k - 1].y};
    if (!AppendJoin(points[k], a, b, inDirection, outDirection, length[k], length[k - 1], 1.0, stroke, reach, outline))
      return false;
  }
  outline.push_back(Offset(points[0], normal[0], -h));
  return true;
}

std::uint32_t PremultipliedPixel(double red, double green, double blue, double alpha) {
  // Cairo keeps 16 bits a channel, rounded; its compositor takes the upper 8.
  const auto channel = [alpha](double v) {
    return std::uint32_t(std::clamp(v * alpha, 0.0, 1.0) * 65535.0 + 0.5) >> 8;
  };
  const std::uint32_t a = std::uint32_t(std::clamp(alpha, 0.0, 1.0) * 65535.0 + 0.5) >> 8;
  return a << 24 | channel(red) << 16 | channel(green) << 8 | channel(blue);
}

void PaintCoverage(CoverageRasterizer& shape, std::uint32_t colour, const ImagePixels& image,
                   const std::vector<PixelRect>& clip) {
  shape.Sweep([&](int y, int x0, int x1, float coverage) {
    const auto mask = std::uint32_t(coverage * 255.f + 0.5f);
    if (mask == 0 || y < 0 || y >= image.height) return;
    const std::uint32_t source = mask >= 255 ? colour : MulUn8x4(colour, mask);
    std::uint32_t* row = image.data + std::size_t(y) * std::size_t(image.stride);
    for (const PixelRect& r : clip) {
      if (y < r.top || y >= r.bottom) continue;
      const int from = std::max({x0, r.left, 0}), to = std::min({x1, r.right, image.width});
      for (int x = from; x < to; ++x) row[x] = Over(source, row[x]);
    }
  });
}

}  // namespace iplug::igraphics
