#include "framework/igraphics/shape_mask_cache.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "framework/igraphics/cairo_state.h"

namespace iplug::igraphics {
namespace {

// What Cairo and pixman allocate for an image surface besides its pixels, with the allocator's
// headers: about 700 bytes for an A8 image of any size here, an empty one included.
constexpr std::size_t kSurfaceObjectBytes = 768;
// The allocator's header and rounding on each node and key block.
constexpr std::size_t kAllocationBytes = 16;

}  // namespace

std::size_t ShapeMaskCache::EntryBytes(const Key& key, cairo_surface_t* surface) {
  const std::size_t pixels =
      std::size_t(cairo_image_surface_get_stride(surface)) * std::size_t(cairo_image_surface_get_height(surface));
  // The entry's key and the index's copy of it.
  const std::size_t keys = (key.capacity() + key.size()) * sizeof(double) + 2 * kAllocationBytes;
  // A list node (the entry and two links) and an index node (key, position, link and hash) with
  // its bucket.
  const std::size_t nodes = sizeof(Entry) + 2 * sizeof(void*) + sizeof(Key) + sizeof(Entries::iterator) +
                            2 * sizeof(void*) + sizeof(std::size_t) + 2 * kAllocationBytes + sizeof(void*);
  return pixels + kSurfaceObjectBytes + keys + nodes;
}

std::size_t ShapeMaskCache::KeyHash::operator()(const Key& key) const {
  // FNV-1a over the values' bit patterns: keys are compared exactly, so hashing them exactly fits.
  std::uint64_t h = 1469598103934665603ull;
  for (double v : key) {
    h ^= std::bit_cast<std::uint64_t>(v);
    h *= 1099511628211ull;
  }
  return std::size_t(h ^ (h >> 29));
}

const ShapeMaskCache::Mask* ShapeMaskCache::Find(const Key& key) {
  const auto found = mIndex.find(key);
  if (found == mIndex.end()) return nullptr;
  mEntries.splice(mEntries.begin(), mEntries, found->second);
  return &found->second->mask;
}

const ShapeMaskCache::Mask* ShapeMaskCache::Insert(Key key, cairo_surface_t* surface, int x, int y) {
  const std::size_t bytes = EntryBytes(key, surface);
  if (bytes > mBudget || mIndex.count(key)) {
    cairo_surface_destroy(surface);
    return bytes > mBudget ? nullptr : Find(key);
  }
  mEntries.push_front({std::move(key), {surface, x, y}, bytes});
  mIndex.emplace(mEntries.front().key, mEntries.begin());
  mBytes += bytes;
  EvictBeyondBudget();
  return &mEntries.front().mask;
}

void ShapeMaskCache::EvictBeyondBudget() {
  // The newest entry fits the budget on its own, so it is never the one evicted.
  while (mBytes > mBudget) {
    Entry& oldest = mEntries.back();
    mIndex.erase(oldest.key);
    mBytes -= oldest.bytes;
    cairo_surface_destroy(oldest.mask.surface);
    mEntries.pop_back();
  }
}

void ShapeMaskCache::Clear() {
  for (Entry& e : mEntries) cairo_surface_destroy(e.mask.surface);
  mEntries.clear();
  mIndex.clear();
  mBytes = 0;
}

void ApplyShapePaint(cairo_t* cr, const ShapePaint& paint) {
  if (paint.stroke)
    SetStroke(cr, paint.thickness, IStrokeOptions{});  // the defaults: butt caps, mitre joins, solid
  else
    SetFillRule(cr, EFillRule::Winding);
}

void PaintShapePath(cairo_t* cr, const ShapePaint& paint) {
  ApplyShapePaint(cr, paint);
  if (paint.stroke)
    cairo_stroke(cr);
  else
    cairo_fill(cr);
}

bool MakeShapeMaskKey(const cairo_path_t& devicePath, const cairo_matrix_t& ctm, const ShapePaint& paint,
                      ShapeMaskCache::Key& key, int& originX, int& originY) {
  // Far past any window's pixels, and still well inside an int.
  constexpr double kFarthest = 1e6;
  if (devicePath.status != CAIRO_STATUS_SUCCESS) return false;
  // Whether an edge runs neither across nor down the pixels: a curve, or a slanted line (the
  // one that closes a subpath included).
  bool slanted = false;
  double minX = HUGE_VAL, minY = HUGE_VAL;
  double atX = 0.0, atY = 0.0, startX = 0.0, startY = 0.0;
  const auto lineTo = [&](double x, double y) {
    slanted |= x != atX && y != atY;
    atX = x;
    atY = y;
  };
  for (int i = 0; i < devicePath.num_data; i += devicePath.data[i].header.length) {
    const cairo_path_data_t* element = &devicePath.data[i];
    const int points = element->header.length - 1;
    switch (element->header.type) {
      case CAIRO_PATH_MOVE_TO:
        atX = startX = element[1].point.x;
        atY = startY = element[1].point.y;
        break;
      case CAIRO_PATH_LINE_TO:
        lineTo(element[1].point.x, element[1].point.y);
        break;
      case CAIRO_PATH_CURVE_TO:
        slanted = true;
        atX = element[points].point.x;
        atY = element[points].point.y;
        break;
      case CAIRO_PATH_CLOSE_PATH:
        lineTo(startX, startY);
        break;
    }
    for (int p = 1; p <= points; ++p) {
      minX = std::min(minX, element[p].point.x);
      minY = std::min(minY, element[p].point.y);
    }
  }
  if (!slanted || !(std::abs(minX) < kFarthest) || !(std::abs(minY) < kFarthest)) return false;
  originX = int(std::floor(minX));
  originY = int(std::floor(minY));

  // How the path is painted, the transform's linear part (it shapes a stroke's pen), then the
  // path. Device coordinates are Cairo's fixed point, so taking whole pixels off them is exact.
  key.assign({paint.stroke ? double(std::max(0.f, paint.thickness)) : -1.0, ctm.xx, ctm.yx, ctm.xy, ctm.yy});
  key.reserve(key.size() + std::size_t(devicePath.num_data) * 2);
  for (int i = 0; i < devicePath.num_data; i += devicePath.data[i].header.length) {
    const cairo_path_data_t* element = &devicePath.data[i];
    key.push_back(double(element->header.type));
    for (int p = 1; p < element->header.length; ++p) {
      key.push_back(element[p].point.x - originX);
      key.push_back(element[p].point.y - originY);
    }
  }
  return true;
}

cairo_surface_t* RenderShapeMask(const cairo_path_t& devicePath, const cairo_matrix_t& ctm, const ShapePaint& paint,
                                 int left, int top, int width, int height) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_translate(cr, -left, -top);
  cairo_append_path(cr, &devicePath);
  // The frame's transform moved by whole pixels: the same pen, so the same coverage.
  cairo_matrix_t shifted = ctm;
  shifted.x0 -= left;
  shifted.y0 -= top;
  cairo_set_matrix(cr, &shifted);
  PaintShapePath(cr, paint);
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  if (!drawn) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_surface_flush(surface);
  return surface;
}

}  // namespace iplug::igraphics
