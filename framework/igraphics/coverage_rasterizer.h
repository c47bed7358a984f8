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

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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

  // Whether the wanted rows and columns lie inside [left, right) × [top, bottom).
  bool WantedWithin(int left, int top, int right, int bottom) const {
    return mLeft >= left && mTop >= top && mRight <= right && mBottom <= bottom;
  }

  // The same coverage as 8-bit masks, round(coverage · 255), for a painter, row by row: a stretch
  // of at least longStretch pixels at one mask goes to run(y, x0, x1, mask); the others are
  // written into masks[x] (all 0 where nothing is written, and masks of 0 are not written), and
  // each group of them, with gaps of at most bridge pixels, goes to masked(y, x0, x1) once written,
  // which must leave masks[x0…x1) at 0. The pixels of each call are none of another's.
  template <class Run, class Masked>
  void SweepMasks(std::uint8_t* masks, int longStretch, int bridge, Run&& run, Masked&& masked);

 private:
  static constexpr unsigned kBitsPerWord = 64;

  // A pixel's coverage from its winding: the absolute value, at most 1 (NaN stays NaN, which no
  // run is made of).
  static float CoverageOf(float winding) { return std::min(std::fabs(winding), 1.f); }
  // n > 0 bytes set to value, in a few overlapping stores (the stretches are short; a call to
  // memset would cost more than the stores).
  static void FillBytes(std::uint8_t* bytes, int n, std::uint8_t value) {
    const std::uint64_t eight = std::uint64_t{value} * 0x0101010101010101u;
    const auto store = [](std::uint8_t* at, auto v) { std::memcpy(at, &v, sizeof v); };
    for (; n > 8; n -= 8, bytes += 8) store(bytes, eight);
    if (n >= 4) {
      store(bytes, std::uint32_t(eight));
      store(bytes + n - 4, std::uint32_t(eight));
    } else {
      bytes[0] = value;
      bytes[n - 1] = value;
      bytes[n / 2] = value;
    }
  }
  static std::uint32_t MaskOf(float winding) {
    const float coverage = CoverageOf(winding);
    return coverage > 0.f ? std::uint32_t(coverage * 255.f + 0.5f) : 0u;
  }

  // kRound: compiled where the rounding instruction is at hand (AddPolygonWithAvx2).
  template <bool kRound>
  void AddEdge(DevicePoint from, DevicePoint to);
  void AddPolygonWithAvx2(const std::vector<DevicePoint>& points);
  struct Cell {
    float area;   // for the pixel alone
    float cover;  // for the pixel and every one right of it
  };
  // Calls visit(column, cell) for each cell of the row an edge touched, left to right, and clears
  // the cell and its bits.
  template <class Visit>
  void VisitRowCells(std::size_t row, Visit&& visit);
  // Adds to the cell of column x of the row at rowIndex (from the top); columns left of the
  // wanted ones count for all of them (their cover, as the first column's), those right of them
  // change nothing inside.
  void Add(std::size_t rowIndex, int x, float area, float cover) {
    if (x >= mRight || mRight == mLeft) return;
    if (x < mLeft) {
      x = mLeft;
      area = cover;
    }
    AddInside(rowIndex, x, area, cover);
  }
  // The same for a column among the wanted ones.
  void AddInside(std::size_t rowIndex, int x, float area, float cover) {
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

template <class Visit>
void CoverageRasterizer::VisitRowCells(std::size_t row, Visit&& visit) {
  Cell* cells = mCells.data() + row * mCellStride;
  std::uint64_t* words = mTouched.data() + row * mWordStride;
  std::uint64_t* summary = mTouchedWords.data() + row * mSummaryStride;
  for (std::size_t s = 0; s < mSummaryStride; ++s) {
    std::uint64_t touchedWords = summary[s];
    if (touchedWords == 0) continue;
    summary[s] = 0;
    do {
      const std::size_t w = s * kBitsPerWord + std::size_t(__builtin_ctzll(touchedWords));
      touchedWords &= touchedWords - 1;
      std::uint64_t bits = words[w];
      words[w] = 0;
      do {
        const int column = int(w * kBitsPerWord) + __builtin_ctzll(bits);
        bits &= bits - 1;
        visit(column, cells[column]);
        cells[column] = {0.f, 0.f};
      } while (bits != 0);
    } while (touchedWords != 0);
  }
}

template <class Run>
void CoverageRasterizer::Sweep(Run&& run) {
  mUnswept = false;
  for (int y = mTop; y < mBottom; ++y) {
    float winding = 0.f;  // the covers left of the next cell
    int open = -1;        // where the stretch after the last cell starts
    VisitRowCells(std::size_t(y - mTop), [&](int column, const Cell& cell) {
      if (open >= 0 && open < column) {
        const float coverage = CoverageOf(winding);
        if (coverage > 0.f) run(y, mLeft + open, mLeft + column, coverage);
      }
      const float coverage = CoverageOf(winding + cell.area);
      if (coverage > 0.f) run(y, mLeft + column, mLeft + column + 1, coverage);
      winding += cell.cover;
      open = column + 1;
    });
    const int width = mRight - mLeft;
    if (open >= 0 && open < width) {
      const float coverage = CoverageOf(winding);
      if (coverage > 0.f) run(y, mLeft + open, mRight, coverage);
    }
  }
}

template <class Run, class Masked>
void CoverageRasterizer::SweepMasks(std::uint8_t* masks, int longStretch, int bridge, Run&& run, Masked&& masked) {
  mUnswept = false;
  std::uint8_t* rowMasks = masks + mLeft;
  for (int y = mTop; y < mBottom; ++y) {
    int from = 0, to = 0;  // the written group not yet handed on, in columns
    // Masks are about to be written from column x0 on: they join the group so far unless they
    // lie too far past it.
    const auto join = [&](int x0) {
      if (to > from && x0 > to + bridge) {
        masked(y, mLeft + from, mLeft + to);
        to = from;
      }
      if (to == from) from = x0;
    };
    float winding = 0.f;  // the covers left of the next cell
    int open = -1;        // where the stretch after the last cell starts
    // A stretch [x0, x1) of one winding between cells, x0 < x1, in columns.
    const auto stretch = [&](int x0, int x1) {
      const std::uint32_t mask = MaskOf(winding);
      if (mask == 0) return;
      if (x1 - x0 >= longStretch) {
        run(y, mLeft + x0, mLeft + x1, mask);
      } else {
        join(x0);
        FillBytes(rowMasks + x0, x1 - x0, std::uint8_t(mask));
        to = x1;
      }
    };
    VisitRowCells(std::size_t(y - mTop), [&](int column, const Cell& cell) {
      if (open >= 0 && open < column) stretch(open, column);
      const std::uint32_t mask = MaskOf(winding + cell.area);
      if (mask != 0) {
        join(column);
        rowMasks[column] = std::uint8_t(mask);
        to = column + 1;
      }
      winding += cell.cover;
      open = column + 1;
    });
    const int width = mRight - mLeft;
    if (open >= 0 && open < width) stretch(open, width);
    if (to > from) masked(y, mLeft + from, mLeft + to);
  }
}

}  // namespace iplug::igraphics
