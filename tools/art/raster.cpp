/*
 * Turns RGB pictures into BMP or PNG bytes and BMP bytes back into pictures, with the small pixel
 * operations used to compose them. Encoders build the whole file in memory, and the write
 * functions then hand those bytes to one shared file writer. Reading goes the other way: the file
 * is loaded whole and decoded from memory. Pixel access goes mostly through the bounds-tested at
 * and set, so reads outside a picture give black and writes there are dropped.
 */
#include "tools/art/raster.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>

namespace cvraster {

namespace {

// Rounds before clamping, so 254.6 gives 255 and -3.2 gives 0 instead of wrapping round in the
// cast.
uint8_t channel(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFFu);
  put16(out, v >> 16);
}
// Neither getter tests bounds: the caller must have made sure that two or four bytes exist from
// `at`.
uint32_t get16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint32_t>(b[at] | (b[at + 1] << 8)); }
uint32_t get32(const std::vector<uint8_t>& b, size_t at) { return get16(b, at) | (get16(b, at + 2) << 16); }

// A failed open leaves the stream in its fail state and write does not clear it, so the open needs
// no test of its own.
bool write_file(const std::vector<uint8_t>& bytes, const std::string& path) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

}  // namespace

rgb scaled(rgb c, double f) { return {channel(c.r * f), channel(c.g * f), channel(c.b * f)}; }

rgb mix(rgb under, rgb over, double a) {
  a = std::clamp(a, 0.0, 1.0);
  return {channel(under.r + (over.r - under.r) * a), channel(under.g + (over.g - under.g) * a),
          channel(under.b + (over.b - under.b) * a)};
}

// w and h are declared before px and so are set first; px is sized from the clamped values, and a
// negative size gives an empty picture.
image::image(int width, int height, rgb fill)
    : w(std::max(0, width)), h(std::max(0, height)), px(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {}

// Pixel centres lie at half positions: x = 0.5 is exactly column 0, and x = 1.0 is an even blend
// of columns 0 and 1.
rgb image::sample(double x, double y) const {
  // Edges held: a scaled picture keeps its border colours.
  x = std::clamp(x - 0.5, 0.0, w - 1.0);
  y = std::clamp(y - 0.5, 0.0, h - 1.0);
  const double fx = std::floor(x), fy = std::floor(y);
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  const double ax = x - fx, ay = y - fy;
  // On the last column x0 + 1 is outside and reads as black, but ax is then 0, so none of it gets
  // in. The bottom row works the same way with ay.
  const rgb top = mix(at(x0, y0), at(x0 + 1, y0), ax);
  const rgb bottom = mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), ax);
  return mix(top, bottom, ay);
}

// The loop bounds do the clipping, so a rectangle may start at negative coordinates or overrun the
// picture.
void fill_rect(image& img, int x, int y, int w, int h, rgb c) {
  for (int yy = std::max(0, y); yy < std::min(img.h, y + h); ++yy)
    for (int xx = std::max(0, x); xx < std::min(img.w, x + w); ++xx) img.set(xx, yy, c);
}

point direction(double degrees) {
  const double a = degrees * std::numbers::pi / 180.0;
  // 0 degrees gives (0, -1), straight up; 90 gives (1, 0), to the right.
  return {std::sin(a), -std::cos(a)};
}

// Parts falling outside dst are dropped by set, so x and y may be negative.
void blit(image& dst, const image& src, int x, int y, bool keyed) {
  for (int sy = 0; sy < src.h; ++sy)
    for (int sx = 0; sx < src.w; ++sx) {
      const rgb c = src.at(sx, sy);
      if (!keyed || !(c == transparent)) dst.set(x + sx, y + sy, c);
    }
}

