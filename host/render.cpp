#include "host/render.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <span>

#include "host/outside_view.h"
#include "module/scale.h"
#include "tools/art/text.h"

namespace cvhost {

using namespace cv::abi;
using cv::u32;
using cvraster::image;
using cvraster::rgb;

namespace {

constexpr u32 image_use_luminous = 0x00004000u;
constexpr double night_factor = 0.3;
constexpr double night_sky_factor = 0.12;
constexpr rgb placeholder_ink{255, 0, 255};
constexpr int placeholder_size = 16;
constexpr int deepest_tree = max_tree_depth;

rgb from_colorref(u32 c) {
  return {static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>((c >> 8) & 0xFF),
          static_cast<uint8_t>((c >> 16) & 0xFF)};
}

// Keeps a real number a pixel offset can be made of.
double finite_or(double v, double otherwise) { return std::isfinite(v) ? std::clamp(v, -1.0e6, 1.0e6) : otherwise; }

class painter {
 public:
  painter(gauge_picture& out, const bitmap_store& bitmaps, const shown_fn& shown, const draw_options& options,
          std::vector<std::string>& faults)
      : out_(out), bitmaps_(bitmaps), shown_(shown), options_(options), faults_(faults) {}

  void tree(element_header* e, int depth) {
    if (e == nullptr || depth > deepest_tree) return;
    const int index = next_index_++;
    if ((e->image_flags & image_hidden_tree) != 0) {
      skip_children(e, depth);
      return;
    }
    if ((e->image_flags & image_hidden) == 0) element(e, index);
    if (e->next_element == nullptr) return;
    for (element_header** child = e->next_element; *child != nullptr; ++child) tree(*child, depth + 1);
  }

 private:
  void skip_children(element_header* e, int depth) {
    if (e->next_element == nullptr || depth > deepest_tree) return;
    for (element_header** child = e->next_element; *child != nullptr; ++child) {
      ++next_index_;
      skip_children(*child, depth + 1);
    }
  }

  double light(const element_header* e) const {
    const bool lit = (e->image_flags & (image_use_bright | image_use_luminous)) != 0;
    return options_.night && !lit ? night_factor : 1.0;
  }

  void put(int x, int y, rgb c, double factor) {
    if (!out_.img.inside(x, y)) return;
    out_.img.set(x, y, factor == 1.0 ? c : cvraster::scaled(c, factor));
    out_.alpha[static_cast<size_t>(y) * static_cast<size_t>(out_.img.w) + static_cast<size_t>(x)] = 255;
  }

  const image* bitmap(const element_header* e, int id, int index) {
    if (const image* img = bitmaps_.find(id)) return img;
    faults_.push_back("element " + std::to_string(index) + " names bitmap " + std::to_string(id) +
                      ", which is missing");
    // A crossed box where the picture should be.
    for (int i = 0; i < placeholder_size; ++i) {
      for (int k : {0, placeholder_size - 1}) {
        put(e->position.x + i, e->position.y + k, placeholder_ink, 1.0);
        put(e->position.x + k, e->position.y + i, placeholder_ink, 1.0);
      }
      put(e->position.x + i, e->position.y + i, placeholder_ink, 1.0);
      put(e->position.x + placeholder_size - 1 - i, e->position.y + i, placeholder_ink, 1.0);
    }
    return nullptr;
  }

  // An image with its top left at (x, y), clipped to `mask` placed at (mx, my) when given.
  void image_at(const image& img, int x, int y, bool keyed, double factor, const image* mask = nullptr, int mx = 0,
                int my = 0) {
    for (int sy = 0; sy < img.h; ++sy) {
      for (int sx = 0; sx < img.w; ++sx) {
        const int dx = x + sx, dy = y + sy;
        if (mask != nullptr && mask->at(dx - mx, dy - my) == cvraster::transparent) continue;
        const rgb c = img.at(sx, sy);
        if (keyed && c == cvraster::transparent) continue;
        put(dx, dy, c, factor);
      }
    }
  }

