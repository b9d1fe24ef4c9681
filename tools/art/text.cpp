/*
 * Measures text and draws it onto an image from FreeType glyphs of three DejaVu faces. The library
 * and the faces are opened on first use and kept until the process ends. Measuring and drawing
 * both take one shared lock first, because setting a size or loading a glyph changes the face
 * itself. Sizing has to come before the advances are summed, and their sum places the pen before
 * any glyph is rendered.
 */
#include "tools/art/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <mutex>

namespace cvraster {

namespace {

constexpr const char* font_dir = CORVANE_FONT_DIR;
// In the order of the enumerators of face, whose values index both this array and faces.
constexpr const char* files[] = {"DejaVuSansCondensed-Bold.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf"};

struct fonts {
  FT_Library library = nullptr;
  FT_Face faces[3] = {};
  std::mutex lock;
  fonts() {
    if (FT_Init_FreeType(&library) != 0) return;
    for (int i = 0; i < 3; ++i) {
      const std::string path = std::string(font_dir) + "/" + files[i];
      if (FT_New_Face(library, path.c_str(), 0, &faces[i]) != 0) faces[i] = nullptr;
    }
  }
  // Faces are closed before the library that opened them; null marks one that never opened.
  ~fonts() {
    for (FT_Face f : faces)
      if (f != nullptr) FT_Done_Face(f);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

fonts& shared() {
  static fonts f;
  return f;
}

// Pixel size at which the face's capitals are cap_px high.
FT_Face sized(face f, double cap_px) {
  FT_Face ft = shared().faces[static_cast<int>(f)];
  if (ft == nullptr) return nullptr;
  // DejaVu capitals are 0.729 of the em.
  const double em = std::max(1.0, cap_px / 0.729);
  // The size is in 64ths of a point, and at 72 dpi a point is a pixel: cap_px 14.58 gives an em of
  // 20, passed as 1280.
  FT_Set_Char_Size(ft, 0, static_cast<FT_F26Dot6>(std::lround(em * 64.0)), 72, 72);
  return ft;
}

double advance(FT_Face ft, const std::string& text) {
  double w = 0.0;
  for (unsigned char ch : text) {
    if (FT_Load_Char(ft, ch, FT_LOAD_DEFAULT) == 0) w += static_cast<double>(ft->glyph->advance.x) / 64.0;
  }
  return w;
}

}  // namespace

std::string font_file(face f) {
  return shared().faces[static_cast<int>(f)] != nullptr ? std::string(font_dir) + "/" + files[static_cast<int>(f)] : "";
}

double text_width(const std::string& text, face f, double cap_px) {
  std::lock_guard guard(shared().lock);
  FT_Face ft = sized(f, cap_px);
  return ft != nullptr ? advance(ft, text) : 0.0;
}

text_box draw_text(image& img, const std::string& text, face f, double cap_px, double x, double y, rgb c, align a,
                   const text_box* clip) {
  std::lock_guard guard(shared().lock);
  // Starts inside out, so the first inked pixel sets all four edges; with no ink it stays empty
  // and the result is a zero box.
  text_box ink{img.w, img.h, 0, 0};
  FT_Face ft = sized(f, cap_px);
  if (ft == nullptr || text.empty()) return {};
  const double width = advance(ft, text);
  double pen = a == align::left ? x : a == align::centre ? x - width / 2.0 : x - width;
  const int baseline = static_cast<int>(std::lround(y));
  // Each byte is one character code, so 0xB0 draws a degree sign.
  for (unsigned char ch : text) {
    // A glyph that fails to load takes no width, just as in advance(), so alignment still holds.
    if (FT_Load_Char(ft, ch, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot g = ft->glyph;
    const int left = static_cast<int>(std::lround(pen)) + g->bitmap_left;
    const int top = baseline - g->bitmap_top;
    for (unsigned row = 0; row < g->bitmap.rows; ++row) {
      for (unsigned col = 0; col < g->bitmap.width; ++col) {
        const uint8_t v = g->bitmap.buffer[row * static_cast<unsigned>(g->bitmap.pitch) + col];
        if (v == 0) continue;
        const int px = left + static_cast<int>(col), py = top + static_cast<int>(row);
        if (!img.inside(px, py)) continue;
        if (clip != nullptr && (px < clip->x0 || py < clip->y0 || px >= clip->x1 || py >= clip->y1)) continue;
        // Seventeen levels of coverage, as the shapes have: pictures stay within a palette.
        img.blend(px, py, c, std::round(v * 16.0 / 255.0) / 16.0);
        ink.x0 = std::min(ink.x0, px), ink.y0 = std::min(ink.y0, py);
        ink.x1 = std::max(ink.x1, px + 1), ink.y1 = std::max(ink.y1, py + 1);
      }
    }
    pen += static_cast<double>(g->advance.x) / 64.0;
  }
  return ink.empty() ? text_box{} : ink;
}

}  // namespace cvraster
