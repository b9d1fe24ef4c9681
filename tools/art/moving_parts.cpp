// The moving parts of the attitude and heading instruments: sphere, card, pointers,
// flags' carriers and windows, each drawn to its element's geometry.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/art/paint.h"
#include "tools/art/text.h"

namespace cvart {

using namespace cvraster;
using cv::art::ink;
using cv::art::instrument_kind;

namespace {

constexpr rgb sky{40, 120, 196}, ground{120, 78, 40}, symbol{255, 170, 0};
constexpr rgb white_ink{236, 236, 230}, case_ink{28, 28, 30}, magenta{230, 60, 200};

point at(double cx, double cy, double degrees, double r) {
  const point u = direction(degrees);
  return {cx + u.x * r, cy + u.y * r};
}

image sphere(int w, int h, int px_per_degree) {
  image img(w, h);
  const int mid = h / 2;
  fill_rect(img, 0, 0, w, mid, sky);
  fill_rect(img, 0, mid, w, h - mid, ground);
  fill_rect(img, 0, mid - 1, w, 3, white_ink);
  for (int deg = 5; deg * px_per_degree < mid; deg += 5) {
    const double half = deg % 10 == 0 ? w * 0.16 : w * 0.07;
    for (int sign : {-1, 1}) {
      const double y = mid - sign * deg * px_per_degree;
      line(img, {w / 2.0 - half, y}, {w / 2.0 + half, y}, 2.0, white_ink);
      if (deg % 10 == 0 && deg <= 60) {
        const std::string n = std::to_string(deg);
        draw_text(img, n, face::numeral, 10, w / 2.0 - half - 12, y + 5, white_ink);
        draw_text(img, n, face::numeral, 10, w / 2.0 + half + 12, y + 5, white_ink);
      }
    }
  }
  return img;
}

image disc(int w, int h) {
  image img(w, h);
  fill_circle(img, w / 2.0, h / 2.0, std::min(w, h) / 2.0, {255, 255, 255});
  return img;
}

// The ADI case: sphere hole at (210, 200), radius 150; aircraft symbol, bank index,
// glideslope scale, inclinometer tube, TEST button; the minimums lens left clear.
image case_mask(int w, int h) {
  image img(w, h, case_ink);
  const double cx = 210, cy = 200, r = 150;
  fill_circle(img, cx, cy, r, transparent);
  ring(img, cx, cy, r + 4, r, {70, 70, 74});
  // Fixed index at the top of the bank scale.
  fill_polygon(img, {{cx, cy - r + 14}, {cx - 8, cy - r - 2}, {cx + 8, cy - r - 2}}, white_ink);
  // Aircraft symbol: two wing bars and a centre dot.
  for (int sign : {-1, 1}) {
    fill_rect(img, static_cast<int>(cx + sign * 30 - (sign < 0 ? 50 : 0)), static_cast<int>(cy - 3), 50, 6, symbol);
    fill_rect(img, static_cast<int>(cx + sign * 30 - (sign < 0 ? 0 : 6)), static_cast<int>(cy - 3), 6, 14, symbol);
  }
  fill_circle(img, cx, cy, 4, symbol);
  // Glideslope scale: dots two at each side of the centre.
  for (int k : {-2, -1, 1, 2}) ring(img, 370, cy + k * 50, 5, 3, white_ink);
  fill_rect(img, 362, static_cast<int>(cy - 1), 16, 3, white_ink);
  // Inclinometer tube with its two lines.
  fill_rect(img, 150, 380, 120, 22, {210, 210, 200});
  fill_rect(img, 152, 382, 116, 18, {30, 30, 30});
  for (int x : {201, 219}) fill_rect(img, x, 380, 2, 22, white_ink);
  // TEST button.
  fill_circle(img, 29, 389, 22, {60, 60, 64});
  ring(img, 29, 389, 22, 20, {140, 140, 145});
  draw_text(img, "TEST", face::legend, 8, 29, 393, white_ink);
  // The minimums lens shows through.
  fill_rect(img, 330, 364, 80, 40, transparent);
  return img;
}

image bank_index(int w, int h) {
  image img(w, h);
  fill_polygon(img, {{w / 2.0, 16.0}, {w / 2.0 - 7.0, 2.0}, {w / 2.0 + 7.0, 2.0}}, white_ink);
  return img;
}

// Pivot at (w/2, h - 10): the marks on an arc just inside the sphere's window.
image bank_scale(int w, int h) {
  image img(w, h);
  const double cx = w / 2.0, cy = h - 10.0, r = cy - 4.0;
  for (int deg : {10, 20, 30, 45, 60}) {
    const double len = deg == 30 || deg == 60 ? 16 : 9;
    for (int sign : {-1, 1}) line(img, at(cx, cy, sign * deg, r - len), at(cx, cy, sign * deg, r), 2.5, white_ink);
  }
  return img;
}

image command_bar(int w, int h) {
  image img(w, h);
  const double cx = w / 2.0, tip = h / 2.0 + 6.0;
  for (int sign : {-1, 1}) {
    fill_polygon(img, {{cx, tip}, {cx + sign * (w / 2.0 - 1), 2.0}, {cx + sign * (w / 2.0 - 1), 10.0}, {cx, tip + 8.0}},
                 magenta);
  }
  return img;
}

image runway(int w, int h) {
  image img(w, h);
  fill_polygon(img, {{w * 0.3, 1.0}, {w * 0.7, 1.0}, {w - 1.0, h - 1.0}, {1.0, h - 1.0}}, {220, 150, 40});
  line(img, {w / 2.0, 3.0}, {w / 2.0, h - 3.0}, 1.5, white_ink);
  return img;
}

image diamond(int w, int h) {
  image img(w, h);
  fill_polygon(img, {{w / 2.0, 0.5}, {w - 0.5, h / 2.0}, {w / 2.0, h - 0.5}, {0.5, h / 2.0}}, white_ink);
  return img;
}

image ball(int w, int h) {
  image img(w, h);
  fill_circle(img, w / 2.0, h / 2.0, std::min(w, h) / 2.0 - 0.5, {12, 12, 12});
  ring(img, w / 2.0, h / 2.0, std::min(w, h) / 2.0 - 0.5, std::min(w, h) / 2.0 - 2.0, {120, 120, 120});
  return img;
}

// Centre at the middle; north up; numerals every 30 degrees (N, E, S, W at the quarters).
image compass_card(int w, int h) {
  image img(w, h);
  const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0 - 1.0;
  fill_circle(img, cx, cy, r, {14, 14, 14});
  fill_circle(img, cx, cy, r - 58, transparent);  // the aircraft symbol on the face shows through
  for (int deg = 0; deg < 360; deg += 5) {
    const double len = deg % 10 == 0 ? 14 : 8;
    line(img, at(cx, cy, deg, r - len), at(cx, cy, deg, r - 1), deg % 10 == 0 ? 2.0 : 1.2, white_ink);
  }
  for (int deg = 0; deg < 360; deg += 30) {
    const char* quarter[] = {"N", "E", "S", "W"};
    const std::string n = deg % 90 == 0 ? quarter[deg / 90] : std::to_string(deg / 10);
    // Upright at the top of the card; the card turns with the heading.
    image label(40, 30);
    draw_text(label, n, face::numeral, 16, 20, 23, white_ink);
    const point p = at(cx, cy, deg, r - 32);
    const double a = deg * 3.14159265358979 / 180.0, c = std::cos(a), s = std::sin(a);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        const rgb px = label.at(x, y);
        if (px == transparent) continue;
        const double dx = x - 20.0, dy = y - 15.0;
        img.set(static_cast<int>(std::lround(p.x + c * dx - s * dy)), static_cast<int>(std::lround(p.y + s * dx + c * dy)), px);
      }
  }
  return img;
}

// Needles with the pivot at (w/2, h - 1 - param) drawn pointing up.
image course_head(int w, int h) {
  image img(w, h);
  const double cx = w / 2.0;
  fill_polygon(img, {{cx, 1.0}, {w - 1.0, 22.0}, {1.0, 22.0}}, white_ink);
  fill_rect(img, static_cast<int>(cx - 2), 22, 4, h - 22 - 60, white_ink);
  return img;
}

image course_tail(int w, int h) {
  image img(w, h);
  fill_rect(img, static_cast<int>(w / 2.0 - 2), 1, 4, h - 61, white_ink);
  return img;
}

image deviation_bar(int w, int h) {
  image img(w, h);
  fill_rect(img, 0, 0, w, h, white_ink);
  return img;
}

// The bug sits at the foot: the needle's value puts it 180 degrees round.
image heading_bug(int w, int h) {
  image img(w, h);
  fill_rect(img, 0, h - 8, w, 8, symbol);
  fill_rect(img, w / 2 - 2, h - 8, 4, 4, transparent);
  return img;
}

image arrow(int w, int h, bool up) {
  image img(w, h);
  const double tip = up ? 1.0 : h - 1.0, base = up ? h - 1.0 : 1.0;
  fill_polygon(img, {{w / 2.0, tip}, {w - 1.0, base}, {1.0, base}}, white_ink);
  return img;
}

image digit(int w, int h, int n) {
  image img(w, h, {16, 16, 16});
  if (n >= 10) {
    for (int k = -h; k < w; k += 4) line(img, {k + 0.0, h + 0.0}, {k + h + 0.0, 0.0}, 1.5, {200, 200, 200});
    return img;
  }
  const double cap = std::clamp(h * 0.62, 6.0, 40.0);
  draw_text(img, std::string(1, static_cast<char>('0' + n)), face::numeral, cap, w / 2.0, (h + cap) / 2.0, white_ink);
  return img;
}

image rolling_units(int w, int h) {
  image img(w, h * 11, {16, 16, 16});
  const double cap = std::clamp(h * 0.62, 6.0, 40.0);
  for (int i = 0; i <= 10; ++i)
    draw_text(img, std::string(1, static_cast<char>('0' + i % 10)), face::numeral, cap, w / 2.0, i * h + (h + cap) / 2.0,
              white_ink);
  return img;
}

}  // namespace