  // An image turned `degrees` clockwise about its point (ox, oy), which lands on (px, py).
  void rotated(const image& img, double ox, double oy, double px, double py, double degrees, double factor,
               const image* mask = nullptr, int mx = 0, int my = 0) {
    const double a = degrees * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
    const double reach = std::hypot(std::max(ox, img.w - ox), std::max(oy, img.h - oy)) + 1.0;
    const int x0 = static_cast<int>(std::floor(px - reach)), x1 = static_cast<int>(std::ceil(px + reach));
    const int y0 = static_cast<int>(std::floor(py - reach)), y1 = static_cast<int>(std::ceil(py + reach));
    for (int y = std::max(0, y0); y <= std::min(out_.img.h - 1, y1); ++y) {
      for (int x = std::max(0, x0); x <= std::min(out_.img.w - 1, x1); ++x) {
        if (mask != nullptr && mask->at(x - mx, y - my) == cvraster::transparent) continue;
        const double dx = x + 0.5 - px, dy = y + 0.5 - py;
        const double sx = ox + c * dx + s * dy, sy = oy - s * dx + c * dy;
        if (sx < 0.0 || sy < 0.0 || sx >= img.w || sy >= img.h) continue;
        const rgb nearest = img.at(static_cast<int>(sx), static_cast<int>(sy));
        if (nearest == cvraster::transparent) continue;
        put(x, y, img.sample(sx, sy), factor);
      }
    }
  }

  void element(element_header* e, int index) {
    const element_view v = shown_(e);
    const bool keyed = (e->image_flags & image_use_transparency) != 0;
    const double factor = light(e);
    switch (e->element_type) {
      case kind_static_image:
        if (const image* img = bitmap(e, e->resource_id, index))
          image_at(*img, e->position.x, e->position.y, keyed, factor);
        break;
      case kind_icon: {
        const auto* icon = reinterpret_cast<const element_icon*>(e);
        if (!std::isfinite(v.value) || icon->num_icons <= 0) break;
        const int pick =
            static_cast<int>(std::clamp(std::trunc(v.value), 0.0, static_cast<double>(icon->num_icons - 1)));
        if (const image* img = bitmap(e, e->resource_id + pick, index))
          image_at(*img, e->position.x, e->position.y, keyed, factor);
        break;
      }
      case kind_needle: {
        const auto* n = reinterpret_cast<const element_needle*>(e);
        const image* img = bitmap(e, e->resource_id, index);
        const size_t count = n->nonlinearity_table != nullptr ? std::min<u32>(n->nonlinearity_table_size, 360) : 0;
        // Pivot and table points are both pixels: their centres' half pixel cancels.
        const double degrees = cv::needle_degrees(std::span<const nonlinearity>(n->nonlinearity_table, count),
                                                  e->position.x, e->position.y, v.value);
        if (img == nullptr || !std::isfinite(degrees)) break;
        rotated(*img, e->ofs.x + 0.5, e->ofs.y + 0.5, e->position.x + 0.5, e->position.y + 0.5, degrees, factor);
        break;
      }
      case kind_slider: {
        const auto* s = reinterpret_cast<const element_slider*>(e);
        const image* img = bitmap(e, e->resource_id, index);
        if (img == nullptr) break;
        const double dx = finite_or(v.value * s->scale_x, 0.0), dy = finite_or(v.y * s->scale_y, 0.0);
        image_at(*img, e->position.x + static_cast<int>(std::lround(dx)),
                 e->position.y + static_cast<int>(std::lround(dy)), keyed, factor);
        break;
      }
      case kind_moving_image: moving(reinterpret_cast<const element_moving_image*>(e), v, index, keyed, factor); break;
      case kind_sprite: sprite(reinterpret_cast<const element_sprite*>(e), v, index, factor); break;
      case kind_string: text(reinterpret_cast<const element_string*>(e), v, factor); break;
      default: break;
    }
  }

