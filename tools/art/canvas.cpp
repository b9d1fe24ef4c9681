/*
 * Draws shapes, shaded knobs and text on a cairo RGB24 surface, and copies pixels between that
 * surface and cvraster images. The shape methods build a path, set a source and fill or stroke it,
 * which also empties the path for the next call. Source, font and line settings stay in the
 * context between calls, so a method sets what it needs itself. Text goes through one set of font
 * faces shared by the canvases. Separately, quantised() reduces a finished image to at most 256
 * colours while keeping black, the clear colour, apart.
 */
#include "tools/art/canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <numbers>
#include <unordered_map>

namespace cvart {

using cvraster::align;
using cvraster::face;

using cvraster::text_box;

namespace {

constexpr double cap_of_em = 0.729;  // DejaVu capitals

// Owns the FreeType library and the faces, indexed by the value of the face enum. A font that
// can't be loaded leaves null in both arrays, and text() then draws nothing.
struct fonts {
  FT_Library library = nullptr;
  std::array<FT_Face, 3> ft{};
  std::array<cairo_font_face_t*, 3> cairo{};
  fonts() {
    if (FT_Init_FreeType(&library) != 0) return;
    for (size_t i = 0; i < ft.size(); ++i) {
      const std::string path = cvraster::font_file(static_cast<face>(i));
      if (path.empty() || FT_New_Face(library, path.c_str(), 0, &ft[i]) != 0) {
        ft[i] = nullptr;
        continue;
      }
      cairo[i] = cairo_ft_font_face_create_for_ft_face(ft[i], 0);
    }
  }
  ~fonts() {
    // Order matters: the cairo faces use the FreeType faces, and those belong to the library, so
    // they are released in that order.
    for (auto* c : cairo)
      if (c != nullptr) cairo_font_face_destroy(c);
    for (FT_Face f : ft)
      if (f != nullptr) FT_Done_Face(f);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

// Built on the first call and kept until the program ends, so the font files are opened once.
fonts& shared() {
  static fonts f;
  return f;
}

// Cairo measures angles from 3 o'clock, growing clockwise because y points down; taking off 90
// moves zero to 12 o'clock. So 0 becomes -90 degrees (up) and 90 becomes 0 (right).
double radians(double clockwise_from_12) { return (clockwise_from_12 - 90.0) * std::numbers::pi / 180.0; }

// Gives 0x00RRGGBB, the layout of a CAIRO_FORMAT_RGB24 pixel; quantised() also uses it as the key
// for a colour.
uint32_t packed(rgb c) { return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; }

}  // namespace

canvas::canvas(int w, int h, rgb fill) : w_(std::max(1, w)), h_(std::max(1, h)) {
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w_, h_);
  cr_ = cairo_create(surface_);
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_SLIGHT);
  // Without metric hinting the advances stay fractional, so text widths scale evenly with size
  // instead of jumping by whole pixels.
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr_, o);
  cairo_font_options_destroy(o);
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  source(fill);
  cairo_paint(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
}

// Copied unkeyed, so pixels of the transparent colour come across as well.
canvas::canvas(const cvraster::image& from) : canvas(from.w, from.h) { paint(from, 0, 0, false); }

canvas::~canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

cvraster::image canvas::image() const {
  // Cairo may hold drawing back; the flush makes the pixel memory current before it is read.
  cairo_surface_flush(surface_);
  cvraster::image out(w_, h_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  for (int y = 0; y < h_; ++y) {
    // The stride is in bytes and may exceed 4 * w_, so rows are found through it and not through
    // the width.
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < w_; ++x) {
      const uint32_t v = row[x];
      out.set(x, y, {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
    }
  }
  return out;
}

// Writes pixels straight into the surface memory, past cairo's transform and blending. The source
// may overhang any side: with x = -3 its first three columns are skipped. When keyed, transparent
// source pixels leave what is beneath them.
void canvas::paint(const cvraster::image& src, int x, int y, bool keyed) {
  cairo_surface_flush(surface_);
  unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  for (int sy = 0; sy < src.h; ++sy) {
    const int ty = y + sy;
    if (ty < 0 || ty >= h_) continue;
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(ty) * stride);
    for (int sx = 0; sx < src.w; ++sx) {
      const int tx = x + sx;
      if (tx < 0 || tx >= w_) continue;
      const rgb c = src.at(sx, sy);
      if (keyed && c == cvraster::transparent) continue;
      row[tx] = packed(c);
    }
  }
  // Tells cairo that the memory changed behind its back, so that later drawing doesn't use stale
  // contents.
  cairo_surface_mark_dirty(surface_);
}

void canvas::source(rgb c) { cairo_set_source_rgb(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

void canvas::rect(double x, double y, double w, double h, rgb c) {
  source(c);
  cairo_rectangle(cr_, x, y, w, h);
  cairo_fill(cr_);
}

void canvas::clear(int x, int y, int w, int h) {
  cairo_save(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  // Antialiasing would blend the border pixels with their surroundings, and they would no longer
  // equal the transparent colour that paint() compares with exactly. The save and restore keep
  // this setting from later shapes.
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
  source(cvraster::transparent);
  cairo_rectangle(cr_, x, y, w, h);
  cairo_fill(cr_);
  cairo_restore(cr_);
}

void canvas::polygon(const std::vector<point>& corners, rgb c) {
  if (corners.size() < 3) return;
  cairo_move_to(cr_, corners[0].x, corners[0].y);
  for (size_t i = 1; i < corners.size(); ++i) cairo_line_to(cr_, corners[i].x, corners[i].y);
  cairo_close_path(cr_);
  source(c);
  cairo_fill(cr_);
}

void canvas::circle(double cx, double cy, double r, rgb c) {
  if (r <= 0.0) return;
  // Without a new sub-path, cairo_arc would first draw a line from any current point to the start
  // of the arc.
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, cx, cy, r, 0.0, 2.0 * std::numbers::pi);
  source(c);
  cairo_fill(cr_);
}

void canvas::ring(double cx, double cy, double r_outer, double r_inner, rgb c) {
  arc_band(cx, cy, r_outer, r_inner, 0.0, 360.0, c);
}

// Angles are in degrees clockwise from 12 o'clock and may come in either order. They are not
// wrapped: 350 to 10 is swapped to 10 to 350 and draws the long way round, so a band across 12 is
// given as 350 to 370 or -10 to 10. A span of 360 or more becomes a full ring.
void canvas::arc_band(double cx, double cy, double r_outer, double r_inner, double from_deg, double to_deg, rgb c) {
  if (r_outer <= 0.0) return;
  double a = from_deg, b = to_deg;
  if (b < a) std::swap(a, b);
  if (b - a >= 360.0) {
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, cx, cy, r_outer, 0.0, 2.0 * std::numbers::pi);
    if (r_inner > 0.0) {
      cairo_new_sub_path(cr_);
      // Run in the opposite direction to the outer circle, so that under cairo's default winding
      // rule the two cancel inside and leave a hole.
      cairo_arc_negative(cr_, cx, cy, r_inner, 2.0 * std::numbers::pi, 0.0);
    }
  } else {
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, cx, cy, r_outer, radians(a), radians(b));
    // Goes back along the inner edge, joined to the outer arc by a straight line; an inner radius
    // of 0 gives a wedge to the centre.
    cairo_arc_negative(cr_, cx, cy, std::max(0.0, r_inner), radians(b), radians(a));
    cairo_close_path(cr_);
  }
  source(c);
  cairo_fill(cr_);
}

void canvas::line(point a, point b, double width, rgb c, bool round_caps) {
  cairo_move_to(cr_, a.x, a.y);
  cairo_line_to(cr_, b.x, b.y);
  cairo_set_line_width(cr_, width);
  cairo_set_line_cap(cr_, round_caps ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
  source(c);
  cairo_stroke(cr_);
}

void canvas::dome(double cx, double cy, double r, rgb base) {
  if (r <= 0.0) return;
  const rgb hi = cvraster::mix(base, {255, 255, 255}, 0.45), lo = cvraster::scaled(base, 0.55);
  // The highlight sits up and to the left. Its centre is about 0.53 r from the middle and its
  // radius 0.08 r, so it stays inside the outer circle and the gradient covers the whole disc.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.08, cx, cy, r);
  cairo_pattern_add_color_stop_rgb(p, 0.0, hi.r / 255.0, hi.g / 255.0, hi.b / 255.0);
  cairo_pattern_add_color_stop_rgb(p, 0.55, base.r / 255.0, base.g / 255.0, base.b / 255.0);
  cairo_pattern_add_color_stop_rgb(p, 1.0, lo.r / 255.0, lo.g / 255.0, lo.b / 255.0);
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, cx, cy, r, 0.0, 2.0 * std::numbers::pi);
  cairo_set_source(cr_, p);
  cairo_fill(cr_);
  // The context holds its own reference to the pattern, so this only gives up ours.
  cairo_pattern_destroy(p);
}

// Shades a rectangle like a cylinder. With across set the shading runs down the height, otherwise
// along the width; for a height of 20 the brightest line is at y + 7.
void canvas::bar(double x, double y, double w, double h, rgb base, bool across) {
  const rgb hi = cvraster::mix(base, {255, 255, 255}, 0.5), lo = cvraster::scaled(base, 0.5);
  cairo_pattern_t* p =
      across ? cairo_pattern_create_linear(x, y, x, y + h) : cairo_pattern_create_linear(x, y, x + w, y);
  cairo_pattern_add_color_stop_rgb(p, 0.0, lo.r / 255.0, lo.g / 255.0, lo.b / 255.0);
  cairo_pattern_add_color_stop_rgb(p, 0.35, hi.r / 255.0, hi.g / 255.0, hi.b / 255.0);
  cairo_pattern_add_color_stop_rgb(p, 0.6, base.r / 255.0, base.g / 255.0, base.b / 255.0);
  cairo_pattern_add_color_stop_rgb(p, 1.0, lo.r / 255.0, lo.g / 255.0, lo.b / 255.0);
  cairo_rectangle(cr_, x, y, w, h);
  cairo_set_source(cr_, p);
  cairo_fill(cr_);
  cairo_pattern_destroy(p);
}

void canvas::bevel(double x, double y, double w, double h, rgb base, double edge) {
  const rgb hi = cvraster::mix(base, {255, 255, 255}, 0.35), lo = cvraster::scaled(base, 0.45);
  // Painted in layers, so the order counts: the dark colour fills everything, the light polygon
  // covers the top and left, and the inset face hides the diagonal, leaving only the edges
  // visible.
  rect(x, y, w, h, lo);
  polygon({{x, y}, {x + w, y}, {x + w - edge, y + edge}, {x + edge, y + h - edge}, {x, y + h}}, hi);
  cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x, y + h);
  const rgb top = cvraster::mix(base, {255, 255, 255}, 0.12), bottom = cvraster::scaled(base, 0.85);
  cairo_pattern_add_color_stop_rgb(p, 0.0, top.r / 255.0, top.g / 255.0, top.b / 255.0);
  cairo_pattern_add_color_stop_rgb(p, 1.0, bottom.r / 255.0, bottom.g / 255.0, bottom.b / 255.0);
  cairo_rectangle(cr_, x + edge, y + edge, w - 2 * edge, h - 2 * edge);
  cairo_set_source(cr_, p);
  cairo_fill(cr_);
  cairo_pattern_destroy(p);
}

void canvas::font(face f, double cap_px) {
  cairo_font_face_t* ff = shared().cairo[static_cast<size_t>(f)];
  if (ff != nullptr) cairo_set_font_face(cr_, ff);
  // The size is given as the height of a capital and turned into an em size: 14.58 px gives 20. If
  // the face is missing, the context keeps the font it had.
  cairo_set_font_size(cr_, std::max(1.0, cap_px / cap_of_em));
}

double canvas::text_width(const std::string& s, face f, double cap_px) {
  font(f, cap_px);
  cairo_text_extents_t e;
  cairo_text_extents(cr_, s.c_str(), &e);
  return e.x_advance;
}

// The box covers the ink, with y as the baseline, and is rounded outward so that partly covered
// pixels count. With x = 50, centred, an advance of 21, a bearing of 1 and a width of 18.2, the
// ink runs from 40.5 to 58.7 and the box from 40 to 59.
cvraster::text_box canvas::text_extent(const std::string& s, face f, double cap_px, double x, double y, align a) {
  if (s.empty()) return {};
  font(f, cap_px);
  cairo_text_extents_t e;
  cairo_text_extents(cr_, s.c_str(), &e);
  const double left = a == align::left ? x : a == align::centre ? x - e.x_advance / 2.0 : x - e.x_advance;
  return {static_cast<int>(std::floor(left + e.x_bearing)), static_cast<int>(std::floor(y + e.y_bearing)),
          static_cast<int>(std::ceil(left + e.x_bearing + e.width)),
          static_cast<int>(std::ceil(y + e.y_bearing + e.height))};
}

cvraster::text_box canvas::text(const std::string& s, face f, double cap_px, double x, double y, rgb c, align a,
                                double outline, rgb outline_colour) {
  if (s.empty() || shared().cairo[static_cast<size_t>(f)] == nullptr) return {};
  font(f, cap_px);
  cairo_text_extents_t e;
  cairo_text_extents(cr_, s.c_str(), &e);
  const double left = a == align::left ? x : a == align::centre ? x - e.x_advance / 2.0 : x - e.x_advance;
  cairo_move_to(cr_, left, y);
  if (outline > 0.0) {
    cairo_text_path(cr_, s.c_str());
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    // A stroke straddles the glyph edge, so twice the width leaves the wanted outline outside; the
    // fill that follows covers the inner half. The path must be preserved for that fill.
    cairo_set_line_width(cr_, outline * 2.0);
    source(outline_colour);
    cairo_stroke_preserve(cr_);
    source(c);
    cairo_fill(cr_);
  } else {
    source(c);
    cairo_show_text(cr_, s.c_str());
  }
  return text_extent(s, f, cap_px, x, y, a);
}

void canvas::text_turned(const std::string& s, face f, double cap_px, double x, double y, double degrees, rgb c) {
  cairo_save(cr_);
  cairo_translate(cr_, x, y);
  cairo_rotate(cr_, degrees * std::numbers::pi / 180.0);
  // The origin is now the turning point; a baseline half a capital below it centres the capitals
  // on that point across the line of text.
  text(s, f, cap_px, 0.0, cap_px / 2.0, c);
  cairo_restore(cr_);
}

namespace {

// A group of packed colours that will share one palette entry. The channel limits hold only after
// bounds() has run on the current colours.
struct box {
  std::vector<uint32_t> colours;  // indices into the unique colours
  int lo[3], hi[3];
};

int channel(uint32_t v, int k) { return static_cast<int>((v >> (16 - 8 * k)) & 0xFFu); }

}  // namespace

cvraster::image quantised(const cvraster::image& img) {
  std::unordered_map<uint32_t, uint32_t> count;
  for (const rgb c : img.px) ++count[packed(c)];
  if (count.size() <= 256) return img;
  // Black is the clear colour: it keeps its own entry and no other colour maps to it. The
  // colours that cover much of the picture (plates, lens glass) keep theirs exactly too.
  std::vector<uint32_t> palette{0};
  std::vector<std::pair<uint32_t, uint32_t>> by_count(count.begin(), count.end());
  // Equal counts are ordered by colour, because the order of an unordered_map is unspecified and
  // the palette would otherwise depend on it.
  std::sort(by_count.begin(), by_count.end(),
            [](auto a, auto b) { return a.second != b.second ? a.second > b.second : a.first < b.first; });
  // A colour counts as large at half a percent of the picture, but at least 64 pixels: 600 for 400
  // x 300, 64 for 100 x 100.
  const size_t big = std::max<size_t>(64, img.px.size() / 200);
  for (const auto& [c, n] : by_count)
    if (c != 0 && n >= big && palette.size() < 48) palette.push_back(c);
  // Median cut of the rest, weighted by count.
  std::vector<box> boxes(1);
  for (const auto& [c, n] : by_count)
    if (std::find(palette.begin(), palette.end(), c) == palette.end()) boxes[0].colours.push_back(c);
  auto bounds = [&](box& b) {
    for (int k = 0; k < 3; ++k) b.lo[k] = 255, b.hi[k] = 0;
    for (uint32_t c : b.colours)
      for (int k = 0; k < 3; ++k)
        b.lo[k] = std::min(b.lo[k], channel(c, k)), b.hi[k] = std::max(b.hi[k], channel(c, k));
  };
  bounds(boxes[0]);
  // A box yields one palette entry, so boxes and kept colours together are held to 256. The box
  // with the widest range in one channel is split next.
  while (boxes.size() + palette.size() < 256) {
    size_t pick = boxes.size();
    int widest = 0, axis = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].colours.size() < 2) continue;
      for (int k = 0; k < 3; ++k)
        if (boxes[i].hi[k] - boxes[i].lo[k] > widest) widest = boxes[i].hi[k] - boxes[i].lo[k], pick = i, axis = k;
    }
    if (pick == boxes.size() || widest == 0) break;
    auto& cs = boxes[pick].colours;
    std::sort(cs.begin(), cs.end(), [&](uint32_t a, uint32_t b) { return channel(a, axis) < channel(b, axis); });
    uint64_t total = 0, half = 0;
    for (uint32_t c : cs) total += count[c];
    // Finds the weighted median along the axis. Counts of 5, 1, 1, 1 stop at once and put the
    // first colour alone in the lower half; 1, 1, 1, 5 run to the end and the clamp leaves the
    // last one for the upper half, so neither is empty.
    size_t cut = 0;
    while (cut + 1 < cs.size() && (half += count[cs[cut]]) * 2 < total) ++cut;
    cut = std::clamp<size_t>(cut + 1, 1, cs.size() - 1);
    box upper;
    upper.colours.assign(cs.begin() + static_cast<ptrdiff_t>(cut), cs.end());
    cs.resize(cut);
    bounds(boxes[pick]);
    bounds(upper);
    // Comes last because growing the vector may move the boxes and leave cs dangling.
    boxes.push_back(std::move(upper));
  }
  for (const box& b : boxes) {
    if (b.colours.empty()) continue;
    double sum[3] = {0, 0, 0}, n = 0;
    for (uint32_t c : b.colours) {
      const double w = count[c];
      for (int k = 0; k < 3; ++k) sum[k] += channel(c, k) * w;
      n += w;
    }
    uint32_t mean = 0;
    for (int k = 0; k < 3; ++k) mean |= static_cast<uint32_t>(std::lround(sum[k] / n)) << (16 - 8 * k);
    // Black's entry is reserved, so a mean that rounds to it becomes the nearest grey above.
    palette.push_back(mean == 0 ? 0x010101u : mean);
  }
  std::unordered_map<uint32_t, uint32_t> nearest;
  for (const auto& [c, n] : count) {
    if (c == 0) {
      nearest[c] = 0;
      continue;
    }
    // The search starts at entry 1, so only black itself maps to black. Colours kept exactly have
    // distance 0 and map to themselves.
    uint32_t best = palette[1];
    long best_d = -1;
    for (size_t i = 1; i < palette.size(); ++i) {
      long d = 0;
      for (int k = 0; k < 3; ++k) {
        const long e = channel(c, k) - channel(palette[i], k);
        d += e * e;
      }
      if (best_d < 0 || d < best_d) best_d = d, best = palette[i];
    }
    nearest[c] = best;
  }
  cvraster::image out(img.w, img.h);
  for (size_t i = 0; i < img.px.size(); ++i) {
    const uint32_t v = nearest[packed(img.px[i])];
    out.px[i] = {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
  }
  return out;
}

}  // namespace cvart
