#include "framework/igraphics/coverage_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace iplug::igraphics {

void CoverageRasterizer::Begin(int top, int bottom) {
  mTop = top;
  mBottom = std::max(top, bottom);
  if (mRows.size() < std::size_t(mBottom - mTop)) mRows.resize(std::size_t(mBottom - mTop));
  for (auto& cells : mRows) cells.clear();
}

void CoverageRasterizer::AddPolygon(const std::vector<DevicePoint>& points) {
  for (std::size_t i = 0; i < points.size(); ++i) AddEdge(points[i], points[(i + 1) % points.size()]);
}

void CoverageRasterizer::AddEdge(DevicePoint from, DevicePoint to) {
  if (from.y == to.y) return;  // a horizontal edge changes no row's winding
  float direction = 1.f;
  if (from.y > to.y) {
    std::swap(from, to);
    direction = -1.f;
  }
  const double dxdy = (to.x - from.x) / (to.y - from.y);
  const double firstRow = std::max(std::floor(from.y), double(mTop));
  const double endRow = std::min(std::ceil(to.y), double(mBottom));
  double x = from.x + (std::max(from.y, firstRow) - from.y) * dxdy;
  for (double row = firstRow; row < endRow; row += 1.0) {
    const int y = int(row);
    // The part of the edge inside this row: its height and where it leaves the row.
    const double dy = std::min(row + 1.0, to.y) - std::max(row, from.y);
    const double xNext = x + dxdy * dy;
    const float d = float(dy) * direction;
    const double left = std::min(x, xNext), right = std::max(x, xNext);
    const double leftFloor = std::floor(left), rightCeil = std::ceil(right);
    const int x0 = int(leftFloor), x1 = int(rightCeil);
    if (x1 <= x0 + 1) {
      // Inside one pixel column: the share of its area right of the edge's mean position.
      const float mean = float(0.5 * (x + xNext) - leftFloor);
      Add(y, x0, d - d * mean);
      Add(y, x0 + 1, d * mean);
    } else {
      // Across columns: the edge's area grows linearly per column, with triangles at both ends.
      const double s = 1.0 / (right - left);
      const double leftFraction = left - leftFloor;
      const double firstArea = 0.5 * s * (1.0 - leftFraction) * (1.0 - leftFraction);
      const double rightFraction = right - rightCeil + 1.0;
      const double lastArea = 0.5 * s * rightFraction * rightFraction;
      Add(y, x0, float(d * firstArea));
      if (x1 == x0 + 2) {
        Add(y, x0 + 1, float(d * (1.0 - firstArea - lastArea)));
      } else {
        const double secondArea = s * (1.5 - leftFraction);
        Add(y, x0 + 1, float(d * (secondArea - firstArea)));
        for (int column = x0 + 2; column < x1 - 1; ++column) Add(y, column, float(d * s));
        const double beforeLast = secondArea + double(x1 - x0 - 3) * s;
        Add(y, x1 - 1, float(d * (1.0 - beforeLast - lastArea)));
      }
      Add(y, x1, float(d * lastArea));
    }
    x = xNext;
  }
}

void CoverageRasterizer::SortRow(std::vector<Cell>& cells) {
  std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.x < b.x; });
}

}  // namespace iplug::igraphics
