#include "host/plot.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

namespace cvhost {

namespace {

struct rgb {
  uint8_t r, g, b;
};

constexpr rgb white{255, 255, 255}, ink{40, 40, 40}, grid{222, 222, 222}, frame_ink{120, 120, 120};
constexpr rgb palette[] = {{31, 119, 180}, {214, 39, 40},  {44, 160, 44}, {148, 103, 189},
                           {255, 127, 14}, {23, 190, 207}, {140, 86, 75}, {188, 189, 34}};

constexpr int width = 1000, left = 84, right = 24, top = 44, panel_height = 210, gap = 58, bottom = 46;
constexpr int text_size = 13;

struct canvas {
  int w, h;
  std::vector<uint8_t> pixels;

  canvas(int width_, int height_) : w(width_), h(height_), pixels(static_cast<size_t>(width_ * height_) * 3, 255) {}

  void blend(int x, int y, rgb c, double alpha) {
    if (x < 0 || y < 0 || x >= w || y >= h || !(alpha > 0)) return;
    alpha = std::min(alpha, 1.0);
    uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3];
    const uint8_t src[3] = {c.r, c.g, c.b};
    for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::lround(p[k] + (src[k] - p[k]) * alpha));
  }

  void fill(int x0, int y0, int x1, int y1, rgb c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) blend(x, y, c, 1.0);
  }

  // Antialiased (Wu's lines), for the curves.
  void line(double x0, double y0, double x1, double y1, rgb c) {
    const bool steep = std::fabs(y1 - y0) > std::fabs(x1 - x0);
    if (steep) {
      std::swap(x0, y0);
      std::swap(x1, y1);
    }
    if (x0 > x1) {
      std::swap(x0, x1);
      std::swap(y0, y1);
    }
    const double dx = x1 - x0;
    const double gradient = dx == 0.0 ? 1.0 : (y1 - y0) / dx;
    auto plot = [&](double a, double b, double alpha) {
      const int ia = static_cast<int>(a), ib = static_cast<int>(b);
      if (steep) {
        blend(ib, ia, c, alpha);
      } else {
        blend(ia, ib, c, alpha);
      }
    };
    double y = y0;
    for (double x = std::floor(x0); x <= std::ceil(x1); x += 1.0) {
      if (x >= x0 - 1.0) {
        const double fy = std::floor(y);
        const double frac = y - fy;
        plot(x, fy, 1.0 - frac);
        plot(x, fy + 1.0, frac);
      }
      y += gradient;
    }
  }
};

class font {
 public:
  font() {
    if (FT_Init_FreeType(&library_) != 0) return;
    if (FT_New_Face(library_, CORVANE_PLOT_FONT, 0, &face_) != 0) {
      face_ = nullptr;
      return;
    }
    FT_Set_Pixel_Sizes(face_, 0, text_size);
  }
  ~font() {
    if (face_ != nullptr) FT_Done_Face(face_);
    if (library_ != nullptr) FT_Done_FreeType(library_);
  }
  font(const font&) = delete;
  font& operator=(const font&) = delete;

  bool ready() const { return face_ != nullptr; }

  int measure(const std::string& text) {
    int pen = 0;
    for (unsigned char ch : text) {
      if (FT_Load_Char(face_, ch, FT_LOAD_DEFAULT) == 0) pen += static_cast<int>(face_->glyph->advance.x >> 6);
    }
    return pen;
  }