  // The image slides behind its mask (the bitmap after it): from its first edge at the
  // range's minimum to its far edge at the maximum.
  void moving(const element_moving_image* m, const element_view& v, int index, bool keyed, double factor) {
    const element_header* e = &m->header;
    const image* img = bitmap(e, e->resource_id, index);
    if (img == nullptr) return;
    const image* mask = bitmaps_.find(e->resource_id + 1);
    auto travel = [](double value, double lo, double hi, double room) {
      if (!std::isfinite(value)) return 0.0;
      if (hi == lo) return 0.0;
      return std::clamp((value - lo) / (hi - lo), 0.0, 1.0) * room;
    };
    double dx = 0.0, dy = 0.0;
    if (mask != nullptr) {
      if (m->update_x_cb != nullptr) dx = travel(v.value, m->min_x, m->max_x, img->w - mask->w);
      if (m->update_y_cb != nullptr) dy = travel(v.y, m->min_y, m->max_y, img->h - mask->h);
    } else {
      // A pointer without a window: it moves right and down from the position as its value
      // rises from the range's minimum, held inside the range.
      auto offset = [](double value, double lo, double hi) {
        if (!std::isfinite(value)) return 0.0;
        return std::clamp(value, std::min(lo, hi), std::max(lo, hi)) - lo;
      };
      if (m->update_x_cb != nullptr) dx = -offset(v.value, m->min_x, m->max_x);
      if (m->update_y_cb != nullptr) dy = -offset(v.y, m->min_y, m->max_y);
    }
    image_at(*img, e->position.x - static_cast<int>(std::lround(dx)), e->position.y - static_cast<int>(std::lround(dy)),
             keyed, factor, mask != nullptr ? mask : nullptr, e->position.x, e->position.y);
  }

  // The texture's centre (ofs) at the position moved by the x and y values; turned by
  // the rotation value (radians, times scale_0), the move turning with it: a banked
  // attitude sphere pitches along its own tilted axis, an HSI deviation bar slides across
  // its course; clipped by a mask centred there.
  void sprite(const element_sprite* s, const element_view& v, int index, double factor) {
    const element_header* e = &s->header;
    const image* img = bitmap(e, e->resource_id, index);
    if (img == nullptr) return;
    const double radians = finite_or(v.rotation * (s->scale_0 != 0.0 ? s->scale_0 : 1.0), 0.0);
    const double shift_x = finite_or(v.value * s->scale_x, 0.0), shift_y = finite_or(v.y * s->scale_y, 0.0);
    const double c = std::cos(radians), sn = std::sin(radians);
    const double px = e->position.x + c * shift_x - sn * shift_y;
    const double py = e->position.y + sn * shift_x + c * shift_y;
    const image* mask = bitmaps_.find(e->resource_id + 1);
    const int mx = mask != nullptr ? e->position.x - mask->w / 2 : 0,
              my = mask != nullptr ? e->position.y - mask->h / 2 : 0;
    rotated(*img, e->ofs.x + 0.5, e->ofs.y + 0.5, px + 0.5, py + 0.5, radians * 180.0 / std::numbers::pi, factor, mask,
            mx, my);
  }

  void text(const element_string* s, const element_view& v, double factor) {
    const element_header* e = &s->header;
    const int w = std::max(0, s->img_size.x), h = std::max(0, s->img_size.y);
    if (w == 0 || h == 0 || v.text.empty()) return;
    if (s->bg_color != 0) {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) put(e->position.x + x, e->position.y + y, from_colorref(s->bg_color), factor);
    }
    char name[sizeof s->font_name + 1] = {};
    std::memcpy(name, s->font_name, sizeof s->font_name);
    const auto face = std::strcmp(name, "Glass Gauge") == 0 ? cvraster::face::mono : cvraster::face::legend;
    double cap = s->char_height > 0 ? std::min<double>(s->char_height, h) : h * 0.55;
    while (cap > 4.0 && cvraster::text_width(v.text, face, cap) > w) cap -= 0.5;
    // Drawn on a layer of its own, then laid on the gauge within the box.
    image layer(w, h);
    const cvraster::text_box box{0, 0, w, h};
    const double baseline = (h + cap) / 2.0;
    const int sel_from = s->sel_str, sel_to = s->sel_end;
    const bool selected = sel_from >= 0 && sel_to > sel_from;
    double pen = 0.0;
    for (size_t i = 0; i < v.text.size(); ++i) {
      const std::string ch(1, v.text[i]);
      const bool hilite = selected && static_cast<int>(i) >= sel_from && static_cast<int>(i) < sel_to;
      cvraster::draw_text(layer, ch, face, cap, pen, baseline, from_colorref(hilite ? s->hilite_color : s->fg_color),
                          cvraster::align::left, &box);
      pen += cvraster::text_width(ch, face, cap);
    }
    image_at(layer, e->position.x, e->position.y, true, factor);
  }

