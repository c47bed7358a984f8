// The graph route: graphs stroked and filled by the layer's own rasteriser. A live display's curves
// change every frame and span its height; Cairo's scan converter steps through 15 sub-rows of every
// pixel row they span, which made the spectrum's outline and fill most of the display's frame.
// Where the current path is a graph that the coverage rasteriser draws exactly, it is painted
// straight into the frame's image; everything else is left to Cairo.

#include <algorithm>
#include <climits>
#include <cmath>

#include "framework/igraphics/cairo_state.h"
#include "framework/igraphics/coverage_paint.h"
#include "framework/igraphics/graph_stroke.h"
#include "framework/igraphics/painter.h"

namespace iplug::igraphics {
namespace {

// Shorter paths cost Cairo little, and only long curves are worth the checks.
constexpr std::size_t kMinGraphPoints = 16;
// Paths and outlines reaching further than this past the surface are Cairo's to clip: a long edge
// far outside would cost the rasteriser a cell per column.
constexpr double kMargin = 64.0;
// A graph's x may step back this far (rounding in the caller's coordinates) without covering
// anything twice that a pixel would show.
constexpr double kBackStep = 1e-3;

}  // namespace

struct Painter::DirectTarget {
  ImagePixels image;
  std::vector<PixelRect> clip;  // whole device pixels
  int top = 0;                  // the rows and columns the clip spans, inside the image
  int bottom = 0;
  int left = 0;
  int right = 0;
  cairo_matrix_t ctm;
};

bool Painter::FindDirectTarget(DirectTarget& target) {
  cairo_surface_t* surface = cairo_get_target(mCr);
  double offsetX = 0.0, offsetY = 0.0, scaleX = 1.0, scaleY = 1.0;
  cairo_surface_get_device_offset(surface, &offsetX, &offsetY);
  cairo_surface_get_device_scale(surface, &scaleX, &scaleY);
  if (cairo_get_group_target(mCr) != surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32 || offsetX != 0.0 || offsetY != 0.0 ||
      scaleX != 1.0 || scaleY != 1.0) {
    return false;
  }
  // Scales and shifts only: a graph stays a graph.
  cairo_get_matrix(mCr, &target.ctm);
  if (target.ctm.xy != 0.0 || target.ctm.yx != 0.0 || !(target.ctm.xx > 0.0) || !(target.ctm.yy > 0.0)) return false;

  const DeviceClip clip = CopyDeviceClip(mCr);
  if (clip->status != CAIRO_STATUS_SUCCESS) return false;

  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  // Whole-pixel rectangles that fit an int, as the frame makes them; any other clip is Cairo's.
  constexpr double kMaxEdge = 1 << 30;
  target.clip.clear();
  target.top = INT_MAX;
  target.bottom = INT_MIN;
  target.left = INT_MAX;
  target.right = INT_MIN;
  for (int i = 0; i < clip->num_rectangles; ++i) {
    const cairo_rectangle_t& r = clip->rectangles[i];
    const double edges[] = {r.x, r.y, r.x + r.width, r.y + r.height};
    for (double e : edges)
      if (!(std::fabs(e) < kMaxEdge) || e != std::floor(e)) return false;
    const PixelRect p{int(edges[0]), int(edges[1]), int(edges[2]), int(edges[3])};
    target.clip.push_back(p);
    target.top = std::min(target.top, std::max(p.top, 0));
    target.bottom = std::max(target.bottom, std::min(p.bottom, height));
    target.left = std::min(target.left, std::max(p.left, 0));
    target.right = std::max(target.right, std::min(p.right, width));
  }
  if (target.clip.empty()) target.top = target.bottom = target.left = target.right = 0;
  target.bottom = std::max(target.top, target.bottom);
  target.right = std::max(target.left, target.right);
  target.image = {reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface)), width, height,
                  cairo_image_surface_get_stride(surface) / 4};
  return true;
}

