#include "tools/art/paint.h"

#include <algorithm>
#include <numbers>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "tools/art/canvas.h"
#include "tools/art/text.h"

namespace cvart {

using namespace cvraster;
using cv::art::ink;

namespace {

constexpr rgb screw_light{170, 172, 175}, screw_dark{70, 72, 75};
constexpr rgb chrome{205, 207, 212}, chrome_dark{120, 122, 128};
constexpr rgb glass{40, 42, 44}, glass_legend{74, 76, 78};

face face_of(double cap_px) { return cap_px < 10.0 ? face::legend : face::numeral; }

align align_of(cv::art::anchor a) {
  return a == cv::art::anchor::left ? align::left : a == cv::art::anchor::right ? align::right : align::centre;
}

void screw(canvas& c, double cx, double cy, double r) {
  c.dome(cx, cy, r, screw_light);
  c.ring(cx, cy, r, r - 0.8, screw_dark);
  c.line({cx - r * 0.7, cy + r * 0.7}, {cx + r * 0.7, cy - r * 0.7}, std::max(1.0, r * 0.3), screw_dark);
}

void plate(canvas& c, rgb base, bool screws) {
  c.rect(0, 0, c.w(), c.h(), base);
  const rgb light = scaled(base, 1.35), dark = scaled(base, 0.6);
  c.rect(0, 0, c.w(), 1, light);
  c.rect(0, 0, 1, c.h(), light);
  c.rect(0, c.h() - 1, c.w(), 1, dark);
  c.rect(c.w() - 1, 0, 1, c.h(), dark);
  if (!screws) return;
  const double r = std::clamp(std::min(c.w(), c.h()) / 28.0, 2.0, 5.0);
  const double in = r + 2.5;
  for (double x : {in, c.w() - in})
    for (double y : {in, c.h() - in}) screw(c, x, y, r);
}

// The rim of a trim wheel through its slot in the stand: a dark cylinder across the band,
// knurled, with a white stripe part way down.
void wheel(canvas& c, const cv::art::wheel_row& w) {
  c.rect(w.x - 1, w.y - 1, w.w + 2, w.h + 2, {12, 12, 13});
  c.bar(w.x, w.y, w.w, w.h, {58, 58, 62}, false);
  for (int y = w.y + 2; y < w.y + w.h - 1; y += 4)
    c.line({w.x + 1.0, y + 0.5}, {w.x + w.w - 1.0, y + 0.5}, 1.0, {24, 24, 26});
  const double stripe = w.y + w.h * 0.38;
  c.rect(w.x, stripe, w.w, 3, {226, 226, 220});
}

// A knob's ridged grip, lit from the upper left.
void grip(canvas& c, double cx, double cy, double rad) {
  c.circle(cx, cy, rad, {16, 16, 18});
  c.dome(cx, cy, rad * 0.94, {48, 48, 52});
  for (int i = 0; i < 24; ++i) {
    const point u = direction(i * 15.0);
    c.line({cx + u.x * rad * 0.8, cy + u.y * rad * 0.8}, {cx + u.x * rad, cy + u.y * rad}, 1.0, {20, 20, 22});
  }
  c.ring(cx, cy, rad, rad - 0.8, {100, 100, 105});
}

void legends_on(canvas& c, const cv::art::sheet& s, cv::i32 id, bool overlay) {
  if (!overlay) {
    for (const auto& b : s.boxes)
      if (b.id == id) c.rect(b.x, b.y, b.w, b.h, colour(b.colour));
    for (const auto& wh : s.wheels)
      if (wh.id == id) wheel(c, wh);
    for (const auto& b : s.buttons) {
      if (b.id != id) continue;
      c.rect(b.x - 1, b.y - 1, b.w + 2, b.h + 2, {14, 14, 16});
      c.bevel(b.x, b.y, b.w, b.h, mix(colour(b.colour), {255, 255, 255}, 0.12),
              std::clamp(std::min(b.w, b.h) / 8.0, 1.5, 4.0));
    }
    for (const auto& k : s.face_knobs)
      if (k.id == id) grip(c, k.cx + 0.5, k.cy + 0.5, k.r);
  }
  for (const auto& l : s.legends) {
    if (l.id != id || (overlay && !l.lit)) continue;
    const rgb ink_colour = overlay ? colour(ink::warm_white) : colour(l.colour);
    c.text(l.text, face_of(l.cap_px), l.cap_px, l.x, l.y, ink_colour, align_of(l.at));
  }
  if (overlay) return;
  for (const auto& l : s.lines)
    if (l.id == id) c.line({l.x0 + 0.5, l.y0 + 0.5}, {l.x1 + 0.5, l.y1 + 0.5}, 1.0, colour(ink::white));
}

// A dial's numeral; with `decimals`, as a scale of tenths prints every one ("1.0", "1.4").
std::string numeral(double v, int decimals = 0) {
  char buf[32];
  if (decimals > 0) {
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  } else if (std::fabs(v - std::round(v)) < 1e-9) {
    std::snprintf(buf, sizeof buf, "%.0f", v);
  } else {
    std::snprintf(buf, sizeof buf, "%g", v);
  }
  return buf;
}

struct dial_numeral {
  std::string text;
  double cap, x, baseline;  // centred on x
};

// A dial's numerals where `dial` prints them; the layout check measures the same.
std::vector<dial_numeral> numerals_of(const cv::art::dial_row& d) {
  std::vector<dial_numeral> out;
  if (d.scale.empty() || d.numeral_step <= 0.0) return out;
  const double px = d.pivot_x, py = d.pivot_y, r = d.radius;
  const double lo = std::min(d.scale.front().value, d.scale.back().value);
  const double hi = std::max(d.scale.front().value, d.scale.back().value);
  const double major_len = std::max(4.0, r * 0.14);
  const double cap = d.numeral_px > 0 ? d.numeral_px : std::clamp(r * 0.16, 7.0, 16.0);
  const double radius = d.numeral_radius > 0 ? d.numeral_radius : r - major_len - cap * 0.9;
  const double step = d.numeral_step / d.numeral_divisor;
  const int decimals = std::fabs(step - std::round(step)) > 1e-9 ? 1 : 0;
  const long n = static_cast<long>(std::floor((hi - lo) / d.numeral_step + 1e-9));
  for (long i = 0; i <= n && i < 2000; ++i) {
    const double v = lo + static_cast<double>(i) * d.numeral_step;
    const point u = direction(cv::needle_degrees(d.scale, px, py, v));
    out.push_back(
        {numeral(v / d.numeral_divisor, decimals), cap, px + 0.5 + u.x * radius, py + 0.5 + u.y * radius + cap / 2.0});
  }
  return out;
}

void dial(canvas& c, const cv::art::sheet& s, const cv::art::dial_row& d) {
  if (!d.over) c.rect(0, 0, c.w(), c.h(), colour(d.base));
  const double px = d.pivot_x, py = d.pivot_y, r = d.radius;
  auto angle = [&](double v) { return cv::needle_degrees(d.scale, px, py, v); };
  auto at = [&](double deg, double radius) {
    const point u = direction(deg);
    return point{px + 0.5 + u.x * radius, py + 0.5 + u.y * radius};
  };
  // Range arcs lie under the marks, limit lines over them.
  for (const auto& range : s.ranges) {
    if (range.dial == d.id && range.from != range.to && !d.over)
      c.arc_band(px + 0.5, py + 0.5, r * 0.93, r * 0.87, angle(range.from), angle(range.to), colour(range.colour));
  }
  // A limit line runs a little inside the major marks, clear of the numerals.
  const double limit_len = std::max(4.0, r * 0.14) * 1.6;
  auto limits = [&] {
    for (const auto& range : s.ranges) {
      if (range.dial == d.id && range.from == range.to && !d.over)
        c.line(at(angle(range.from), r - limit_len), at(angle(range.from), r + 1.0), 2.5, colour(range.colour));
    }
  };
  if (d.scale.empty()) {
    limits();
    return;
  }
  const double lo = std::min(d.scale.front().value, d.scale.back().value);
  const double hi = std::max(d.scale.front().value, d.scale.back().value);
  auto each = [&](double step, auto fn) {
    if (step <= 0.0) return;
    // Marks and numerals up to the scale's end, none beyond it where no point fixes the angle.
    const long n = static_cast<long>(std::floor((hi - lo) / step + 1e-9));
    for (long i = 0; i <= n && i < 2000; ++i) fn(lo + static_cast<double>(i) * step);
  };
  const double major_len = std::max(4.0, r * 0.14), minor_len = std::max(2.0, r * 0.07);
  each(d.minor, [&](double v) { c.line(at(angle(v), r - minor_len), at(angle(v), r), 1.0, colour(ink::white)); });
  each(d.major, [&](double v) { c.line(at(angle(v), r - major_len), at(angle(v), r), 2.0, colour(ink::white)); });
  if (d.point_marks) {
    for (const auto& p : d.scale)
      c.line(at(angle(p.value), r - major_len), at(angle(p.value), r), 2.0, colour(ink::white));
  }
  for (const auto& n : numerals_of(d)) c.text(n.text, face::numeral, n.cap, n.x, n.baseline, colour(ink::white));
  limits();
}

image needle(const cv::art::needle_row& n) {
  canvas c(n.w, n.h);
  const double cx = n.pivot_x + 0.5, cy = n.pivot_y + 0.5;
  const double half = std::max(1.2, n.w / 6.0);
  if (n.tail && n.h - 1 > cy)
    c.polygon({{cx - half, cy}, {cx + half, cy}, {cx + half * 0.8, n.h - 1.0}, {cx - half * 0.8, n.h - 1.0}},
              {44, 44, 46});
  c.polygon({{cx - half, cy}, {cx - 0.6, 1.0}, {cx + 0.6, 1.0}, {cx + half, cy}}, colour(n.colour));
  const double cap = std::max(2.0, half * 1.6);
  c.dome(cx, cy, cap, {50, 50, 54});
  c.ring(cx, cy, cap, cap - 0.8, {110, 110, 115});
  return c.image();
}

std::vector<std::string> lines_of(const char* legend) {
  std::vector<std::string> lines;
  std::istringstream in(legend);
  for (std::string s; std::getline(in, s);) lines.push_back(s);
  return lines;
}

// The capitals' height at which every line of a lens legend fits its glass.
double lens_cap(canvas& c, const cv::art::lens_row& l) {
  const std::vector<std::string> lines = lines_of(l.legend);
  if (lines.empty()) return 14.0;
  const double pitch = (l.h - 4.0) / static_cast<double>(lines.size());
  double cap = std::clamp(pitch * 0.7, 4.0, 14.0);
  for (const auto& s : lines) {
    while (cap > 4.0 && c.text_width(s, face::legend, cap) > l.w - 3.0) cap -= 0.25;
  }
  return cap;
}

image lens(const cv::art::lens_row& l, int level) {
  canvas c(l.w, l.h);
  const rgb tint = colour(l.colour);
  const double bright = level == 0 ? 0.0 : level == 1 ? 0.5 : 1.0;
  c.rect(0, 0, l.w, l.h, {22, 22, 24});
  c.rect(1, 1, l.w - 2, l.h - 2, level == 0 ? glass : mix(glass, tint, 0.25 * bright));
  const std::vector<std::string> lines = lines_of(l.legend);
  if (lines.empty()) return c.image();
  const double pitch = (l.h - 4.0) / static_cast<double>(lines.size());
  const double cap = lens_cap(c, l);
  for (size_t i = 0; i < lines.size(); ++i) {
    const double base = 2.0 + pitch * static_cast<double>(i) + (pitch + cap) / 2.0;
    c.text(lines[i], face::legend, cap, l.w / 2.0, base, level == 0 ? glass_legend : scaled(tint, bright),
           align::centre, level != 0 ? 0.9 : 0.0);
  }
  return c.image();
}

void nut(canvas& c, double cx, double cy, double r) {
  c.dome(cx, cy, r, {70, 72, 76});
  c.ring(cx, cy, r, r * 0.75, chrome_dark);
  c.circle(cx, cy, r * 0.55, {30, 30, 32});
}

image toggle(const cv::art::toggle_row& t, int position) {
  canvas c(t.w, t.h);
  const double cx = t.w / 2.0, cy = t.h / 2.0, size = std::min(t.w, t.h);
  nut(c, cx, cy, size * 0.26);
  // Two positions are the two ends; three have the centre between them.
  const int order = t.down_first ? t.positions - 1 - position : position;
  int where = t.positions == 2 ? order * 2 : order;  // 0 up/left, 1 centre, 2 down/right
  if (t.centre_first && t.positions == 3) where = position == 0 ? 1 : (position == 1 ? 2 : 0);
  if (where == 1) {
    // Seen end on: the lever's tip over its bushing.
    c.dome(cx, cy, size * 0.16, chrome);
    c.ring(cx, cy, size * 0.16, size * 0.13, chrome_dark);
    return c.image();
  }
  const double sign = where == 0 ? -1.0 : 1.0;
  const double reach = size * 0.42;
  const point tip = t.sideways ? point{cx + sign * reach, cy} : point{cx, cy + sign * reach};
  const double half = size * 0.07;
  // A tapered chrome lever, lit from the left, ending in a ball.
  if (t.sideways) {
    c.polygon({{cx, cy - half}, {tip.x, tip.y - half * 0.7}, {tip.x, tip.y + half * 0.7}, {cx, cy + half}},
              chrome_dark);
    c.polygon({{cx, cy - half}, {tip.x, tip.y - half * 0.7}, {tip.x, tip.y}, {cx, cy}}, chrome);
  } else {
    c.polygon({{cx - half, cy}, {tip.x - half * 0.7, tip.y}, {tip.x + half * 0.7, tip.y}, {cx + half, cy}},
              chrome_dark);
    c.polygon({{cx - half, cy}, {tip.x - half * 0.7, tip.y}, {tip.x, tip.y}, {cx, cy}}, chrome);
  }
  c.dome(tip.x, tip.y, size * 0.11, chrome);
  return c.image();
}

image rotary(const cv::art::rotary_row& r, int detent) {
  canvas c(r.w, r.h);
  const double cx = r.w / 2.0, cy = r.h / 2.0, rad = r.radius > 0 ? r.radius : std::min(r.w, r.h) * 0.45;
  c.circle(cx, cy, rad, {14, 14, 16});
  c.dome(cx, cy, rad - 1.0, {44, 44, 48});
  c.ring(cx, cy, rad, rad - 1.2, {90, 90, 95});
  const point u = direction(r.degrees[static_cast<size_t>(detent)]);
  c.line({cx + u.x * rad * 0.15, cy + u.y * rad * 0.15}, {cx + u.x * rad * 0.92, cy + u.y * rad * 0.92},
         std::max(1.5, rad * 0.14), colour(r.pointer), true);
  return c.image();
}

image lever(const cv::art::lever_row& l) {
  canvas c(l.w, l.h);
  const rgb base = colour(l.colour);
  const double cx = l.w / 2.0, stem = std::max(3.0, l.w / 6.0);
  if (l.h > l.grip) {
    c.rect(cx - stem / 2 - 0.5, l.grip - 1, stem + 1, l.h - l.grip + 1, {16, 16, 18});
    c.bar(cx - stem / 2, l.grip - 1, stem, l.h - l.grip + 1, {120, 122, 126}, false);
  }
  // The grip: a cylinder across the lever, its ends rounded.
  const double r = l.grip / 2.0;
  c.circle(r, r, r, scaled(base, 0.5));
  c.circle(l.w - r, r, r, scaled(base, 0.5));
  c.rect(r, 0, l.w - 2 * r, l.grip, scaled(base, 0.5));
  c.bar(r * 0.6, 1, l.w - 1.2 * r, l.grip - 2, base, true);
  return c.image();
}

image t_handle(const cv::art::t_handle_row& t, int state) {
  canvas c(t.w, t.h);
  const rgb base = colour(t.colour), edge = scaled(base, 0.5);
  const double cx = t.w / 2.0, grip_top = t.h * 0.19, grip_h = t.h * 0.26, stem_w = t.w * 0.3;
  const double stem_top = grip_top + grip_h, stem_end = t.h * 0.8;
  c.rect(cx - stem_w / 2 - 1, stem_top - 1, stem_w + 2, stem_end - stem_top + 2, edge);
  c.bar(cx - stem_w / 2, stem_top - 1, stem_w, stem_end - stem_top, scaled(base, 0.8), false);
  // Pulled, the shaft's bright band shows under the grip.
  if (state != 0) c.rect(cx - stem_w / 2, stem_top + 2, stem_w, 4, {236, 236, 230});
  // The grip, turned about its centre when the handle is.
  const double turn = state == 2 ? 12.0 : state == 3 ? -12.0 : 0.0;
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_translate(cr, cx, grip_top + grip_h / 2);
  cairo_rotate(cr, turn * std::numbers::pi / 180.0);
  cairo_translate(cr, -cx, -(grip_top + grip_h / 2));
  c.rect(1, grip_top - 1, t.w - 2, grip_h + 2, edge);
  c.bar(2, grip_top, t.w - 4, grip_h, base, true);
  cairo_restore(cr);
  static constexpr const char* said[] = {"", "PULL", "PULL  >", "<  PULL"};
  if (state > 0 && state < 4) c.text(said[state], face_of(7), 7, cx, t.h - 7, colour(ink::white));
  return c.image();
}

image guard(const cv::art::guard_row& g, bool open) {
  canvas c(g.w, g.h);
  const rgb base = colour(g.colour), edge = scaled(base, 0.55);
  const int hinge = std::max(3, g.h / 7);
  if (open) {
    // Swung up: its underside seen edge-on above the hinge.
    c.rect(1, 0, g.w - 2, hinge + 2, edge);
    c.bar(2, 1, g.w - 4, hinge, base, true);
    return c.image();
  }
  c.rect(1, 0, g.w - 2, g.h, edge);
  c.bar(2, 1, g.w - 4, g.h - 2, base, false);
  c.bar(1, 0, g.w - 2, hinge, edge, true);
  for (int x = 4; x + 2 < g.w - 3; x += 5) c.line({x + 0.5, hinge + 3.0}, {x + 0.5, g.h - 3.0}, 1.0, scaled(base, 0.8));
  return c.image();
}

image knob(const cv::art::knob_row& k) {
  canvas c(k.w, k.h);
  const double cx = k.w / 2.0, cy = k.h / 2.0, r = std::min(k.w, k.h) * 0.47;
  grip(c, cx, cy, r);
  if (k.concentric) grip(c, cx, cy, r * 0.58);
  if (k.index) c.line({cx, cy - r * 0.2}, {cx, cy - r * 0.92}, 1.5, {230, 230, 230});
  c.circle(cx, cy, r * 0.12, {70, 70, 74});
  return c.image();
}

image drum(const cv::art::drum_row& d) {
  const int cells = d.digits + (d.blank ? 1 : 0);
  canvas c(d.sideways ? d.w * cells : d.w, d.sideways ? d.h : d.h * cells, {16, 16, 16});
  const double cap = std::clamp(d.h * 0.62, 6.0, 40.0);
  for (int i = 0; i < cells; ++i) {
    const int x = d.sideways ? i * d.w : 0, y = d.sideways ? 0 : i * d.h;
    if (i == d.digits) {
      cairo_save(c.cr());
      cairo_rectangle(c.cr(), x, y, d.w, d.h);
      cairo_clip(c.cr());
      for (int k = -d.h; k < d.w; k += 4)
        c.line({x + k + 0.0, y + d.h + 0.0}, {x + k + d.h + 0.0, y + 0.0}, 1.5, {200, 200, 200});
      cairo_restore(c.cr());
      continue;
    }
    c.text(std::string(1, static_cast<char>('0' + i)), face::numeral, cap, x + d.w / 2.0, y + (d.h + cap) / 2.0,
           colour(d.colour));
  }
  return c.image();
}

image window_face(const cv::art::window_row& w) {
  canvas c(w.w, w.h);
  plate(c, colour(w.base), true);
  if (w.frame) {
    const int edge = std::max(6, std::min(w.w, w.h) / 60);
    canvas inner(w.w - 2 * edge, w.h - 2 * edge);
    plate(inner, colour(w.base), true);
    c.rect(0, 0, w.w, w.h, colour(ink::bezel));
    c.paint(inner.image(), edge, edge, false);
  }
  if (w.windshield > 0) {
    c.clear(0, 0, w.w, w.windshield);
    const rgb post{24, 25, 27};
    c.rect(0, 0, w.w, 5, post);
    c.rect(0, 0, 8, w.windshield, post);
    c.rect(w.w - 8, 0, 8, w.windshield, post);
    if (w.centre_post > 0) c.rect(w.centre_post - 9, 0, 18, w.windshield, post);
    c.rect(0, w.windshield, w.w, w.glareshield_to - w.windshield, colour(ink::bezel));
    c.rect(0, w.windshield, w.w, 3, {44, 45, 48});
    c.rect(0, w.glareshield_to, w.w, 3, {12, 12, 13});
  } else if (w.glareshield) {
    const int band = w.h / 9;
    c.rect(0, 0, w.w, band, colour(ink::bezel));
    c.rect(0, band, w.w, 2, {12, 12, 13});
  }
  return c.image();
}

}  // namespace

rgb colour(ink i) {
  switch (i) {
    case ink::panel: return {96, 104, 110};
    case ink::bezel: return {28, 28, 30};
    case ink::black: return {10, 10, 10};  // not the transparent colour
    case ink::white: return {236, 236, 230};
    case ink::grey: return {150, 152, 155};
    case ink::amber: return {255, 176, 0};
    case ink::blue: return {90, 170, 255};
    case ink::green: return {70, 225, 100};
    case ink::red: return {232, 36, 30};
    case ink::orange: return {255, 122, 0};
    case ink::warm_white: return {255, 238, 196};
  }
  return {};
}

std::vector<picture> paint(const cv::art::sheet& s) {
  std::vector<picture> out;
  auto add = [&](cv::i32 id, image img, cv::i32 mask_of = 0) {
    out.push_back({id, "", mask_of, s.name, std::move(img)});
  };
  for (const auto& f : s.faces) {
    canvas c(f.w, f.h);
    plate(c, colour(f.base), f.screws);
    for (const auto& place : s.lens_places) {
      if (place.face != f.id) continue;
      const auto row =
          std::find_if(s.lenses.begin(), s.lenses.end(), [&](const auto& l) { return l.id == place.lens; });
      if (row != s.lenses.end()) c.paint(lens(*row, 0), place.x, place.y, false);
    }
    legends_on(c, s, f.id, false);
    add(f.id, c.image());
  }
  for (const auto& o : s.overlays) {
    const auto face_row = std::find_if(s.faces.begin(), s.faces.end(), [&](const auto& f) { return f.id == o.face; });
    if (face_row == s.faces.end()) continue;
    canvas c(face_row->w, face_row->h);
    legends_on(c, s, o.face, true);
    image img = c.image();
    if (o.w > 0 && o.h > 0) {
      image part(o.w, o.h);
      for (int y = 0; y < o.h; ++y)
        for (int x = 0; x < o.w; ++x) part.set(x, y, img.at(o.x + x, o.y + y));
      img = std::move(part);
    }
    add(o.id, std::move(img));
  }
  for (const auto& d : s.dials) {
    if (d.printed_on == 0 && !d.over) {
      canvas c(d.w, d.h);
      dial(c, s, d);
      legends_on(c, s, d.id, false);
      add(d.id, c.image());
      continue;
    }
    // Drawn into a picture already painted: a face it is printed on, or the dial it lies over.
    const cv::i32 target = d.printed_on != 0 ? d.printed_on : d.id;
    const auto under = std::find_if(out.begin(), out.end(), [&](const picture& p) { return p.id == target; });
    if (under == out.end()) continue;
    const int ox = d.printed_on != 0 ? d.at_x : 0, oy = d.printed_on != 0 ? d.at_y : 0;
    canvas part(d.w, d.h);
    part.paint(under->img, -ox, -oy, false);
    dial(part, s, d);
    if (!d.over) legends_on(part, s, d.id, false);
    blit(under->img, part.image(), ox, oy, false);
  }
  for (const auto& n : s.needles) add(n.id, needle(n));
  for (const auto& b : s.bugs) {
    canvas c(b.w, b.h);
    c.polygon({{b.w / 2.0, 0.0}, {b.w - 0.5, b.h - 0.5}, {0.5, b.h - 0.5}}, colour(b.colour));
    add(b.id, c.image());
  }
  for (const auto& l : s.lenses) {
    if (l.bright_only) {
      add(l.id, lens(l, 2));
      continue;
    }
    const int first = l.pair ? 1 : 0;
    for (int level = first; level < 3; ++level) add(l.id + level - first, lens(l, level));
  }
  for (const auto& c : s.surfaces) add(c.id, image(c.w, c.h));
  for (const auto& t : s.toggles)
    for (int p = 0; p < t.positions; ++p) add(t.id + p, toggle(t, p));
  for (const auto& r : s.rotaries)
    for (int p = 0; p < r.detents && p < 8; ++p) add(r.id + p, rotary(r, p));
  for (const auto& g : s.guards) {
    add(g.id, guard(g, g.open_first));
    add(g.id + 1, guard(g, !g.open_first));
  }
  for (const auto& k : s.knobs) add(k.id, knob(k));
  for (const auto& l : s.levers) add(l.id, lever(l));
  for (const auto& t : s.t_handles)
    for (int state = 0; state < 4; ++state) add(t.id + state, t_handle(t, state));
  for (const auto& d : s.drums) {
    add(d.id, drum(d));
    if (d.mask) add(d.id + 1, image(d.w, d.h, {255, 255, 255}), d.id);
  }
  for (const auto& r : s.instruments) {
    const bool window = r.kind == cv::art::instrument_kind::round_window || r.kind == cv::art::instrument_kind::window;
    add(r.id, instrument(r), window ? r.id - 1 : 0);
  }
  for (const auto& sh : s.shutters) {
    canvas strip(sh.w, 2 * sh.h);
    strip.rect(0, sh.h, sh.w, sh.h, {232, 232, 228});
    cairo_rectangle(strip.cr(), 0, sh.h, sh.w, sh.h);
    cairo_clip(strip.cr());
    for (int k = -sh.h; k < sh.w; k += 6)
      strip.line({k + 0.0, 2.0 * sh.h}, {k + sh.h + 0.0, sh.h + 0.0}, 2.5, colour(ink::red));
    cairo_reset_clip(strip.cr());
    add(sh.id, strip.image());
    add(sh.id + 1, image(sh.w, sh.h, {255, 255, 255}), sh.id);
  }
  for (const auto& d : s.discs) {
    canvas c(d.diameter, d.diameter);
    if (d.colour == ink::white) {
      c.circle(d.diameter / 2.0, d.diameter / 2.0, d.diameter / 2.0, colour(d.colour));
    } else {
      c.dome(d.diameter / 2.0, d.diameter / 2.0, d.diameter / 2.0, colour(d.colour));
    }
    add(d.id, c.image());
  }
  for (const auto& w : s.windows) {
    canvas c(window_face(w));
    legends_on(c, s, w.key, false);
    out.push_back({0, w.file, 0, s.name, c.image()});
  }
  return out;
}

std::vector<picture> paint_all(std::span<const cv::art::sheet* const> sheets) {
  std::vector<picture> all;
  for (const cv::art::sheet* s : sheets) {
    std::vector<picture> some = paint(*s);
    std::move(some.begin(), some.end(), std::back_inserter(all));
  }
  std::stable_sort(all.begin(), all.end(), [](const picture& a, const picture& b) {
    if ((a.id == 0) != (b.id == 0)) return a.id != 0;
    return a.id < b.id;
  });
  return all;
}

std::vector<std::string> check_tables(std::span<const cv::art::sheet* const> sheets) {
  std::vector<std::string> faults;
  std::map<cv::i32, std::string> seen;
  std::set<std::string> files;
  for (const picture& p : paint_all(sheets)) {
    if (p.id == 0) {
      if (!files.insert(p.file).second) faults.push_back("window background " + p.file + " drawn twice");
      continue;
    }
    if (p.img.empty()) faults.push_back("bitmap " + std::to_string(p.id) + " has no pixels");
    auto [it, fresh] = seen.emplace(p.id, p.sheet);
    if (!fresh) faults.push_back("bitmap " + std::to_string(p.id) + " drawn by " + it->second + " and " + p.sheet);
  }
  for (const cv::art::sheet* s : sheets) {
    auto drawn = [&](cv::i32 id) { return seen.count(id) != 0; };
    auto on_window = [&](cv::i32 key) {
      return std::any_of(s->windows.begin(), s->windows.end(), [&](const auto& w) { return w.key == key; });
    };
    for (const auto& w : s->windows)
      if (w.key >= 0) faults.push_back(std::string(s->name) + ": window " + w.file + " keyed by a bitmap identifier");
    auto printed_dial = [&](cv::i32 key) {
      return std::any_of(s->dials.begin(), s->dials.end(),
                         [&](const auto& d) { return d.id == key && d.printed_on != 0; });
    };
    for (const auto& d : s->dials)
      if (d.printed_on != 0 &&
          std::none_of(s->faces.begin(), s->faces.end(), [&](const auto& f) { return f.id == d.printed_on; }))
        faults.push_back(std::string(s->name) + ": dial printed on no face of its sheet");
    for (const auto& l : s->legends)
      if (!drawn(l.id) && !on_window(l.id) && !printed_dial(l.id))
        faults.push_back(std::string(s->name) + ": legend \"" + l.text + "\" on no picture");
    for (const auto& r : s->ranges)
      if (std::none_of(s->dials.begin(), s->dials.end(), [&](const auto& d) { return d.id == r.dial; }))
        faults.push_back(std::string(s->name) + ": range on no dial of its sheet");
    for (const auto& place : s->lens_places) {
      const bool face =
          std::any_of(s->faces.begin(), s->faces.end(), [&](const auto& f) { return f.id == place.face; });
      const bool lens =
          std::any_of(s->lenses.begin(), s->lenses.end(), [&](const auto& l) { return l.id == place.lens; });
      if (!face || !lens)
        faults.push_back(std::string(s->name) + ": lens " + std::to_string(place.lens) + " placed on face " +
                         std::to_string(place.face) + ", not both of its sheet");
    }
    for (const auto& o : s->overlays)
      if (std::none_of(s->faces.begin(), s->faces.end(), [&](const auto& f) { return f.id == o.face; }))
        faults.push_back(std::string(s->name) + ": overlay " + std::to_string(o.id) + " of no face of its sheet");
  }
  for (const cv::art::sheet* s : sheets) {
    for (std::string& f : check_layout(*s)) faults.push_back(std::move(f));
  }
  return faults;
}

std::vector<legend_box> legends_on_picture(cv::i32 id, std::span<const cv::art::sheet* const> sheets) {
  std::vector<legend_box> out;
  canvas measure(1, 1);
  for (const cv::art::sheet* s : sheets)
    for (const auto& l : s->legends)
      if (l.id == id)
        out.push_back({&l, measure.text_extent(l.text, face_of(l.cap_px), l.cap_px, l.x, l.y, align_of(l.at))});
  return out;
}

std::vector<std::string> check_layout(const cv::art::sheet& s) {
  std::vector<std::string> faults;
  struct area {
    int w = 0, h = 0;
  };
  std::map<cv::i32, area> pictures;
  for (const auto& f : s.faces) pictures[f.id] = {f.w, f.h};
  for (const auto& d : s.dials) pictures[d.id] = {d.w, d.h};
  for (const auto& w : s.windows) pictures[w.key] = {w.w, w.h};
  canvas measure(1, 1);
  struct placed {
    const cv::art::legend_row* row;
    text_box box;
  };
  std::map<cv::i32, std::vector<placed>> on;
  const std::string sheet = s.name;
  auto named = [&](const cv::art::legend_row& l) { return sheet + ": legend \"" + l.text + "\""; };
  for (const auto& l : s.legends) {
    const auto pic = pictures.find(l.id);
    if (pic == pictures.end()) continue;
    if (l.cap_px < min_cap_px)
      faults.push_back(named(l) + " is " + std::to_string(l.cap_px) + " px high, under " + std::to_string(min_cap_px));
    const text_box b = measure.text_extent(l.text, face_of(l.cap_px), l.cap_px, l.x, l.y, align_of(l.at));
    if (b.x0 < 0 || b.y0 < 0 || b.x1 > pic->second.w || b.y1 > pic->second.h)
      faults.push_back(named(l) + " runs off its " + std::to_string(pic->second.w) + " x " +
                       std::to_string(pic->second.h) + " picture");
    on[l.id].push_back({&l, b});
  }
  // A pixel of panel between them at the least, or they read as one.
  auto overlap = [](const text_box& a, const text_box& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
  };
  // A dial's numerals, clear of each other and of its legends.
  for (const auto& d : s.dials) {
    const std::vector<dial_numeral> numerals = numerals_of(d);
    std::vector<text_box> boxes;
    for (const auto& n : numerals) boxes.push_back(measure.text_extent(n.text, face::numeral, n.cap, n.x, n.baseline));
    const std::string dial_name = sheet + ": dial " + std::to_string(d.id) + " numeral \"";
    for (size_t i = 0; i < boxes.size(); ++i) {
      for (size_t k = i + 1; k < boxes.size(); ++k)
        if (overlap(boxes[i], boxes[k]))
          faults.push_back(dial_name + numerals[i].text + "\" runs into \"" + numerals[k].text + "\"");
      const auto legends = on.find(d.id);
      if (legends == on.end()) continue;
      for (const auto& l : legends->second)
        if (overlap(boxes[i], l.box))
          faults.push_back(dial_name + numerals[i].text + "\" runs into legend \"" + l.row->text + "\"");
    }
  }
  for (const auto& [id, legends] : on) {
    for (size_t i = 0; i < legends.size(); ++i) {
      for (size_t k = i + 1; k < legends.size(); ++k)
        if (overlap(legends[i].box, legends[k].box))
          faults.push_back(named(*legends[i].row) + " runs into \"" + legends[k].row->text + "\"");
      for (const auto& place : s.lens_places) {
        if (place.face != id) continue;
        const auto lens =
            std::find_if(s.lenses.begin(), s.lenses.end(), [&](const auto& l) { return l.id == place.lens; });
        if (lens == s.lenses.end()) continue;
        const text_box glass{place.x, place.y, place.x + lens->w, place.y + lens->h};
        if (overlap(legends[i].box, glass)) faults.push_back(named(*legends[i].row) + " lies under a lens");
      }
    }
  }
  for (const auto& l : s.lenses) {
    const double cap = lens_cap(measure, l);
    if (cap < lens_min_cap_px)
      faults.push_back(sheet + ": lens \"" + l.legend + "\" fits its " + std::to_string(l.w) + " x " +
                       std::to_string(l.h) + " glass only at " + std::to_string(cap).substr(0, 3) + " px");
  }
  return faults;
}

}  // namespace cvart