  gauge_picture& out_;
  const bitmap_store& bitmaps_;
  const shown_fn& shown_;
  const draw_options& options_;
  std::vector<std::string>& faults_;
  int next_index_ = 0;
};

// The gauge's own pixel size: its first element's bitmap.
std::pair<int, int> natural_size(element_header** roots, const bitmap_store& bitmaps) {
  if (roots == nullptr || roots[0] == nullptr) return {0, 0};
  const image* img = bitmaps.find(roots[0]->resource_id);
  return img != nullptr ? std::pair{img->w, img->h} : std::pair{0, 0};
}

}  // namespace

bool bitmap_store::load_folder(const std::string& dir, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(fs::path(dir) / "bitmaps", ec)) return error = "no bitmaps in " + dir, false;
  for (const auto& entry : fs::directory_iterator(fs::path(dir) / "bitmaps", ec)) {
    const std::string stem = entry.path().stem().string();
    if (entry.path().extension() != ".bmp" || stem.empty() || !std::all_of(stem.begin(), stem.end(), ::isdigit))
      continue;
    image img;
    if (!cvraster::read_bmp(entry.path().string(), img, error)) return false;
    bitmaps_[std::stoi(stem)] = std::move(img);
  }
  for (const auto& entry : fs::directory_iterator(fs::path(dir) / "panel", ec)) {
    image img;
    if (!cvraster::read_bmp(entry.path().string(), img, error)) return false;
    windows_[entry.path().filename().string()] = std::move(img);
  }
  return true;
}

const image* bitmap_store::find(int id) const {
  auto it = bitmaps_.find(id);
  return it != bitmaps_.end() ? &it->second : nullptr;
}

const image* bitmap_store::window(const std::string& file) const {
  auto it = windows_.find(file);
  return it != windows_.end() ? &it->second : nullptr;
}

std::string bitmap_store::default_folder() { return CORVANE_ARTWORK_DIR; }

gauge_picture draw_gauge(element_header** roots, const bitmap_store& bitmaps, const shown_fn& shown,
                         const draw_options& options, std::vector<std::string>& faults) {
  gauge_picture out;
  auto [w, h] = natural_size(roots, bitmaps);
  if (w == 0) w = h = placeholder_size;
  out.img = image(w, h);
  out.alpha.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  if (roots == nullptr) return out;
  painter p(out, bitmaps, shown, options, faults);
  for (element_header** root = roots; *root != nullptr; ++root) p.tree(*root, 0);
  return out;
}

namespace {
void name_bitmaps(const element_header* e, const std::string& gauge, int depth, int& index, const bitmap_store* masks,
                  std::map<int, std::string>& out) {
  if (e == nullptr || depth > deepest_tree) return;
  const std::string who = gauge + " element " + std::to_string(index++);
  if (e->element_type != kind_string) {
    int count = 1;
    if (e->element_type == kind_icon) count = std::max(1, reinterpret_cast<const element_icon*>(e)->num_icons);
    const bool masked = e->element_type == kind_moving_image || e->element_type == kind_sprite;
    if (masked && masks != nullptr && masks->find(e->resource_id + 1) != nullptr) count = 2;
    for (int i = 0; i < count; ++i) out.emplace(e->resource_id + i, who);
  }
  if (e->next_element == nullptr) return;
  for (element_header* const* child = e->next_element; *child != nullptr; ++child)
    name_bitmaps(*child, gauge, depth + 1, index, masks, out);
}
}  // namespace

