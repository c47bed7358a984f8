// Where text's ink lands. Each glyph must stand at its unrounded pen position: the pen starts at
// the line box's left and baseline and moves on by the measured advance of every character before
// it. The reference is Cairo's own outline of the text filled with its pen at that point, which
// rounds nothing: the layer's ink must have its centroid where the reference's has, within 1/8
// pixel (less than a reader sees; rounding origins to whole pixels misses by up to half a pixel).
// The reference is drawn at the same sub-pixel offset because a centroid taken from pixels is
// itself off by more than a tenth of a pixel for stems thinner than a pixel, differently at each
// offset; the layer and its reference agree within 0.04 pixel.

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "framework/igraphics/font_store.h"
#include "framework/igraphics/painter.h"
#include "framework/igraphics/resources.h"
#include "framework/igraphics/text_entry.h"
#include "framework/igraphics/utf8.h"
#include "tests/igraphics/graphics_fixture.h"
#include "tests/support/heap_in_use.h"

namespace iplug::igraphics::test {
namespace {

constexpr double kTolerancePixels = 1.0 / 8.0;
constexpr float kScales[] = {0.75f, 1.f, 2.f};
constexpr int kWidth = 200, kHeight = 60;  // design pixels of every test window

// The first moments of white ink over black: each pixel weighs its coverage, at its centre.
struct Ink {
  double mass = 0.0, x = 0.0, y = 0.0;
  void Add(int px, int py, double coverage) {
    mass += coverage;
    x += coverage * (px + 0.5);
    y += coverage * (py + 0.5);
  }
  Ink Minus(const Ink& o) const { return {mass - o.mass, x - o.x, y - o.y}; }
  double CentreX() const { return x / mass; }
  double CentreY() const { return y / mass; }
};

// The ink of the device pixels [x0, x1) x [y0, y1).
Ink InkOf(const ImageBackend& image, int x0, int y0, int x1, int y1) {
  Ink ink;
  for (int y = std::max(0, y0); y < std::min(y1, image.PixelHeight()); ++y)
    for (int x = std::max(0, x0); x < std::min(x1, image.PixelWidth()); ++x)
      ink.Add(x, y, image.GetPixel(x, y).R / 255.0);
  return ink;
}
Ink InkOf(const ImageBackend& image) { return InkOf(image, 0, 0, image.PixelWidth(), image.PixelHeight()); }

enum class Reference { kOutlines, kGlyphs };

// Cairo's own drawing of text with its pen at (penX, penY) device pixels, with the font options
// the layer gives every text: its outlines filled, or its glyphs as Cairo draws them (each origin
// rounded to a whole pixel). White on black.
void DrawCairoReference(ImageBackend& image, const FontFace& font, float lineHeight, const std::string& text,
                        float scale, double penX, double penY, Reference how = Reference::kOutlines) {
  cairo_t* cr = cairo_create(image.GetSurface());
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  Painter::SetTextOptions(cr);
  cairo_set_font_face(cr, font.face);
  cairo_set_font_size(cr, font.EmSizeForLineHeight(lineHeight));
  cairo_scale(cr, scale, scale);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_move_to(cr, penX / scale, penY / scale);
  if (how == Reference::kGlyphs) {
    cairo_show_text(cr, text.c_str());
  } else {
    cairo_text_path(cr, text.c_str());
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(image.GetSurface());
}

Ink CairoReference(const FontFace& font, float lineHeight, const std::string& text, float scale, double penX,
                   double penY, Reference how = Reference::kOutlines) {
  ImageBackend image(int(std::lround(kWidth * scale)), int(std::lround(kHeight * scale)));
  DrawCairoReference(image, font, lineHeight, text, scale, penX, penY, how);
  return InkOf(image);
}

// Draws one text with its pen at a design point, left aligned, in white on black.
class PenTextControl : public IControl {
 public:
  PenTextControl() : IControl({0, 0, kWidth, kHeight}) {}
  void Draw(IGraphics& g) override {
    if (!text.empty()) g.DrawText(style, text.c_str(), box);
  }
  // The pen at (x, y) design pixels: the line box's top is the ascender above the baseline.
  void Place(const FontFace& font, float x, float y) {
    const double top = y - font.ascender * font.EmSizeForLineHeight(style.mSize);
    box = {x, float(top), float(kWidth), float(top) + style.mSize};
  }
  IText style;
  std::string text;
  IRECT box;
};

struct TextWindow {
  explicit TextWindow(float scale) : editor(scale, kWidth, kHeight) {
    EXPECT_TRUE(editor.g.LoadFont("Roboto-Regular", kRobotoRegularFile));
    EXPECT_TRUE(editor.g.LoadFont("RobotoCondensed-Bold", kRobotoCondensedBoldFile));
    editor.g.AttachPanelBackground(COLOR_BLACK);
    pen = editor.Attach(new PenTextControl);
  }
  // The ink of text drawn with its pen at the design point.
  Ink Draw(const FontFace& font, const IText& style, const std::string& text, float x, float y) {
    pen->style = style;
    pen->text = text;
    pen->Place(font, x, y);
    editor.g.SetAllControlsDirty();
    editor.g.DrawFrame();
    return InkOf(editor.Image());
  }
  HeadlessEditor editor;
  PenTextControl* pen = nullptr;
};

// A text in one of the editor's fonts, drawn left aligned in white.
struct TextCase {
  const char* font;
  float size;
  const char* text;

  const FontFace* Face() const {
    return LoadFontFace(std::string(font) == "Roboto-Regular" ? kRobotoRegularFile : kRobotoCondensedBoldFile);
  }
  IText Style() const { return IText(size, COLOR_WHITE, font, EAlign::Near, EVAlign::Top); }
};

// The same ink as the reference: as much of it (within a share of its mass), centred alike.
void ExpectInkLike(const Ink& ink, const Ink& reference, double massShare) {
  ASSERT_GT(reference.mass, 0.25);  // a full stop at scale 0.75 has under half a pixel of ink
  EXPECT_NEAR(ink.mass, reference.mass, massShare * reference.mass);
  EXPECT_NEAR(ink.CentreX(), reference.CentreX(), kTolerancePixels);
  EXPECT_NEAR(ink.CentreY(), reference.CentreY(), kTolerancePixels);
}

// The whole device pixel where every case puts its reference pen.
constexpr int kPenX = 40, kPenY = 40;

TEST(TextPlacement, AGlyphsInkLiesAtItsUnroundedPenPosition) {
  const TextCase kCases[] = {
      {"Roboto-Regular", 11.f, "S"},       {"Roboto-Regular", 11.f, "a"},       {"Roboto-Regular", 11.f, "v"},
      {"Roboto-Regular", 11.f, "e"},       {"Roboto-Regular", 11.f, "s"},       {"Roboto-Regular", 9.f, "4"},
      {"Roboto-Regular", 13.f, "0"},       {"RobotoCondensed-Bold", 15.f, "U"}, {"RobotoCondensed-Bold", 25.f, "R"},
  };
  for (float scale : kScales) {
    TextWindow window(scale);
    for (const TextCase& c : kCases) {
      ASSERT_NE(c.Face(), nullptr);
      const FontFace& font = *c.Face();
      // At a whole pixel Cairo's glyph drawing rounds nothing: the masks draw what it draws.
      {
        SCOPED_TRACE(testing::Message() << c.font << " " << c.size << " '" << c.text << "' at scale " << scale);
        ExpectInkLike(window.Draw(font, c.Style(), c.text, float(kPenX / scale), float(kPenY / scale)),
                      CairoReference(font, c.size, c.text, scale, kPenX, kPenY, Reference::kGlyphs), 0.02);
      }
      // Every eighth of a pixel across, each with another eighth down.
      for (int k = 1; k < 8; ++k) {
        const double dx = k / 8.0, dy = ((3 * k) % 8) / 8.0;
        SCOPED_TRACE(testing::Message() << c.font << " " << c.size << " '" << c.text << "' at scale " << scale
                                        << ", pen " << dx << ", " << dy << " past a whole pixel");
        ExpectInkLike(window.Draw(font, c.Style(), c.text, float((kPenX + dx) / scale), float((kPenY + dy) / scale)),
                      CairoReference(font, c.size, c.text, scale, kPenX + dx, kPenY + dy), 0.02);
      }
    }
  }
}

// A text's first n characters and its first n + 1 differ by the ink of character n alone: glyphs'
// coverage adds up, as it does in Cairo's glyph drawing.
TEST(TextPlacement, EveryGlyphOfATextStandsWhereTheMeasuredWidthsBeforeItEnd) {
  const TextCase kCases[] = {
      {"Roboto-Regular", 11.f, "Save as"},
      {"Roboto-Regular", 11.f, "Ulvaren 0.4.11 \xC2\xB7 0 samples"},
      {"RobotoCondensed-Bold", 15.f, "ULVAREN"},
  };
  for (float scale : kScales) {
    TextWindow window(scale);
    for (const TextCase& c : kCases) {
      ASSERT_NE(c.Face(), nullptr);
      const FontFace& font = *c.Face();
      const IText style = c.Style();
      for (double start : {0.0, 3.0 / 8.0, 5.0 / 8.0}) {
        const float penX = float((kPenX + start) / scale), penY = float((kPenY + start) / scale);
        const std::string text = c.text;
        Ink before = window.Draw(font, style, "", penX, penY);
        for (std::size_t from = 0, to = Utf8Next(text, 0); from < text.size(); from = to, to = Utf8Next(text, to)) {
          const std::string head = text.substr(0, from), glyph = text.substr(from, to - from);
          const Ink upTo = window.Draw(font, style, text.substr(0, to), penX, penY);
          const Ink alone = upTo.Minus(before);
          before = upTo;
          if (glyph == " ") continue;
          IRECT measured{0, 0, 100, 20};
          const double pen = window.editor.g.MeasureText(style, head.c_str(), measured) * scale;
          SCOPED_TRACE(testing::Message() << "'" << glyph << "' after '" << head << "' at scale " << scale
                                          << ", text starting " << start << " past a whole pixel");
          ExpectInkLike(alone, CairoReference(font, c.size, glyph, scale, kPenX + start + pen, kPenY + start), 0.03);
        }
      }
    }
  }
}

// A text met first in a frame that redraws only its own control, far from the window's corner:
// the frame's clip must not cost it any glyph.
TEST(TextPlacement, ATextMetFirstInsideASmallClipIsDrawnWhole) {
  const TextCase c{"Roboto-Regular", 11.f, "Save as 0.4.11"};
  ASSERT_NE(c.Face(), nullptr);
  for (float scale : kScales) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    TextWindow whole(scale);
    const Ink expected = whole.Draw(*c.Face(), c.Style(), c.text, 120.f, 50.f);
    TextWindow clipped(scale);
    clipped.pen->SetRECT({110, 35, 190, 55});
    clipped.Draw(*c.Face(), c.Style(), "", 120.f, 50.f);
    clipped.pen->text = c.text;
    clipped.pen->SetDirty(false);
    clipped.editor.g.DrawFrame();
    ExpectInkLike(InkOf(clipped.editor.Image()), expected, 0.0);
  }
}

class Owner : public IControl {
 public:
  Owner() : IControl({0, 0, 0, 0}) {}
  void Draw(IGraphics&) override {}
};

// The caret between two spaces, clear of every glyph: its ink against the ink of the text before
// it, as against Cairo drawing both at the unrounded positions.
TEST(TextPlacement, TheCaretStandsWhereTheGlyphsBeforeItEnd) {
  const FontFace* font = LoadFontFace(kRobotoRegularFile);
  ASSERT_NE(font, nullptr);
  const std::string text = "24  kHz", head = "24";
  const std::size_t caretAt = 3;  // after "24 "
  for (float scale : kScales) {
    for (int k = 0; k < 8; ++k) {
      TextWindow window(scale);
      IGraphics& g = window.editor.g;
      auto* owner = window.editor.Attach(new Owner);
      owner->Hide(true);
      const IText style = IText(20.f, COLOR_WHITE, "Roboto-Regular", EAlign::Near, EVAlign::Middle)
                              .WithTEColors(COLOR_BLACK, COLOR_WHITE);
      const float left = float((kPenX + k / 8.0) / scale);
      g.CreateTextEntry(*owner, style, {left, 10.f, left + 150.f, 44.f}, text.c_str());
      ASSERT_TRUE(g.IsTextEntryOpen());
      g.OnKeyDown({"", kVK_HOME, {}});
      for (std::size_t i = 0; i < caretAt; ++i) g.OnKeyDown({"", kVK_RIGHT, {}});
      ASSERT_EQ(g.GetTextEntry()->GetCursor(), caretAt);
      g.SetAllControlsDirty();
      g.DrawFrame();

      // The text's pen and line box: the entry's text starts 3 pixels inside its field.
      IRECT line = g.GetTextEntry()->GetRECT().GetPadded(-3.f, 0.f, -3.f, 0.f);
      const float penX = line.L;
      g.MeasureText(style, text.c_str(), line);
      IRECT r = line;
      const double caretX = (penX + g.MeasureText(style, text.substr(0, caretAt).c_str(), r)) * scale;
      const int rowTop = int(std::ceil(line.T * scale)), rowBottom = int(std::floor(line.B * scale));
      const int caretLeft = int(std::floor(caretX - 1.5)), caretRight = int(std::ceil(caretX + 1.5));
      const Ink caret = InkOf(window.editor.Image(), caretLeft, rowTop, caretRight, rowBottom);
      const Ink glyphs = InkOf(window.editor.Image(), int(std::floor(penX * scale)), rowTop, caretLeft, rowBottom);

      // The reference: the text's outlines and a caret line of one design pixel, both by Cairo at
      // the unrounded positions, measured in the same pixels.
      ImageBackend reference(window.editor.Image().PixelWidth(), window.editor.Image().PixelHeight());
      const double baseline = (line.T + font->ascender * font->EmSizeForLineHeight(20.0)) * scale;
      DrawCairoReference(reference, *font, 20.f, head, scale, penX * scale, baseline);
      cairo_t* cr = cairo_create(reference.GetSurface());
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_set_line_width(cr, scale);
      cairo_move_to(cr, caretX, line.T * scale);
      cairo_line_to(cr, caretX, line.B * scale);
      cairo_stroke(cr);
      cairo_destroy(cr);
      cairo_surface_flush(reference.GetSurface());
      const Ink referenceCaret = InkOf(reference, caretLeft, rowTop, caretRight, rowBottom);
      const Ink referenceGlyphs = InkOf(reference, int(std::floor(penX * scale)), rowTop, caretLeft, rowBottom);

      SCOPED_TRACE(testing::Message() << "scale " << scale << ", field " << k << "/8 pixel past a whole pixel");
      ASSERT_GT(caret.mass, 0.5);
      ASSERT_NEAR(glyphs.mass, referenceGlyphs.mass, 0.03 * referenceGlyphs.mass);
      EXPECT_NEAR(caret.CentreX(), referenceCaret.CentreX(), kTolerancePixels);
      EXPECT_NEAR(caret.CentreX() - glyphs.CentreX(), referenceCaret.CentreX() - referenceGlyphs.CentreX(),
                  kTolerancePixels);
    }
  }
}

// Text no screen can show, text that is no UTF-8, characters the font lacks: each is drawn or left
// out, and the frame goes on drawing text after it.
TEST(TextPlacement, HostileTextLeavesTheFrameDrawing) {
  struct Case {
    const char* what;
    float size;
    std::string text;
  };
  const Case kCases[] = {
      {"a line taller than any screen", 1e7f, "Save"},
      {"a line of 1e30 pixels", 1e30f, "Save"},
      {"a line of 50000 pixels", 5e4f, "Save"},
      {"large text, filled from its outlines", 400.f, "Save"},
      {"a size of 0", 0.f, "Save"},
      {"a negative size", -3.f, "Save"},
      {"no UTF-8", 11.f, "\xFF\xFE\xC3"},
      {"a character the font lacks", 11.f, "\xE4\xB8\x80"},
      {"control characters", 11.f, "a\tb\nc\x01"},
      {"a long line", 11.f, std::string(3000, 'W')},
      // Blanks have no ink: a text of them covers no pixel.
      {"a blank", 11.f, " "},
      {"a no-break space", 11.f, "\xC2\xA0"},
      {"a run of blanks", 11.f, "   "},
  };
  const FontFace* font = LoadFontFace(kRobotoRegularFile);
  ASSERT_NE(font, nullptr);
  const IText normal(11.f, COLOR_WHITE, "Roboto-Regular", EAlign::Near, EVAlign::Top);
  for (float scale : kScales) {
    TextWindow window(scale);
    const Ink expected = window.Draw(*font, normal, "Save", 20.f, 40.f);
    IRECT r{0, 0, 100, 20};
    const float width = window.editor.g.MeasureText(normal, "Save", r);
    auto* after = window.editor.Attach(new PenTextControl);
    after->style = normal;
    for (const Case& c : kCases) {
      SCOPED_TRACE(testing::Message() << c.what << " at scale " << scale);
      const IText hostile = normal.WithSize(c.size);
      r = {0, 0, 100, 20};
      EXPECT_TRUE(std::isfinite(window.editor.g.MeasureText(hostile, c.text.c_str(), r)));
      after->text.clear();
      window.Draw(*font, hostile, c.text, 20.f, 40.f);
      // Again in black, and a normal text drawn after it in the same frame.
      after->text = "Save";
      after->Place(*font, 20.f, 40.f);
      const Ink ink = window.Draw(*font, hostile.WithFGColor(COLOR_BLACK), c.text, 20.f, 40.f);
      EXPECT_NEAR(ink.mass, expected.mass, 0.02 * expected.mass);
      r = {0, 0, 100, 20};
      EXPECT_EQ(window.editor.g.MeasureText(normal, "Save", r), width);
    }
  }
}

// Every text drawn at a size of its own takes new entries in the glyph and text stores, also one
// without ink (an empty mask). However many such draws come, the heap grows by no more than the two
// stores' budgets (2 MiB each) and Cairo's own caches of scaled fonts.
TEST(TextPlacement, DrawsAtEverNewSizesGrowTheHeapNoFurtherThanTheStoresBudgets) {
  constexpr int kSizes = 10000;
  constexpr std::size_t kBound = std::size_t(8) << 20;
  HeadlessEditor editor(1.f, 64, 24);
  ASSERT_TRUE(editor.g.LoadFont("Roboto-Regular", kRobotoRegularFile));
  auto* pen = editor.Attach(new PenTextControl);
  const auto drawAll = [&](const char* text, int from, int to) {
    pen->text = text;
    for (int i = from; i < to; ++i) {
      pen->style = IText(6.f + 0.001f * float(i), COLOR_WHITE, "Roboto-Regular", EAlign::Near, EVAlign::Top);
      pen->box = {2.f, 2.f, 60.f, 22.f};
      editor.g.SetAllControlsDirty();
      editor.g.DrawFrame();
    }
  };
  // Cairo's caches and the stores' first entries settle in before the count starts.
  drawAll(" ", 0, 500);
  drawAll("Ab", 0, 500);
  for (const char* text : {" ", "Ab"}) {
    SCOPED_TRACE(text);
    const std::size_t before = ulvaren::testing::HeapBytesInUse();
    drawAll(text, 500, 500 + kSizes);
    const std::size_t after = ulvaren::testing::HeapBytesInUse();
    EXPECT_LT(after > before ? after - before : 0, kBound) << "the heap grew from " << before << " to " << after;
  }
}

}  // namespace
}  // namespace iplug::igraphics::test
