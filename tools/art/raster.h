#pragma once
// Pixel pictures for the artwork generator and the host's renderer: an RGB image, read
// and written as BMP, written as PNG. The artwork draws its shapes through Cairo.
#include <cstdint>
#include <string>
#include <vector>

namespace cvraster {

struct rgb {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(rgb, rgb) = default;
};

inline constexpr rgb transparent{0, 0, 0};

rgb scaled(rgb c, double factor);  // each channel times factor, saturated
rgb mix(rgb under, rgb over, double coverage);

struct point {
  double x = 0.0, y = 0.0;
};

struct image {
  int w = 0, h = 0;
  std::vector<rgb> px;

  image() = default;
  image(int width, int height, rgb fill = transparent);
  bool empty() const { return w <= 0 || h <= 0; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  rgb at(int x, int y) const {
    return inside(x, y) ? px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] : transparent;
  }
  void set(int x, int y, rgb c) {
    if (inside(x, y)) px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = c;
  }
  void blend(int x, int y, rgb c, double coverage) {
    if (inside(x, y) && coverage > 0.0) set(x, y, mix(at(x, y), c, coverage));
  }
  // Bilinear sample at a real position, edges held.
  rgb sample(double x, double y) const;
};

void fill_rect(image& img, int x, int y, int w, int h, rgb c);

// Direction of an angle in degrees clockwise from 12 o'clock, on screen axes (y down).
point direction(double degrees);

// Copies `src` onto `dst` with its top left at (x, y); black is left out when `keyed`.
void blit(image& dst, const image& src, int x, int y, bool keyed);

// Files. BMP: 8-bit palettised where 256 colours suffice, else 24-bit; reads both.
bool write_bmp(const image& img, const std::string& path);
std::vector<uint8_t> encode_bmp(const image& img);
bool read_bmp(const std::string& path, image& out, std::string& error);
bool decode_bmp(const std::vector<uint8_t>& bytes, image& out, std::string& error);
bool write_png(const image& img, const std::string& path);
// `level` is zlib's: 1 for pictures sent live, where time matters more than bytes.
std::vector<uint8_t> encode_png(const image& img, int level = 6);

}  // namespace cvraster
