#pragma once
// Exact-area coverage of polygons, kept as cells per pixel row. Each edge adds, to the cells it
// crosses, what it changes of the signed area left of every pixel's right side: a part for that
// pixel alone (area) and a part for it and every pixel right of it (cover). A row's coverage at
// pixel x is then the covers of the cells left of x plus x's own area, so between two cells it
// stays the same. A long thin shape such as a curve's outline touches few cells (a steep edge one
// a row), and drawing it costs what its edges cost, not what its bounding box does.
//
// The cells of the wanted area are dense, one a pixel, with a bit a pixel marking those an edge
// touched: an edge adds to its cells directly, and a row is swept in x order by scanning its bits
// 64 pixels at a time, with no list to sort. The sweep clears what it read, so the storage is
// ready for the next shape.

#include <cstdint>
#include <vector>

namespace iplug::igraphics {

struct DevicePoint {
  double x = 0.0;
  double y = 0.0;
};

class CoverageRasterizer {
 public:
  // Starts a shape whose coverage is wanted in the rows [top, bottom) and columns [left, right)
  // only; what lies left of the columns still counts towards the coverage inside them. A shape
  // begun before and never swept is dropped.
  void Begin(int top, int bottom, int left, int right);

  // A closed polygon (the last point joins the first). A pixel's coverage is the absolute sum of
  // the areas of its parts times their winding, at most 1: exact for a shape whose parts neither
  // overlap nor meet with opposite windings inside a pixel. Parts that overlap count twice where
  // they cover a pixel partly (and once where they cover it whole).
  void AddPolygon(const std::vector<DevicePoint>& points);

  // Calls run(y, x0, x1, coverage) for every stretch [x0, x1) of row y inside the wanted columns
  // with a coverage above 0, in rows from the top, left to right; coverage is in 0…1. The shape is
  // empty afterwards.
  template <class Run>
  void Sweep(Run&& run);

 private:
  static constexpr unsigned kBitsPerWord = 64;

  void AddEdge(DevicePoint from, DevicePoint to);
  struct Cell {
    float area;   // for the pixel alone
    float cover;  // for the pixel and every one right of it
  };
  // Adds to the cell of column x of the row at rowIndex (from the top); columns left of the
  // wanted ones count for all of them (their cover, as the first column's), those right of them
  // change nothing inside.
  void Add(std::size_t rowIndex, int x, float area, float cover) {
    if (x >= mRight || mRight == mLeft) return;
    if (x < mLeft) {
      x = mLeft;
      area = cover;
    }
    const auto column = unsigned(x - mLeft);
    Cell& cell = mCells[rowIndex * mCellStride + column];
    cell.area += area;
    cell.cover += cover;
    const unsigned word = column / kBitsPerWord;
    mTouched[rowIndex * mWordStride + word] |= std::uint64_t{1} << (column % kBitsPerWord);
    mTouchedWords[rowIndex * mSummaryStride + word / kBitsPerWord] |= std::uint64_t{1} << (word % kBitsPerWord);
  }
  // A change that holds from column x on, for x and the pixels right of it alike.
  void AddStep(std::size_t rowIndex, int x, float delta) { Add(rowIndex, x, delta, delta); }

  int mTop = 0;
  int mBottom = 0;
  int mLeft = 0;
  int mRight = 0;
  std::size_t mCellStride = 0;  // cells a row
  std::size_t mWordStride = 0;     // bit words a row
  std::size_t mSummaryStride = 0;  // words of mTouchedWords a row
  bool mUnswept = false;        // cells touched since the last sweep
  // Zero wherever not touched since the last sweep; kept between shapes, so its storage is reused.
  std::vector<Cell> mCells;
  std::vector<std::uint64_t> mTouched;
  std::vector<std::uint64_t> mTouchedWords;  // a bit for each word of mTouched that has one set
};

template <class Run>
void CoverageRasterizer::Sweep(Run&& run) {
  mUnswept = false;
  const auto coverageOf = [](float winding) {
    return winding < 0.f ? (winding < -1.f ? 1.f : -winding) : (winding > 1.f ? 1.f : winding);
  };
  for (int y = mTop; y < mBottom; ++y) {
    const std::size_t row = std::size_t(y - mTop);
    Cell* cells = mCells.data() + row * mCellStride;
    std::uint64_t* words = mTouched.data() + row * mWordStride;
    std::uint64_t* summary = mTouchedWords.data() + row * mSummaryStride;
    float winding = 0.f;  // the covers left of the next cell
    int open = -1;        // where the stretch after the last cell starts
    for (std::size_t s = 0; s < mSummaryStride; ++s) {
      std::uint64_t touchedWords = summary[s];
      summary[s] = 0;
      while (touchedWords != 0) {
      const std::size_t w = s * kBitsPerWord + std::size_t(__builtin_ctzll(touchedWords));
      touchedWords &= touchedWords - 1;
      std::uint64_t bits = words[w];
      words[w] = 0;
      do {
        const int column = int(w * kBitsPerWord) + __builtin_ctzll(bits);
        bits &= bits - 1;
        if (open >= 0 && open < column) {
          const float coverage = coverageOf(winding);
          if (coverage > 0.f) run(y, mLeft + open, mLeft + column, coverage);
        }
        Cell& cell = cells[column];
        const float coverage = coverageOf(winding + cell.area);
        if (coverage > 0.f) run(y, mLeft + column, mLeft + column + 1, coverage);
        winding += cell.cover;
        cell = {0.f, 0.f};
        open = column + 1;
      } while (bits != 0);
      }
    }
    const int width = mRight - mLeft;
    if (open >= 0 && open < width) {
      const float coverage = coverageOf(winding);
      if (coverage > 0.f) run(y, mLeft + open, mRight, coverage);
    }
  }
}

}  // namespace iplug::igraphics
