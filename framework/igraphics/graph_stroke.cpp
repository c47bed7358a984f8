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

// The points the outline passes at an inner vertex on the side its normals point to, where a
// segment of direction inDirection and normal a, inLength long, meets one of direction
// outDirection and normal b (normals: the directions turned by +90°). reach: how much of the
// incoming segment's side the previous join took from its start; on return, how much this join
// takes of the outgoing segment's. False where the side cannot be bounded exactly.
bool AppendJoin(const DevicePoint& vertex, const Vector& a, const Vector& b, const Vector& inDirection,
                const Vector& outDirection, double inLength, double outLength, const GraphStroke& stroke,
                double& reach, std::vector<DevicePoint>& out) {
  const double inAvailable = inLength - reach;
  reach = 0.0;
  const double h = stroke.halfWidth;
  const double cross = inDirection.x * outDirection.y - inDirection.y * outDirection.x;
  const double dot = inDirection.x * outDirection.x + inDirection.y * outDirection.y;
  if (cross == 0.0 && dot > 0.0) {  // straight on
    out.push_back(Offset(vertex, a, h));
    return true;
  }
  // Where the two offset lines of this side meet, along the normals' bisector.
  const Vector sum{a.x + b.x, a.y + b.y};
  if (cross > 0.0) {
    // The inner side of the turn. The offset lines meet this far from the vertex along each
    // segment. Where both segments reach that far (less what the neighbouring joins took) the
    // meeting point bounds the stroke exactly, with no part of it covered twice, which an area
    // rasteriser would count twice at the pixels on its edge.
    const double meet = h * cross / (1.0 + dot);
    if (!(1.0 + dot > 1e-9 && meet <= inAvailable && meet <= outLength)) return false;
    out.push_back(Offset(vertex, sum, h / (1.0 + dot)));
    reach = meet;
    return true;
  }
  // The outer side (a reversal counts as one): Cairo's test keeps the mitre while its length over
  // the line's width, 1 / sin(half the angle), is within the limit; else a bevel.
  out.push_back(Offset(vertex, a, h));
  if (stroke.miterJoins && 2.0 <= stroke.miterLimit * stroke.miterLimit * (1.0 + dot))
    out.push_back(Offset(vertex, sum, h / (1.0 + dot)));
  out.push_back(Offset(vertex, b, h));
  return true;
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
                    stroke, reach, outline)) {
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
    if (!AppendJoin(points[k], a, b, inDirection, outDirection, length[k], length[k - 1], stroke, reach, outline))
      return false;
  }
  outline.push_back(Offset(points[0], normal[0], -h));
  return true;
}

}  // namespace iplug::igraphics
