/*
 * Loads fonts from embedded resources as FreeType faces wrapped in Cairo font faces, cached by
 * resource name in a process-wide store. One mutex covers the whole load, so the lazily created
 * FreeType library and the map see one thread at a time. A failed library start is remembered and
 * never retried. A failed face is not cached, so a later call tries it again.
 */
#include "framework/igraphics/font_store.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>
#include <mutex>

#include "framework/igraphics/resources.h"

namespace iplug::igraphics {
namespace {

struct Store {
  std::mutex mutex;  // FreeType's library object is not thread-safe
  FT_Library library = nullptr;
  bool libraryFailed = false;
  std::map<std::string, std::unique_ptr<FontFace>> faces;
};

Store& TheStore() {
  static Store* store = new Store;  // never destroyed: Cairo may hold its faces until exit
  return *store;
}

const cairo_user_data_key_t kFaceKey{};

void DoneFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

}  // namespace

const FontFace* LoadFontFace(const std::string& resourceName) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  if (const auto it = s.faces.find(resourceName); it != s.faces.end()) return it->second.get();

  const auto data = FindResource(resourceName);
  if (data.empty()) return nullptr;
  if (!s.library) {
    if (s.libraryFailed || FT_Init_FreeType(&s.library) != 0) {
      s.libraryFailed = true;
      s.library = nullptr;
      return nullptr;
    }
  }
  FT_Face ft = nullptr;
  if (FT_New_Memory_Face(s.library, data.data(), static_cast<FT_Long>(data.size()), 0, &ft) != 0)
    return nullptr;
  if (!FT_IS_SCALABLE(ft) || ft->units_per_EM == 0) {
    FT_Done_Face(ft);
    return nullptr;
  }
  cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ft, 0);
  if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS ||
      cairo_font_face_set_user_data(face, &kFaceKey, ft, DoneFace) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face);
    FT_Done_Face(ft);
    return nullptr;
  }
  auto entry = std::make_unique<FontFace>();
  entry->face = face;
  // Units per em is known nonzero here; for example, ascender 1638 and descender -410 over 2048
  // give 0.8 and about 0.2 em.
  entry->ascender = static_cast<double>(ft->ascender) / ft->units_per_EM;
  entry->descender = -static_cast<double>(ft->descender) / ft->units_per_EM;
  return s.faces.emplace(resourceName, std::move(entry)).first->second.get();
}

}  // namespace iplug::igraphics