std::map<int, std::string> named_bitmaps(const host& h, const bitmap_store* masks) {
  std::map<int, std::string> out;
  if (h.module().linkage == nullptr) return out;
  for (gauge_header* const* g = h.module().linkage->gauge_header_ptr; *g != nullptr; ++g) {
    if ((*g)->elements_list == nullptr) continue;
    int index = 0;
    for (element_header** root = (*g)->elements_list; *root != nullptr; ++root)
      name_bitmaps(*root, (*g)->gauge_name, 0, index, masks, out);
  }
  return out;
}

std::string picture_name(const panel_window& w) {
  std::string name = w.title.empty() ? w.section : w.title;
  for (char& c : name) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

namespace {
screen_size scaled_screen(const host& h, int scale) {
  const int k = std::clamp(scale, 1, 4);
  return {h.screen().w * k, h.screen().h * k};
}
}  // namespace

window_layout window_layout_of(const host& h, int window, const bitmap_store& bitmaps, int scale) {
  return layout_window(h.panel(), static_cast<size_t>(window), scaled_screen(h, scale), [&bitmaps](const std::string& file) {
    const image* bg = bitmaps.window(file);
    return bg != nullptr ? std::pair{bg->w, bg->h} : std::pair{0, 0};
  });
}

box gauge_box_of(const gauge_instance& g, const window_layout& layout, const bitmap_store& bitmaps) {
  const element_header* root =
      g.header != nullptr && g.header->elements_list != nullptr ? g.header->elements_list[0] : nullptr;
  const image* face = root != nullptr ? bitmaps.find(root->resource_id) : nullptr;
  return screen_box(layout, design_box(g.placement, face != nullptr ? std::pair{face->w, face->h} : std::pair{0, 0}));
}

namespace {
// The part of `b` inside a w x h picture, as loop bounds relative to b; empty when none.
struct clipped {
  int x0, y0, x1, y1;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};
clipped clip(const box& b, int w, int h) {
  const auto lo = [](int at, int) { return static_cast<int>(std::max<long long>(0, -static_cast<long long>(at))); };
  const auto hi = [](int at, int size, int limit) {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(limit) - at, 0, size));
  };
  return {lo(b.x, w), lo(b.y, h), hi(b.x, b.w, w), hi(b.y, b.h, h)};
}

// Another module's gauge (the simulator's GPS and the like): a framed box with its name.
void placeholder(image& out, const box& b, const std::string& name) {
  const clipped c = clip(b, out.w, out.h);
  for (int y = c.y0; y < c.y1; ++y) {
    for (int x = c.x0; x < c.x1; ++x) {
      const bool frame = x < 2 || y < 2 || x >= b.w - 2 || y >= b.h - 2;
      out.set(b.x + x, b.y + y, frame ? rgb{150, 150, 150} : rgb{34, 36, 40});
    }
  }
  if (c.empty()) return;
  const cvraster::text_box area{std::max(0, b.x), std::max(0, b.y), c.x1 - c.x0, c.y1 - c.y0};
  const double cap = std::clamp(b.h / 12.0, 6.0, 16.0);
  cvraster::draw_text(out, name, cvraster::face::legend, cap, b.x + b.w / 2.0, b.y + (b.h + cap) / 2.0, {200, 200, 200},
                      cvraster::align::centre, &area);
}

// Beyond the screen nothing is seen; a picture is never larger than twice the screen.
int picture_side(int side, int screen_side) { return std::clamp(side, 1, std::max(1, 2 * screen_side)); }
}  // namespace

