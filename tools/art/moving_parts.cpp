// The moving parts of the attitude and heading instruments: sphere, card, pointers,
// flags' carriers and windows, each drawn to its element's geometry.
#include <algorithm>
#include <cmath>
#include <string>

#include "instruments/attitude_layout.h"
#include "tools/art/canvas.h"
#include "tools/art/paint.h"
#include "tools/art/text.h"

namespace cvart {

using namespace cvraster;
using cv::art::ink;
using cv::art::instrument_kind;

namespace {

namespace adi = cv::adi_layout;
namespace hsi = cv::hsi_layout;

constexpr rgb sky{40, 120, 196}, ground{120, 78, 40}, symbol{255, 170, 0};
constexpr rgb white_ink{236, 236, 230}, case_ink{28, 28, 30}, magenta{230, 60, 200};

point at(double cx, double cy, double degrees, double r) {
  const point u = direction(degrees);
  return {cx + u.x * r, cy + u.y * r};
}

image sphere(int w, int h, int px_per_degree) {
  canvas c(w, h);
  const int mid = h / 2;
  // Sky lighter towards the horizon, ground darker away from it, as the painted ball is.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(p, 0.0, 20 / 255.0, 80 / 255.0, 150 / 255.0);
  cairo_pattern_add_color_stop_rgb(p, 0.5, sky.r / 255.0, sky.g / 255.0, sky.b / 255.0);
  cairo_pattern_add_color_stop_rgb(p, 0.5, ground.r / 255.0, ground.g / 255.0, ground.b / 255.0);
  cairo_pattern_add_color_stop_rgb(p, 1.0, 80 / 255.0, 50 / 255.0, 24 / 255.0);
  cairo_rectangle(c.cr(), 0, 0, w, h);
  cairo_set_source(c.cr(), p);
  cairo_fill(c.cr());
  cairo_pattern_destroy(p);
  c.rect(0, mid - 1, w, 2, white_ink);
  // Long marks every 10 degrees with their numerals either side, short ones between; on
  // pixel centres so the 1-px lines stay crisp.
  for (int deg = 5; deg * px_per_degree < mid; deg += 5) {
    const bool ten = deg % 10 == 0;
    const double half = ten ? w * 0.15 : w * 0.07;
    for (int sign : {-1, 1}) {
      const double y = mid - sign * deg * px_per_degree + 0.5;
      c.line({w / 2.0 - half, y}, {w / 2.0 + half, y}, ten ? 1.5 : 1.0, white_ink);
      if (ten && deg <= 60) {
        const std::string n = std::to_string(deg);
        const double cap = 7.0;
        c.text(n, face::numeral, cap, w / 2.0 - half - 8, y + cap / 2.0, white_ink);
        c.text(n, face::numeral, cap, w / 2.0 + half + 8, y + cap / 2.0, white_ink);
      }
    }
  }
  return c.image();
}

image disc(int w, int h) {
  canvas c(w, h);
  c.circle(w / 2.0, h / 2.0, std::min(w, h) / 2.0, {255, 255, 255});
  return c.image();
}

// The ADI case over the sphere: its round window, the fixed aircraft symbol and bank index,
// the glideslope scale, the inclinometer tube and the TEST button; the minimums lens left clear.
image case_mask(int w, int h) {
  canvas c(w, h, case_ink);
  const double cx = adi::cx, cy = adi::cy, r = adi::sphere_r;
  cairo_new_sub_path(c.cr());
  cairo_arc(c.cr(), cx, cy, r, 0, 2 * 3.14159265358979);
  cairo_set_operator(c.cr(), CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgb(c.cr(), 0, 0, 0);
  cairo_fill(c.cr());
  cairo_set_operator(c.cr(), CAIRO_OPERATOR_OVER);
  c.ring(cx, cy, r + 2, r, {70, 70, 74});
  // Fixed index at the top of the bank scale.
  c.polygon({{cx + 0.5, cy - r + 2}, {cx - 4.0, cy - r - 4}, {cx + 5.0, cy - r - 4}}, white_ink);
  // Aircraft symbol: two wing bars dropping at their inner ends, and a centre dot.
  for (int sign : {-1, 1}) {
    const double inner = cx + sign * 12.0, outer = cx + sign * 33.0;
    c.rect(std::min(inner, outer), cy - 1, 21, 3, symbol);
    c.rect(sign < 0 ? inner - 3 : inner, cy - 1, 3, 7, symbol);
  }
  c.circle(cx + 0.5, cy + 0.5, 2.0, symbol);
  // Glideslope scale: two dots each side of the centre bar.
  for (int k : {-2, -1, 1, 2}) c.ring(adi::gs_dot_x, cy + 0.5 + k * adi::gs_dot_step, 2.5, 1.2, white_ink);
  c.rect(adi::gs_dot_x - 5, cy - 0.5, 10, 2, white_ink);
  // Inclinometer: a black ball in a light tube, two lines a ball's width apart.
  c.rect(adi::tube_x, adi::tube_y, adi::tube_w, adi::tube_h, {90, 90, 94});
  c.rect(adi::tube_x + 1, adi::tube_y + 1, adi::tube_w - 2, adi::tube_h - 2, {196, 192, 176});
  for (int x : {adi::cx - adi::ball / 2 - 1, adi::cx + adi::ball / 2}) c.rect(x, adi::tube_y, 1, adi::tube_h, case_ink);
  // TEST button, its legend above it.
  c.dome(adi::test_cx, adi::test_cy, adi::test_r, {70, 70, 74});
  c.ring(adi::test_cx, adi::test_cy, adi::test_r, adi::test_r - 1, {140, 140, 145});
  c.text("TEST", face::legend, 7, adi::test_cx + 1, adi::test_cy - adi::test_r - 3, white_ink);
  // The minimums lens shows through.
  c.clear(adi::minimums_x, adi::minimums_y, adi::minimums_w, adi::minimums_h);
  return c.image();
}

// Pivot at (w/2, h - 1): a small triangle pointing up at the fixed index, level wings under it.
image bank_index(int w, int h) {
  canvas c(w, h);
  const double pivot = h - 1.0 + 0.5, tip = pivot - (adi::sphere_r - 3.0);
  c.polygon({{w / 2.0, tip}, {w / 2.0 + 4.0, tip + 7.0}, {w / 2.0 - 4.0, tip + 7.0}}, white_ink);
  return c.image();
}

// Pivot at (w/2, h - 2): the marks at 10, 20, 30, 45 and 60 on an arc just inside the window.
image bank_scale(int w, int h) {
  canvas c(w, h);
  const double cx = w / 2.0, cy = h - 2.0, r = adi::bank_r;
  for (int deg : {10, 20, 30, 45, 60}) {
    const double len = deg == 30 || deg == 60 ? 8 : 4.5;
    for (int sign : {-1, 1}) c.line(at(cx, cy, sign * deg, r - len), at(cx, cy, sign * deg, r), 1.5, white_ink);
  }
  return c.image();
}

// The flight director's V bar: its tip below the centre, the arms up to the ends.
image command_bar(int w, int h) {
  canvas c(w, h);
  const double cx = w / 2.0, tip = h / 2.0 + 2.0, thick = 3.5;
  for (int sign : {-1, 1}) {
    c.polygon(
        {{cx, tip}, {cx + sign * (w / 2.0 - 0.5), 0.5}, {cx + sign * (w / 2.0 - 0.5), 0.5 + thick}, {cx, tip + thick}},
        magenta);
  }
  return c.image();
}

// The runway at the right and foot of its travel: the window's far corner at the range's start.
image runway(int w, int h) {
  canvas c(w, h);
  const double x = adi::runway_travel_x, y = adi::runway_travel_y, rw = adi::runway_w, rh = adi::runway_h;
  c.polygon({{x + rw * 0.3, y + 0.5}, {x + rw * 0.7, y + 0.5}, {x + rw - 0.5, y + rh - 0.5}, {x + 0.5, y + rh - 0.5}},
            {220, 150, 40});
  c.line({x + rw / 2.0, y + 1.0}, {x + rw / 2.0, y + rh - 1.0}, 1.0, white_ink);
  (void)w;
  (void)h;
  return c.image();
}

// A glideslope pointer `pointer_h` high in the middle of its strip, which is its window's
// height taller than the pointer's travel.
image diamond(int w, int h, int pointer_h) {
  canvas c(w, h);
  const double top = (h - pointer_h) / 2.0;
  c.polygon({{w / 2.0, top + 0.5},
             {w - 0.5, top + pointer_h / 2.0},
             {w / 2.0, top + pointer_h - 0.5},
             {0.5, top + pointer_h / 2.0}},
            white_ink);
  return c.image();
}

image ball(int w, int h) {
  canvas c(w, h);
  const double r = std::min(w, h) / 2.0 - 0.25;
  c.dome(w / 2.0, h / 2.0, r, {24, 24, 26});
  return c.image();
}

// Centre at the middle; north up; numerals every 30 degrees (N, E, S, W at the quarters).
image compass_card(int w, int h) {
  canvas c(w, h);
  const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0 - 0.5;
  c.circle(cx, cy, r, {14, 14, 14});
  // The aircraft symbol on the face shows through.
  cairo_new_sub_path(c.cr());
  cairo_arc(c.cr(), cx, cy, hsi::card_clear_r, 0, 2 * 3.14159265358979);
  cairo_set_operator(c.cr(), CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgb(c.cr(), 0, 0, 0);
  cairo_fill(c.cr());
  cairo_set_operator(c.cr(), CAIRO_OPERATOR_OVER);
  for (int deg = 0; deg < 360; deg += 5) {
    const double len = deg % 10 == 0 ? 7 : 4;
    c.line(at(cx, cy, deg, r - len), at(cx, cy, deg, r - 0.5), deg % 10 == 0 ? 1.5 : 1.0, white_ink);
  }
  for (int deg = 0; deg < 360; deg += 30) {
    const char* quarter[] = {"N", "E", "S", "W"};
    const std::string n = deg % 90 == 0 ? quarter[deg / 90] : std::to_string(deg / 10);
    // Upright at the top of the card; the card turns with the heading.
    const point p = at(cx, cy, deg, r - 15);
    c.text_turned(n, face::numeral, 8, p.x, p.y, deg, white_ink);
  }
  return c.image();
}

// The course arrow's head pointing up from its pivot, with the deviation dots across the
// course either side of the pivot: they turn with it, under the deviation bar.
image course_head(int w, int h) {
  canvas c(w, h);
  const double cx = w / 2.0, pivot = hsi::head_pivot + 0.5;
  c.polygon({{cx, 0.5}, {cx + 4.0, 10.0}, {cx - 4.0, 10.0}}, white_ink);
  c.rect(cx - 1, 10, 2, hsi::head_pivot - 10 - 28, white_ink);
  for (int k : {-2, -1, 1, 2}) c.ring(cx + k * hsi::dot_step, pivot, 2.5, 1.2, white_ink);
  return c.image();
}

image course_tail(int w, int h) {
  canvas c(w, h);
  c.rect(w / 2.0 - 1, 1, 2, h - 29, white_ink);
  return c.image();
}

image deviation_bar(int w, int h) { return image(w, h, white_ink); }

// The bug sits at the foot: the needle's value puts it 180 degrees round.
image heading_bug(int w, int h) {
  canvas c(w, h);
  c.rect(0, h - 5, w, 5, symbol);
  c.clear(w / 2 - 1, h - 5, 2, 2);
  return c.image();
}

image arrow(int w, int h, bool up) {
  canvas c(w, h);
  const double tip = up ? 0.5 : h - 0.5, base = up ? h - 0.5 : 0.5;
  c.polygon({{w / 2.0, tip}, {w - 0.5, base}, {0.5, base}}, white_ink);
  return c.image();
}

void blank_stripes(canvas& c, int x, int y, int w, int h) {
  cairo_save(c.cr());
  cairo_rectangle(c.cr(), x, y, w, h);
  cairo_clip(c.cr());
  for (int k = -h; k < w; k += 4) c.line({x + k + 0.0, y + h + 0.0}, {x + k + h + 0.0, y + 0.0}, 1.5, {200, 200, 200});
  cairo_restore(c.cr());
}

image digit(int w, int h, int n) {
  canvas c(w, h, {16, 16, 16});
  if (n >= 10) {
    blank_stripes(c, 0, 0, w, h);
    return c.image();
  }
  const double cap = std::clamp(h * 0.62, 6.0, 40.0);
  c.text(std::string(1, static_cast<char>('0' + n)), face::numeral, cap, w / 2.0, (h + cap) / 2.0, white_ink);
  return c.image();
}

image rolling_units(int w, int h) {
  canvas c(w, h * 11, {16, 16, 16});
  const double cap = std::clamp(h * 0.62, 6.0, 40.0);
  for (int i = 0; i <= 10; ++i)
    c.text(std::string(1, static_cast<char>('0' + i % 10)), face::numeral, cap, w / 2.0, i * h + (h + cap) / 2.0,
           white_ink);
  return c.image();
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
    case instrument_kind::diamond: return diamond(r.w, r.h, r.param > 0 ? r.param : r.h);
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