bool Painter::CurrentPathAsGraphs(const DirectTarget& target, bool closesAllowed) {
  const DevicePath path = CopyDevicePath(mCr);
  if (path->status != CAIRO_STATUS_SUCCESS) return false;

  // One graph per sub-path: a move, then lines whose x never decreases. A fill's close adds
  // nothing (the rasteriser closes every polygon, and Cairo moves to the start again after it); a
  // stroke's would add an edge and a join.
  std::size_t used = 0;
  std::size_t points = 0;
  bool startNew = true;
  for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
    const cairo_path_data_t& element = path->data[i];
    if (element.header.type == CAIRO_PATH_CLOSE_PATH) {
      if (!closesAllowed) return false;
      startNew = true;
      continue;
    }
    if ((element.header.type != CAIRO_PATH_MOVE_TO && element.header.type != CAIRO_PATH_LINE_TO) ||
        element.header.length < 2) {
      return false;
    }
    const DevicePoint p{path->data[i + 1].point.x, path->data[i + 1].point.y};
    if (!(p.x >= -kMargin && p.x <= target.image.width + kMargin && p.y >= -kMargin &&
          p.y <= target.image.height + kMargin)) {
      return false;
    }
    if (element.header.type == CAIRO_PATH_MOVE_TO || startNew) {
      if (used == mGraphs.size()) mGraphs.emplace_back();
      mGraphs[used++].clear();
      startNew = false;
    } else if (p.x < mGraphs[used - 1].back().x - kBackStep) {
      return false;
    }
    mGraphs[used - 1].push_back(p);
    ++points;
  }
  // A lone move (Cairo's after a close) is no graph.
  while (used > 0 && mGraphs[used - 1].size() < 2) --used;
  mGraphs.resize(used);
  return points >= kMinGraphPoints;
}

void Painter::PaintDirect(const DirectTarget& target, const IColor& color, const IBlend* blend) {
  if (!target.clip.empty()) {
    cairo_surface_t* surface = cairo_get_target(mCr);
    cairo_surface_flush(surface);
    PaintCoverage(mGraphRasterizer, PremultipliedPixel(ToSourceColor(color, blend)), target.image, target.clip,
                  mCoverageRow);
    cairo_surface_mark_dirty(surface);
  }
  cairo_new_path(mCr);
  ++mGraphPathsDrawn;
}

bool Painter::StrokeGraph(const IColor& color, const IBlend* blend, float thickness, const IStrokeOptions& options) {
  if (options.mCapOption != ELineCap::Butt || options.mJoinOption == ELineJoin::Round || !(thickness > 0.f) ||
      !std::isfinite(thickness) || !(options.mMiterLimit >= 1.f)) {
    return false;
  }
  DirectTarget target;
  // A uniform scale, so the line keeps its width in every direction.
  if (!FindDirectTarget(target) || target.ctm.xx != target.ctm.yy || !CurrentPathAsGraphs(target, false)) {
    return false;
  }
  const GraphStroke stroke{0.5 * double(thickness) * target.ctm.xx, double(options.mMiterLimit),
                           options.mJoinOption == ELineJoin::Miter};
  // The outline reaches a mitre's length (the limit times the half width) past the path.
  if (stroke.halfWidth * (stroke.miterJoins ? stroke.miterLimit : 1.0) > kMargin) return false;

  mGraphRasterizer.Begin(target.top, target.bottom, target.left, target.right);
  for (const std::vector<DevicePoint>& graph : mGraphs) {
    mGraphOutline.clear();
    if (!AppendGraphStrokeOutline(graph, stroke, mGraphOutline)) return false;
    mGraphRasterizer.AddPolygon(mGraphOutline);
  }
  PaintDirect(target, color, blend);
  return true;
}

bool Painter::FillGraph(const IColor& color, const IBlend* blend) {
  DirectTarget target;
  // One graph, closed back to its start, all on one side of that closing edge: a simple polygon,
  // filled alike by either rule. Sub-paths could cover one another, which an area rasteriser would
  // count twice at their edges; a graph crossing its closing edge makes parts of opposite winding
  // that meet inside pixels, where their areas would cancel.
  if (!FindDirectTarget(target) || !CurrentPathAsGraphs(target, true) || mGraphs.size() != 1) return false;
  const std::vector<DevicePoint>& graph = mGraphs.front();
  const DevicePoint first = graph.front(), last = graph.back();
  bool above = false, below = false;
  for (const DevicePoint& p : graph) {
    const double side = (last.x - first.x) * (p.y - first.y) - (last.y - first.y) * (p.x - first.x);
    above = above || side > 0.0;
    below = below || side < 0.0;
  }
  if (above && below) return false;
  mGraphRasterizer.Begin(target.top, target.bottom, target.left, target.right);
  mGraphRasterizer.AddPolygon(mGraphs.front());
  PaintDirect(target, color, blend);
  return true;
}

}  // namespace iplug::igraphics