  // align: 0 left, 1 centre, 2 right of x; y is the baseline.
  void draw(canvas& c, int x, int y, const std::string& text, rgb colour, int align = 0) {
    int pen = x - (align == 0 ? 0 : align == 1 ? measure(text) / 2 : measure(text));
    for (unsigned char ch : text) {
      if (FT_Load_Char(face_, ch, FT_LOAD_RENDER) != 0) continue;
      const FT_GlyphSlot g = face_->glyph;
      for (unsigned row = 0; row < g->bitmap.rows; ++row) {
        for (unsigned col = 0; col < g->bitmap.width; ++col) {
          const uint8_t a = g->bitmap.buffer[row * static_cast<unsigned>(g->bitmap.pitch) + col];
          c.blend(pen + g->bitmap_left + static_cast<int>(col), y - g->bitmap_top + static_cast<int>(row), colour,
                  a / 255.0);
        }
      }
      pen += static_cast<int>(g->advance.x >> 6);
    }
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

struct trace_table {
  std::vector<std::string> headers;
  std::vector<std::vector<double>> columns;
};

std::vector<std::string> split_csv(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  for (char ch : line) {
    if (ch == ',') {
      cells.push_back(cell);
      cell.clear();
    } else if (ch != '\r') {
      cell += ch;
    }
  }
  cells.push_back(cell);
  return cells;
}

bool read_trace(const std::string& path, trace_table& t, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::string line;
  if (!std::getline(in, line)) {
    error = path + " is empty";
    return false;
  }
  t.headers = split_csv(line);
  if (t.headers.size() < 2) {
    error = path + ": no column besides the time";
    return false;
  }
  t.columns.assign(t.headers.size(), {});
  int number = 1;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line == "\r") continue;
    const std::vector<std::string> cells = split_csv(line);
    if (cells.size() != t.headers.size()) {
      error = path + ":" + std::to_string(number) + ": " + std::to_string(cells.size()) + " cells, not " +
              std::to_string(t.headers.size());
      return false;
    }
    for (size_t i = 0; i < cells.size(); ++i) {
      double v = 0.0;
      const auto r = std::from_chars(cells[i].data(), cells[i].data() + cells[i].size(), v);
      if (r.ec != std::errc{} || r.ptr != cells[i].data() + cells[i].size()) {
        error = path + ":" + std::to_string(number) + ": '" + cells[i] + "' is not a number";
        return false;
      }
      t.columns[i].push_back(v);
    }
  }
  if (t.columns[0].empty()) {
    error = path + ": no rows";
    return false;
  }
  return true;
}

// "cabin_altitude (ft)" -> "ft"; empty without a unit.
std::string unit_of(const std::string& header) {
  if (header.size() < 3 || header.back() != ')') return "";
  const size_t open = header.rfind(" (");
  return open == std::string::npos ? "" : header.substr(open + 2, header.size() - open - 3);
}

std::string name_of(const std::string& header) {
  const std::string unit = unit_of(header);
  return unit.empty() ? header : header.substr(0, header.size() - unit.size() - 3);
}

struct axis {
  double low, high, step;
};

axis nice_axis(double low, double high, int marks) {
  if (!std::isfinite(low) || !std::isfinite(high)) return {0.0, 1.0, 0.2};
  if (high - low < 1e-9 * std::max(1.0, std::fabs(high))) {
    const double pad = std::max(1.0, std::fabs(high) * 0.1);
    low -= pad;
    high += pad;
  }
  const double raw = (high - low) / marks;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double f = raw / magnitude;
  const double step = (f < 1.5 ? 1.0 : f < 3.0 ? 2.0 : f < 7.0 ? 5.0 : 10.0) * magnitude;
  return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

std::string tick_label(double v, double step) {
  const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(v) < step * 1e-6 ? 0.0 : v);
  return buffer;
}

bool write_png(const canvas& c, const std::string& path, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(c.w);
  image.height = static_cast<png_uint_32>(c.h);
  image.format = PNG_FORMAT_RGB;
  if (png_image_write_to_file(&image, path.c_str(), 0, c.pixels.data(), 0, nullptr) == 0) {
    error = "cannot write " + path + ": " + image.message;
    return false;
  }
  return true;
}

}  // namespace