std::vector<uint8_t> encode_bmp(const image& img) {
  std::map<uint32_t, uint8_t> palette;
  for (const rgb& c : img.px) {
    const uint32_t key = (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    // Indexes follow first appearance. Collection stops at 257 entries: that last index wraps to
    // 0, but the size alone then selects 24 bits and the palette goes unused.
    if (palette.size() <= 256 && !palette.count(key)) palette.emplace(key, static_cast<uint8_t>(palette.size()));
  }
  const bool indexed = palette.size() <= 256;
  const uint32_t bits = indexed ? 8 : 24;
  // Rows are padded to a multiple of four bytes: 5 pixels take 8 bytes at 8 bits, and 16 instead
  // of 15 at 24 bits.
  const uint32_t stride = (static_cast<uint32_t>(img.w) * bits / 8 + 3) & ~3u;
  const uint32_t colours = indexed ? static_cast<uint32_t>(palette.size()) : 0;  // only the colours used
  const uint32_t offset = 14 + 40 + colours * 4;
  const uint32_t size = offset + stride * static_cast<uint32_t>(img.h);
  std::vector<uint8_t> out;
  out.reserve(size);
  out.push_back('B');
  out.push_back('M');
  put32(out, size);
  put32(out, 0);
  put32(out, offset);
  put32(out, 40);
  put32(out, static_cast<uint32_t>(img.w));
  put32(out, static_cast<uint32_t>(img.h));  // bottom-up, as resource compilers expect
  put16(out, 1);
  put16(out, bits);
  put32(out, 0);
  put32(out, stride * static_cast<uint32_t>(img.h));
  put32(out, 2835);
  put32(out, 2835);
  put32(out, indexed ? static_cast<uint32_t>(palette.size()) : 0);
  put32(out, 0);
  if (indexed) {
    std::vector<uint32_t> entries(palette.size(), 0);
    // The map is ordered by colour, so it is turned round here to list the colours by index, as
    // the pixel bytes refer to them.
    for (const auto& [key, index] : palette) entries[index] = key;
    for (uint32_t key : entries) put32(out, key);  // B, G, R, 0 in file order
  }
  for (int y = img.h - 1; y >= 0; --y) {
    const size_t row_start = out.size();
    for (int x = 0; x < img.w; ++x) {
      const rgb c = img.at(x, y);
      if (indexed) {
        out.push_back(palette[(uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b]);
      } else {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
      }
    }
    out.resize(row_start + stride, 0);
  }
  return out;
}

bool write_bmp(const image& img, const std::string& path) { return write_file(encode_bmp(img), path); }

bool decode_bmp(const std::vector<uint8_t>& b, image& out, std::string& error) {
  // The file and info headers take 14 + 40 bytes, so this test covers all the fixed-position reads
  // below.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return error = "not a BMP file", false;
  const uint32_t offset = get32(b, 10);
  const uint32_t header = get32(b, 14);
  const int32_t w = static_cast<int32_t>(get32(b, 18));
  const int32_t raw_h = static_cast<int32_t>(get32(b, 22));
  const uint32_t bits = get16(b, 28);
  const uint32_t compression = get32(b, 30);
  if (header < 40 || compression != 0) return error = "compressed or unknown BMP layout", false;
  if (bits != 8 && bits != 24) return error = "BMP of " + std::to_string(bits) + " bits per pixel", false;
  // A negative height is a top-down picture; -2^31 has no positive counterpart.
  const int64_t height = raw_h < 0 ? -static_cast<int64_t>(raw_h) : raw_h;
  if (w <= 0 || height == 0 || w > 16384 || height > 16384) return error = "BMP of a bad size", false;
  const bool top_down = raw_h < 0;
  const int h = static_cast<int>(height);
  const uint64_t stride = (static_cast<uint64_t>(w) * bits / 8 + 3) & ~uint64_t{3};
  // Computed in 64 bits so that the product can't wrap. The offset is tested first, which keeps
  // the subtraction from going below zero.
  if (offset > b.size() || stride * static_cast<uint64_t>(h) > b.size() - offset) return error = "BMP cut short", false;
  std::vector<rgb> palette;
  if (bits == 8) {
    uint32_t used = get32(b, 46);
    // In a BMP header a count of 0 means the full 256 colours.
    if (used == 0 || used > 256) used = 256;
    const size_t at = 14 + header;
    // The palette must end before the pixels, and offset is already known to lie within the file,
    // so the reads below stay in bounds.
    if (at + used * 4 > offset) return error = "BMP palette cut short", false;
    for (uint32_t i = 0; i < used; ++i) palette.push_back({b[at + i * 4 + 2], b[at + i * 4 + 1], b[at + i * 4]});
  }
  // Assigned only once every check has passed, so a failed decode leaves the caller's picture as
  // it was.
  out = image(w, h);
  for (int y = 0; y < h; ++y) {
    // In a bottom-up file of 3 rows, y = 0 reads stored row 2.
    const size_t row = offset + static_cast<size_t>(stride) * static_cast<size_t>(top_down ? y : h - 1 - y);
    for (int x = 0; x < w; ++x) {
      if (bits == 8) {
        const uint8_t i = b[row + static_cast<size_t>(x)];
        // A pixel may name an index past a short palette; it becomes black.
        out.set(x, y, i < palette.size() ? palette[i] : transparent);
      } else {
        const size_t p = row + static_cast<size_t>(x) * 3;
        out.set(x, y, {b[p + 2], b[p + 1], b[p]});
      }
    }
  }
  return true;
}

bool read_bmp(const std::string& path, image& out, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return error = "cannot open " + path, false;
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  if (decode_bmp(bytes, out, error)) return true;
  error = path + ": " + error;
  return false;
}

std::vector<uint8_t> encode_png(const image& img, int level) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by jumping back to this setjmp, which then returns non-zero and leads to
  // the cleanup. The info test comes first because png may be null, and png_jmpbuf needs a real
  // one. Failures and empty pictures both give an empty vector.
  if (info == nullptr || img.empty() || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        v->insert(v->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(img.w), static_cast<png_uint_32>(img.h), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, level);
  // At the fast levels one fixed filter spares libpng trying several on each row.
  if (level <= 1) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_write_info(png, info);
  // Rows go to libpng straight from px, which works only while rgb is three bytes without padding.
  static_assert(sizeof(rgb) == 3);
  for (int y = 0; y < img.h; ++y) {
    png_write_row(png, reinterpret_cast<png_const_bytep>(&img.px[static_cast<size_t>(y) * static_cast<size_t>(img.w)]));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

bool write_png(const image& img, const std::string& path) {
  const std::vector<uint8_t> bytes = encode_png(img);
  // Nothing is opened when encoding fails, so an existing file at path is not truncated.
  return !bytes.empty() && write_file(bytes, path);
}

}  // namespace cvraster
