#pragma once
// Exact-area coverage of polygons, kept as sparse cells per pixel row. Each edge adds, to the
// cells it crosses, the change it makes to the signed area left of every pixel's right side; a
// row's coverage at pixel x is then the sum of its cells up to x, so between two cells it stays
// the same. A long thin shape such as a curve's outline touches few cells, and drawing it costs
// what its edges cost, not what its bounding box does.

#include <cstdint>
#include <vector>

namespace iplug::igraphics {

struct DevicePoint {
  double x = 0.0;
  double y = 0.0;
};

class CoverageRasterizer {
 public:
  // Starts a shape whose coverage is wanted in the rows [top, bottom) only.
  void Begin(int top, int bottom);

  // A closed polygon (the last point joins the first). A pixel's coverage is the absolute sum of
  // the areas of its parts times their winding, at most 1: exact for a shape whose parts neither
  // overlap nor meet with opposite windings inside a pixel. Parts that overlap count twice where
  // they cover a pixel partly (and once where they cover it whole).
  void AddPolygon(const std::vector<DevicePoint>& points);

  // Calls run(y, x0, x1, coverage) for every stretch [x0, x1) of row y with a coverage above 0,
  // in rows from the top, left to right; coverage is in 0…1.
  template <class Run>
  void Sweep(Run&& run);

 private:
  struct Cell {
    int x;
    float delta;
  };

  void AddEdge(DevicePoint from, DevicePoint to);
  void Add(int y, int x, float delta) { mRows[std::size_t(y - mTop)].push_back({x, delta}); }
  void SortRow(std::vector<Cell>& cells);

  int mTop = 0;
  int mBottom = 0;
  std::vector<std::vector<Cell>> mRows;  // kept between shapes, so the rows' storage is reused
};

template <class Run>
void CoverageRasterizer::Sweep(Run&& run) {
  for (int y = mTop; y < mBottom; ++y) {
    std::vector<Cell>& cells = mRows[std::size_t(y - mTop)];
    if (cells.empty()) continue;
    SortRow(cells);
    float winding = 0.f;
    for (std::size_t i = 0; i < cells.size();) {
      const int x = cells[i].x;
      for (; i < cells.size() && cells[i].x == x; ++i) winding += cells[i].delta;
      const float coverage = winding < 0.f ? (winding < -1.f ? 1.f : -winding) : (winding > 1.f ? 1.f : winding);
      if (i < cells.size() && coverage > 0.f) run(y, x, cells[i].x, coverage);
    }
    cells.clear();
  }
}

}  // namespace iplug::igraphics
