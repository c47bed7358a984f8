#pragma once
// Coverage masks of shapes with curved or slanted edges, kept under their device-space path.
// Cairo's rasteriser costs a small pill outline or knob ring many times what compositing its
// stored mask costs, and the same shapes come back frame after frame. And where a clip cuts such a
// shape, Cairo first cuts its polygon along the clip, which shifts soft edges by a level or more,
// even far from the cut: drawn directly, the shape would come out otherwise in a frame that redraws
// part of it than in one that redraws it whole. A mask is made of the whole shape, unclipped, and
// composites the same pixels under any clip (a shape of more than 256 x 256 device pixels is still
// drawn directly: its mask would cost what rasterising it does). Shapes of only horizontal and
// vertical edges are left to Cairo's box route, which gives the same pixels under one clip
// rectangle wherever it lies.
// A path's coverage depends only on its device coordinates up to a shift by whole pixels, so the
// key is the path relative to a whole-pixel origin: a shape met again anywhere at the same
// sub-pixel offset reuses its mask.

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

namespace iplug::igraphics {

class ShapeMaskCache {
 public:
  // An A8 coverage mask and where its top left pixel lies relative to the key's origin.
  struct Mask {
    cairo_surface_t* surface = nullptr;
    int x = 0;
    int y = 0;
  };
  using Key = std::vector<double>;

  // What the entries may cost together; the least recently used go first beyond it.
  static constexpr std::size_t kDefaultBudgetBytes = std::size_t(8) << 20;
  // What an entry of this key and surface costs against the budget: its pixels, the surface's own
  // object, the key (held by the entry and by the index) and both nodes. An empty mask costs too,
  // so no run of draws, however many of them leave no ink, grows a store past its budget.
  static std::size_t EntryBytes(const Key& key, cairo_surface_t* surface);

  explicit ShapeMaskCache(std::size_t budgetBytes = kDefaultBudgetBytes) : mBudget(budgetBytes) {}
  ~ShapeMaskCache() { Clear(); }
  ShapeMaskCache(const ShapeMaskCache&) = delete;
  ShapeMaskCache& operator=(const ShapeMaskCache&) = delete;

  // The mask under key, now the most recently used; nullptr when there is none.
  const Mask* Find(const Key& key);
  // Takes ownership of surface (an A8 image) and returns its entry. A mask larger than the whole
  // budget is not kept: the surface is released and nullptr returned.
  const Mask* Insert(Key key, cairo_surface_t* surface, int x, int y);
  void Clear();

  // What the entries cost now (EntryBytes added up).
  std::size_t Bytes() const { return mBytes; }
  std::size_t Count() const { return mEntries.size(); }

 private:
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  struct Entry {
    Key key;
    Mask mask;
    std::size_t bytes;
  };
  using Entries = std::list<Entry>;  // most recently used first

  void EvictBeyondBudget();

  std::size_t mBudget;
  std::size_t mBytes = 0;
  Entries mEntries;
  std::unordered_map<Key, Entries::iterator, KeyHash> mIndex;
};

// How a shape call paints its path: filled with the non-zero winding rule, or stroked at a
// thickness (user units) with butt caps and mitre joins.
struct ShapePaint {
  bool stroke = false;
  float thickness = 0.f;
};

// Sets cr up for painting a shape call's path as paint says.
void ApplyShapePaint(cairo_t* cr, const ShapePaint& paint);
// Fills or strokes cr's current path as paint says, and clears it: the shape as Cairo paints it,
// into the frame or into the shape's mask alike.
void PaintShapePath(cairo_t* cr, const ShapePaint& paint);

// The key of a path given in device space and painted under ctm, relative to the whole-pixel
// origin at the top left of its points. False for a path of only horizontal and vertical edges
// (Cairo's box route) or with a point beyond any window.
bool MakeShapeMaskKey(const cairo_path_t& devicePath, const cairo_matrix_t& ctm, const ShapePaint& paint,
                      ShapeMaskCache::Key& key, int& originX, int& originY);

// The coverage of the device-space path painted under ctm, as an A8 mask of width x height whose
// top left pixel lies at (left, top) in device space; nullptr if Cairo fails.
cairo_surface_t* RenderShapeMask(const cairo_path_t& devicePath, const cairo_matrix_t& ctm, const ShapePaint& paint,
                                 int left, int top, int width, int height);

}  // namespace iplug::igraphics