image instrument(const cv::art::instrument_row& r) {
  switch (r.kind) {
    case instrument_kind::attitude_sphere: return sphere(r.w, r.h, std::max<int>(1, r.param));
    case instrument_kind::round_window: return disc(r.w, r.h);
    case instrument_kind::window: return image(r.w, r.h, {255, 255, 255});
    case instrument_kind::case_mask: return case_mask(r.w, r.h);
    case instrument_kind::bank_index: return bank_index(r.w, r.h);
    case instrument_kind::bank_scale: return bank_scale(r.w, r.h);
    case instrument_kind::command_bar: return command_bar(r.w, r.h);
    case instrument_kind::runway: return runway(r.w, r.h);
    case instrument_kind::diamond: return diamond(r.w, r.h);
    case instrument_kind::ball: return ball(r.w, r.h);
    case instrument_kind::compass_card: return compass_card(r.w, r.h);
    case instrument_kind::course_head: return course_head(r.w, r.h);
    case instrument_kind::course_tail: return course_tail(r.w, r.h);
    case instrument_kind::deviation_bar: return deviation_bar(r.w, r.h);
    case instrument_kind::heading_bug: return heading_bug(r.w, r.h);
    case instrument_kind::to_arrow: return arrow(r.w, r.h, true);
    case instrument_kind::from_arrow: return arrow(r.w, r.h, false);
    case instrument_kind::digit: return digit(r.w, r.h, r.param);
    case instrument_kind::rolling_units: return rolling_units(r.w, r.h);
  }
  return image(r.w, r.h);
}

}  // namespace cvart