namespace {
bool same_box(const box& a, const box& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// The background stretched over the picture, other modules' gauges as placeholders, and
// where the outside world shows through (pure black, or no background at all). By night
// the simulator tints the whole panel, its background as much as its gauges.
void paint_base(const panel_window& w, const window_layout& layout, const image* bg, bool night, image& out,
                std::vector<uint8_t>& see_through) {
  const double factor = night ? night_factor : 1.0;
  see_through.assign(static_cast<size_t>(out.w) * static_cast<size_t>(out.h), 1);
  if (bg != nullptr && !bg->empty()) {
    const double fx = static_cast<double>(bg->w) / layout.screen.w, fy = static_cast<double>(bg->h) / layout.screen.h;
    const bool same = bg->w == layout.screen.w && bg->h == layout.screen.h;
    for (int y = 0; y < out.h; ++y) {
      for (int x = 0; x < out.w; ++x) {
        const int bx = std::min(bg->w - 1, static_cast<int>((x + 0.5) * fx));
        const int by = std::min(bg->h - 1, static_cast<int>((y + 0.5) * fy));
        const rgb nearest = bg->at(bx, by);
        if (nearest == cvraster::transparent) continue;
        out.set(x, y, cvraster::scaled(same ? nearest : bg->sample((x + 0.5) * fx, (y + 0.5) * fy), factor));
        see_through[static_cast<size_t>(y) * static_cast<size_t>(out.w) + static_cast<size_t>(x)] = 0;
      }
    }
  }
  // A placeholder covers every pixel of its box: nothing shows through there.
  for (const gauge_placement& p : w.gauges) {
    if (module_is(p, "Corvane")) continue;
    box d = design_box(p, {0, 0});
    if (d.w <= 0) d.w = std::max(0, layout.design_w - d.x);
    if (d.h <= 0) d.h = std::max(0, layout.design_h - d.y);
    const box b = screen_box(layout, d);
    placeholder(out, b, p.module + "!" + p.gauge);
    const clipped c = clip(b, out.w, out.h);
    for (int y = c.y0; y < c.y1; ++y) {
      for (int x = c.x0; x < c.x1; ++x)
        see_through[static_cast<size_t>(b.y + y) * static_cast<size_t>(out.w) + static_cast<size_t>(b.x + x)] = 0;
    }
  }
}

// Darker than the panel by night: no moon, the runway unlit.
void paint_outside(const host& h, const window_layout& layout, screen_size screen,
                   const std::vector<uint8_t>& see_through, bool night, image& out) {
  const outside_view view(outside_of(h), view_of(h.panel(), screen));
  for (int y = 0; y < out.h; ++y) {
    for (int x = 0; x < out.w; ++x) {
      if (see_through[static_cast<size_t>(y) * static_cast<size_t>(out.w) + static_cast<size_t>(x)] == 0) continue;
      const rgb c = view.at(layout.screen.x + x, layout.screen.y + y);
      out.set(x, y, night ? cvraster::scaled(c, night_sky_factor) : c);
    }
  }
}

// The gauge's own picture sampled over the part of its box inside the window's.
template <class Put>
void scale_gauge(const gauge_picture& pic, const box& b, const clipped& c, Put put) {
  const double sx = static_cast<double>(pic.img.w) / b.w, sy = static_cast<double>(pic.img.h) / b.h;
  const bool same = pic.img.w == b.w && pic.img.h == b.h;
  for (int y = c.y0; y < c.y1; ++y) {
    for (int x = c.x0; x < c.x1; ++x) {
      const int gx = std::min(pic.img.w - 1, static_cast<int>((x + 0.5) * sx));
      const int gy = std::min(pic.img.h - 1, static_cast<int>((y + 0.5) * sy));
      if (pic.alpha[static_cast<size_t>(gy) * static_cast<size_t>(pic.img.w) + static_cast<size_t>(gx)] == 0) continue;
      // Scaled by sampling the gauge's own pixels; same size copies them as they are.
      put(x, y, same ? pic.img.at(gx, gy) : pic.img.sample((x + 0.5) * sx, (y + 0.5) * sy));
    }
  }
}

// Whether a cached gauge still shows what it would be drawn as now; brings its key up to
// date either way.
bool still_shows(render_cache::gauge_entry& e, const gauge_instance& g, const gauge_elements* record, const box& b,
                 const clipped& c, bool night) {
  bool same = e.valid && e.header == g.header && e.roots == g.header->elements_list && record != nullptr &&
              e.version == record->version && e.night == night && same_box(e.b, b) && e.x0 == c.x0 && e.y0 == c.y0 &&
              e.x1 == c.x1 && e.y1 == c.y1;
  if (record == nullptr) return false;
  const size_t n = record->elements.size();
  if (e.keys.size() != n) {
    e.keys.assign(n, {});
    same = false;
  }
  for (size_t i = 0; i < n; ++i) {
    const element_header* el = record->elements[i];
    const render_cache::element_key now{el->image_flags, el->resource_id, el->position.x, el->position.y};
    if (!(now == e.keys[i])) {
      e.keys[i] = now;
      same = false;
    }
  }
  e.header = g.header;
  e.roots = g.header->elements_list;
  e.version = record->version;
  e.night = night;
  e.b = b;
  e.x0 = c.x0, e.y0 = c.y0, e.x1 = c.x1, e.y1 = c.y1;
  return same;
}
}  // namespace

image render_window(host& h, int window, const bitmap_store& bitmaps, render_cache* cache, int scale) {
  if (cache != nullptr) {
    bool changed = false;
    return compose_window(h, window, bitmaps, *cache, scale, changed);
  }
  const panel_window& w = h.panel().windows.at(static_cast<size_t>(window));
  const window_layout layout = window_layout_of(h, window, bitmaps, scale);
  const screen_size screen = scaled_screen(h, scale);
  const int out_w = picture_side(layout.screen.w, screen.w), out_h = picture_side(layout.screen.h, screen.h);
  const image* bg = w.background.empty() ? nullptr : bitmaps.window(w.background);
  if (!w.background.empty() && bg == nullptr)
    h.report_violation("window " + w.title + ": background " + w.background + " is missing");
  // The night tint is the simulator's own, from the time of day; the module's lights and
  // lit legends keep their brightness by their bright flag.
  const draw_options options{h.night()};
  image out(out_w, out_h);
  std::vector<uint8_t> see_through;
  paint_base(w, layout, bg, options.night, out, see_through);
  paint_outside(h, layout, screen, see_through, options.night, out);
  const shown_fn shown = [&h](const element_header* e) { return h.shown(e); };
  for (const gauge_instance& g : h.instances()) {
    if (g.window != window || g.header == nullptr) continue;
    const box b = gauge_box_of(g, layout, bitmaps);
    // Only the part inside the picture is visited, however large the placement.
    const clipped c = clip(b, out.w, out.h);
    if (c.empty()) continue;
    std::vector<std::string> faults;
    gauge_picture pic = draw_gauge(g.header->elements_list, bitmaps, shown, options, faults);
    for (const auto& f : faults) h.report_violation("gauge " + g.placement.gauge + ": " + f);
    scale_gauge(pic, b, c, [&](int x, int y, rgb colour) { out.set(b.x + x, b.y + y, colour); });
  }
  return out;
}

const image& compose_window(host& h, int window, const bitmap_store& bitmaps, render_cache& cache, int scale,
                            bool& changed) {
  const panel_window& w = h.panel().windows.at(static_cast<size_t>(window));
  const window_layout layout = window_layout_of(h, window, bitmaps, scale);
  const screen_size screen = scaled_screen(h, scale);
  const int out_w = picture_side(layout.screen.w, screen.w), out_h = picture_side(layout.screen.h, screen.h);
  const image* bg = w.background.empty() ? nullptr : bitmaps.window(w.background);
  if (!w.background.empty() && bg == nullptr)
    h.report_violation("window " + w.title + ": background " + w.background + " is missing");
  if (cache.bitmaps != &bitmaps) {
    cache = {};
    cache.bitmaps = &bitmaps;
  }
  const draw_options options{h.night()};
  if (cache.windows.size() < h.panel().windows.size()) cache.windows.resize(h.panel().windows.size());
  render_cache::window_entry& we = cache.windows[static_cast<size_t>(window)];
  bool moved = !we.composed_valid;
  if (!we.valid || we.background != bg || !same_box(we.screen, layout.screen) || we.w != out_w || we.h != out_h ||
      we.night != options.night) {
    we.base = image(out_w, out_h);
    paint_base(w, layout, bg, options.night, we.base, we.see_through);
    we.night = options.night;
    we.background = bg;
    we.screen = layout.screen;
    we.w = out_w;
    we.h = out_h;
    we.valid = true;
    we.outside_valid = false;
  }
  const outside_state now = outside_of(h);
  if (!we.outside_valid || now.pitch_deg != we.pitch || now.bank_deg != we.bank || now.height_m != we.height ||
      now.on_ground != we.on_ground) {
    we.with_outside = we.base;
    paint_outside(h, layout, screen, we.see_through, options.night, we.with_outside);
    we.outside_valid = true;
    we.pitch = now.pitch_deg, we.bank = now.bank_deg, we.height = now.height_m, we.on_ground = now.on_ground;
    moved = true;
  }
  if (cache.gauges.size() < h.instances().size()) cache.gauges.resize(h.instances().size());
  // First which gauges still show what they showed: when all do, and the same gauges
  // sit on the same background, the last picture is this one.
  size_t count = 0;
  for (size_t gi = 0; gi < h.instances().size(); ++gi) {
    const gauge_instance& g = h.instances()[gi];
    if (g.window != window || g.header == nullptr) continue;
    const box b = gauge_box_of(g, layout, bitmaps);
    const clipped c = clip(b, out_w, out_h);
    if (c.empty()) continue;
    const gauge_elements* record = g.placed >= 0 && static_cast<size_t>(g.placed) < h.placed_gauges().size()
                                       ? &h.placed_gauges()[static_cast<size_t>(g.placed)]
                                       : nullptr;
    render_cache::gauge_entry& e = cache.gauges[gi];
    e.stale = !still_shows(e, g, record, b, c, options.night);
    if (e.stale)
      moved = true;
    else
      ++cache.gauges_kept;
    if (count < we.members.size() && we.members[count] == gi) {
      ++count;
      continue;
    }
    moved = true;
    we.members.resize(count);
    we.members.push_back(gi);
    ++count;
  }
  if (count != we.members.size()) {
    moved = true;
    we.members.resize(count);
  }
  changed = moved;
  if (!moved) {
    ++cache.windows_kept;
    return we.composed;
  }
  ++cache.windows_composed;
  we.composed = we.with_outside;
  we.composed_valid = true;
  image& out = we.composed;
  const shown_fn shown = [&h](const element_header* e) { return h.shown(e); };
  for (const size_t gi : we.members) {
    const gauge_instance& g = h.instances()[gi];
    render_cache::gauge_entry& e = cache.gauges[gi];
    const box b = e.b;
    const clipped c{e.x0, e.y0, e.x1, e.y1};
    const int cw = c.x1 - c.x0;
    if (e.stale) {
      std::vector<std::string> faults;
      gauge_picture pic = draw_gauge(g.header->elements_list, bitmaps, shown, options, faults);
      for (const auto& f : faults) h.report_violation("gauge " + g.placement.gauge + ": " + f);
      e.px.assign(static_cast<size_t>(cw) * static_cast<size_t>(c.y1 - c.y0), rgb{});
      e.drawn.assign(e.px.size(), 0);
      scale_gauge(pic, b, c, [&](int x, int y, rgb colour) {
        const size_t at = static_cast<size_t>(y - c.y0) * static_cast<size_t>(cw) + static_cast<size_t>(x - c.x0);
        e.px[at] = colour;
        e.drawn[at] = 1;
      });
      e.valid = g.placed >= 0 && static_cast<size_t>(g.placed) < h.placed_gauges().size();
      e.stale = false;
      ++cache.gauges_drawn;
    }
    for (int y = c.y0; y < c.y1; ++y) {
      for (int x = c.x0; x < c.x1; ++x) {
        const size_t at = static_cast<size_t>(y - c.y0) * static_cast<size_t>(cw) + static_cast<size_t>(x - c.x0);
        if (e.drawn[at] != 0) out.set(b.x + x, b.y + y, e.px[at]);
      }
    }
  }
  return out;
}

std::vector<std::string> write_open_windows(host& h, const bitmap_store& bitmaps, const std::string& dir,
                                            std::string& error) {
  std::vector<std::string> written;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (size_t i = 0; i < h.panel().windows.size(); ++i) {
    const panel_window& w = h.panel().windows[i];
    if (!w.visible) continue;
    const std::string path = (std::filesystem::path(dir) / (picture_name(w) + ".png")).string();
    if (!cvraster::write_png(render_window(h, static_cast<int>(i), bitmaps), path)) {
      error = "cannot write " + path;
      return written;
    }
    written.push_back(path);
  }
  return written;
}

}  // namespace cvhost
