#pragma once
// ISVG: a parsed SVG document (librsvg), shared by copies. An ISVG that failed to load is empty:
// IsValid() is false and W() and H() are 0.

#include <memory>
#include <span>
#include <string>

typedef struct _RsvgHandle RsvgHandle;

namespace iplug::igraphics {

class ISVG {
 public:
  ISVG() = default;

  // Parses the bytes; units ("px", "pt", "mm", "in", "cm") and dpi convert the document's own
  // size to pixels. An unknown unit counts as "px".
  static ISVG FromData(std::span<const unsigned char> data, const char* units = "px", float dpi = 72.f);

  bool IsValid() const { return mHandle != nullptr; }
  explicit operator bool() const { return IsValid(); }
  float W() const { return mWidth; }
  float H() const { return mHeight; }
  RsvgHandle* GetHandle() const { return mHandle.get(); }

 private:
  std::shared_ptr<RsvgHandle> mHandle;
  float mWidth = 0.f;
  float mHeight = 0.f;
};

}  // namespace iplug::igraphics
