#include "framework/igraphics/coverage_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "framework/igraphics/coverage_composite_kernels.h"

namespace iplug::igraphics {
namespace {

// Coordinates are held this far inside int: past it a cell lies outside every surface anyway.
constexpr double kCoordinateLimit = 1 << 30;

// The whole number at or below v, for v within the limit: with the rounding instruction where
// the code is compiled for it (kRound), else cheaper than std::floor's call.
template <bool kRound = false>
int FloorToInt(double v) {
  if constexpr (kRound) return int(std::floor(v));
  const int i = int(v);
  return i - (double(i) > v ? 1 : 0);
}

template <bool kRound = false>
int CeilToInt(double v) {
  if constexpr (kRound) return int(std::ceil(v));
  const int i = int(v);
  return i + (double(i) < v ? 1 : 0);
}

}  // namespace

void CoverageRasterizer::Begin(int top, int bottom, int left, int right) {
  if (mUnswept) Sweep([](int, int, int, float) {});
  mTop = top;
  mBottom = std::max(top, bottom);
  mLeft = left;
  mRight = std::max(left, right);
  mCellStride = std::size_t(mRight - mLeft);
  mWordStride = (mCellStride + kBitsPerWord - 1) / kBitsPerWord;
  mSummaryStride = (mWordStride + kBitsPerWord - 1) / kBitsPerWord;
  const std::size_t rows = std::size_t(mBottom - mTop);
  // Grown only: the sweep leaves every cell it read at zero, and untouched ones stayed so.
  if (mCells.size() < rows * mCellStride) mCells.resize(rows * mCellStride, Cell{0.f, 0.f});
  if (mTouched.size() < rows * mWordStride) mTouched.resize(rows * mWordStride, 0);
  if (mTouchedWords.size() < rows * mSummaryStride) mTouchedWords.resize(rows * mSummaryStride, 0);
}

void CoverageRasterizer::AddPolygon(const std::vector<DevicePoint>& points) {
  mUnswept = true;
#if defined(__x86_64__)
  if (composite::HasAvx2()) {
    AddPolygonWithAvx2(points);
    return;
  }
#endif
  for (std::size_t i = 0; i < points.size(); ++i) AddEdge<false>(points[i], points[(i + 1) % points.size()]);
}

#if defined(__x86_64__)
// The same edges compiled for AVX2, whose rounding instruction finds the cells' columns.
__attribute__((target("avx2"), flatten)) void CoverageRasterizer::AddPolygonWithAvx2(
    const std::vector<DevicePoint>& points) {
  for (std::size_t i = 0; i < points.size(); ++i) AddEdge<true>(points[i], points[(i + 1) % points.size()]);
}
#endif

template <bool kRound>
void CoverageRasterizer::AddEdge(DevicePoint from, DevicePoint to) {
  if (from.y == to.y) return;  // a horizontal edge changes no row's winding
  if (!(std::fabs(from.x) < kCoordinateLimit && std::fabs(to.x) < kCoordinateLimit &&
        std::fabs(from.y) < kCoordinateLimit && std::fabs(to.y) < kCoordinateLimit)) {
    return;
  }
  float direction = 1.f;
  if (from.y > to.y) {
    std::swap(from, to);
    direction = -1.f;
  }
  const double dxdy = (to.x - from.x) / (to.y - from.y);
  const int firstRow = std::max(FloorToInt<kRound>(from.y), mTop);
  const int endRow = std::min(CeilToInt<kRound>(to.y), mBottom);
  // Every column the edge meets lies among the wanted ones, a pixel away from their sides (more
  // than the rounding of x along the edge can drift): its cells need no clipping.
  const bool inside = std::isfinite(dxdy) && std::min(from.x, to.x) >= double(mLeft) + 1.0 &&
                      std::max(from.x, to.x) <= double(mRight) - 1.0;
  double x = from.x + (std::max(from.y, double(firstRow)) - from.y) * dxdy;
  // One row's part of the edge, dy high (the formula's value; 1 exactly for a whole row).
  const auto addRow = [&](int y, double dy) __attribute__((always_inline)) {
    const std::size_t row = std::size_t(y - mTop);
    const double xNext = x + dxdy * dy;
    const float d = float(dy) * direction;
    const double left = std::min(x, xNext), right = std::max(x, xNext);
    const int x0 = FloorToInt<kRound>(left), x1 = CeilToInt<kRound>(right);
    if (x1 <= x0 + 1) {
      // Inside one pixel column: the share of its area right of the edge's mean position, and
      // the whole height for every pixel right of it.
      const float mean = float(0.5 * (x + xNext) - double(x0));
      if (inside) {
        AddInside(row, x0, d - d * mean, d);
      } else {
        Add(row, x0, d - d * mean, d);
      }
    } else {
      // Across columns: the edge's area grows linearly per column, with triangles at both ends;
      // each column's share holds for the pixels right of it too.
      const double s = 1.0 / (right - left);
      const double leftFraction = left - double(x0);
      const double firstArea = 0.5 * s * (1.0 - leftFraction) * (1.0 - leftFraction);
      const double rightFraction = right - double(x1) + 1.0;
      const double lastArea = 0.5 * s * rightFraction * rightFraction;
      AddStep(row, x0, float(d * firstArea));
      // The last column's own share, and the rest of the height for the pixels right of it.
      const auto addLast = [&](double beforeLast) {
        const double last = 1.0 - beforeLast - lastArea;
        Add(row, x1 - 1, float(d * last), float(d * (last + lastArea)));
      };
      if (x1 == x0 + 2) {
        addLast(firstArea);
      } else {
        const double secondArea = s * (1.5 - leftFraction);
        AddStep(row, x0 + 1, float(d * (secondArea - firstArea)));
        // The even columns between: those left of the wanted ones add up in its first column,
        // those right of them are not needed.
        const float even = float(d * s);
        const int from = std::max(x0 + 2, mLeft), end = std::min(x1 - 1, mRight);
        if (from > x0 + 2) AddStep(row, mLeft, even * float(std::min(from, x1 - 1) - (x0 + 2)));
        for (int column = from; column < end; ++column) AddStep(row, column, even);
        addLast(secondArea + double(x1 - x0 - 3) * s);
      }
    }
    x = xNext;
  };
  // The part of the edge inside a row: its height. Rows from the first whole one to the last are
  // crossed whole, where the height is (y + 1) - y, 1 exactly; the rows at the ends, in part.
  const auto partHeight = [&](int y) { return std::min(double(y) + 1.0, to.y) - std::max(double(y), from.y); };
  const int wholeFrom = std::clamp(CeilToInt<kRound>(from.y), firstRow, std::max(firstRow, endRow));
  const int wholeTo = std::clamp(FloorToInt<kRound>(to.y), wholeFrom, std::max(wholeFrom, endRow));
  int y = firstRow;
  for (; y < wholeFrom; ++y) addRow(y, partHeight(y));
  for (; y < wholeTo; ++y) addRow(y, 1.0);
  for (; y < endRow; ++y) addRow(y, partHeight(y));
}

}  // namespace iplug::igraphics