bool plot_trace(const std::string& csv_path, const std::string& png_path, std::string& error) {
  trace_table t;
  if (!read_trace(csv_path, t, error)) return false;
  font text;
  if (!text.ready()) {
    error = std::string("cannot load the font ") + CORVANE_PLOT_FONT;
    return false;
  }

  // One panel per unit, in the order the units first appear; a column without a unit
  // has a panel of its own.
  std::vector<std::pair<std::string, std::vector<size_t>>> panels;
  for (size_t i = 1; i < t.headers.size(); ++i) {
    const std::string unit = unit_of(t.headers[i]);
    auto it =
        std::find_if(panels.begin(), panels.end(), [&](const auto& p) { return !unit.empty() && p.first == unit; });
    if (it == panels.end()) {
      panels.push_back({unit, {}});
      it = panels.end() - 1;
    }
    it->second.push_back(i);
  }

  const int n = static_cast<int>(panels.size());
  canvas c(width, top + n * panel_height + (n - 1) * gap + bottom);
  const int plot_w = width - left - right;
  const std::vector<double>& time = t.columns[0];
  const axis x_axis = nice_axis(time.front(), time.back(), 10);
  auto x_of = [&](double v) { return left + (v - x_axis.low) / (x_axis.high - x_axis.low) * plot_w; };

  const size_t slash = csv_path.find_last_of("/\\");
  text.draw(c, width / 2, 24, slash == std::string::npos ? csv_path : csv_path.substr(slash + 1), ink, 1);

  size_t colour = 0;
  for (int p = 0; p < n; ++p) {
    const auto& [unit, columns] = panels[static_cast<size_t>(p)];
    const int y0 = top + p * (panel_height + gap);
    double low = INFINITY, high = -INFINITY;
    for (size_t col : columns) {
      for (double v : t.columns[col]) {
        if (!std::isfinite(v)) continue;
        low = std::min(low, v);
        high = std::max(high, v);
      }
    }
    const axis y_axis = nice_axis(low, high, 5);
    auto y_of = [&](double v) {
      return y0 + panel_height - (v - y_axis.low) / (y_axis.high - y_axis.low) * panel_height;
    };

    // Grid, marks and their numbers.
    for (double v = y_axis.low; v <= y_axis.high + y_axis.step * 0.5; v += y_axis.step) {
      const int y = static_cast<int>(std::lround(y_of(v)));
      c.fill(left, y, left + plot_w, y + 1, grid);
      c.fill(left - 5, y, left, y + 1, frame_ink);
      text.draw(c, left - 8, y + 4, tick_label(v, y_axis.step), ink, 2);
    }
    for (double v = x_axis.low; v <= x_axis.high + x_axis.step * 0.5; v += x_axis.step) {
      const int x = static_cast<int>(std::lround(x_of(v)));
      c.fill(x, y0, x + 1, y0 + panel_height, grid);
      c.fill(x, y0 + panel_height, x + 1, y0 + panel_height + 5, frame_ink);
      text.draw(c, x, y0 + panel_height + 19, tick_label(v, x_axis.step), ink, 1);
    }
    c.fill(left, y0, left + plot_w, y0 + 1, frame_ink);
    c.fill(left, y0 + panel_height, left + plot_w + 1, y0 + panel_height + 1, frame_ink);
    c.fill(left, y0, left + 1, y0 + panel_height, frame_ink);
    c.fill(left + plot_w, y0, left + plot_w + 1, y0 + panel_height, frame_ink);
    text.draw(c, left, y0 - 8, unit.empty() ? name_of(t.headers[columns.front()]) : unit, ink);

    // The curves, broken where a value is missing, and their legend above the panel.
    int legend_x = left + plot_w;
    for (auto it = columns.rbegin(); it != columns.rend(); ++it) {
      const rgb ink_of_column =
          palette[(colour + static_cast<size_t>(std::distance(it, columns.rend())) - 1) % std::size(palette)];
      const std::string name = name_of(t.headers[*it]);
      legend_x -= text.measure(name);
      text.draw(c, legend_x, y0 - 8, name, ink);
      legend_x -= 22;
      c.fill(legend_x, y0 - 13, legend_x + 16, y0 - 11, ink_of_column);
      legend_x -= 14;
    }
    for (size_t k = 0; k < columns.size(); ++k) {
      const rgb ink_of_column = palette[(colour + k) % std::size(palette)];
      const std::vector<double>& values = t.columns[columns[k]];
      for (size_t i = 1; i < values.size(); ++i) {
        if (!std::isfinite(values[i - 1]) || !std::isfinite(values[i])) continue;
        const double xa = x_of(time[i - 1]), ya = y_of(values[i - 1]);
        const double xb = x_of(time[i]), yb = y_of(values[i]);
        c.line(xa, ya, xb, yb, ink_of_column);
        c.line(xa, ya + 0.7, xb, yb + 0.7, ink_of_column);
      }
      if (values.size() == 1 && std::isfinite(values[0])) {
        const int x = static_cast<int>(x_of(time[0])), y = static_cast<int>(y_of(values[0]));
        c.fill(x - 2, y - 2, x + 3, y + 3, ink_of_column);
      }
    }
    colour += columns.size();
  }
  text.draw(c, left + plot_w / 2, c.h - 10, t.headers[0], ink, 1);
  return write_png(c, png_path, error);
}

}  // namespace cvhost
