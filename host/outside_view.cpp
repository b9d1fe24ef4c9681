#include "host/outside_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/host.h"
#include "module/host_tokens.h"

namespace cvhost {

namespace {
constexpr double field_of_view_deg = 60.0;  // across the screen, the simulator's zoom 1
constexpr double runway_half_width_m = 22.5;
constexpr double eye_above_wheels_m = 4.0;
constexpr double runway_shown_below_m = 450.0;
constexpr double dash_m = 30.0;

cvraster::rgb blend(cvraster::rgb a, cvraster::rgb b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  auto m = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}
double finite(double v, double lo, double hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0; }
}  // namespace

outside_state outside_of(const host& h) {
  outside_state s;
  // The simulator's signs: pitch negative nose up, bank positive to the left.
  s.pitch_deg = -finite(h.get(cv::token::pitch_attitude_deg), -90.0, 90.0);
  s.bank_deg = -finite(h.get(cv::token::bank_attitude_deg), -180.0, 180.0);
  s.height_m = finite(h.get(cv::token::radio_height_m), 0.0, 20000.0);
  s.on_ground = h.get(cv::token::on_ground) != 0.0;
  if (s.on_ground) s.height_m = 0.0;
  return s;
}

view_frame view_of(const panel_config& cfg, screen_size screen) {
  view_frame f{screen, screen.w / 2.0, screen.h / 2.0};
  // [Default View] is the outside view's rectangle in 8192 x 6144 units of the screen.
  if (cfg.has_default_view) {
    f.centre_x = (cfg.default_view[0] + cfg.default_view[2] / 2.0) * screen.w / 8192.0;
    f.centre_y = (cfg.default_view[1] + cfg.default_view[3] / 2.0) * screen.h / 6144.0;
  }
  return f;
}

outside_view::outside_view(const outside_state& s, const view_frame& f) : s_(s), f_(f) {
  px_per_deg_ = f.screen.w / field_of_view_deg;
  const double bank = s.bank_deg * std::numbers::pi / 180.0;
  cos_ = std::cos(bank);
  sin_ = std::sin(bank);
  horizon_ = s.pitch_deg * px_per_deg_;  // nose up: the horizon drops below the centre
  eye_m_ = s.height_m + eye_above_wheels_m;
  runway_ = s.on_ground || s.height_m < runway_shown_below_m;
}

cvraster::rgb outside_view::at(int sx, int sy) const {
  const double dx = sx + 0.5 - f_.centre_x, dy = sy + 0.5 - f_.centre_y;
  // Along the horizon (u) and below it (v), in a frame turned with the bank: the world
  // turns the other way as the aircraft rolls, so a right bank raises the ground on the right.
  const double u = cos_ * dx - sin_ * dy;
  const double v = sin_ * dx + cos_ * dy - horizon_;
  if (v <= 0.0) return blend({150, 190, 230}, {40, 90, 170}, -v / (f_.screen.h * 0.6));
  const double focal = px_per_deg_ * 180.0 / std::numbers::pi;
  const double distance = focal * eye_m_ / v;  // metres ahead of the eye to that ground point
  const double haze = std::clamp(1.0 - distance / 20000.0, 0.0, 1.0);
  const bool field = static_cast<long>(distance / 400.0) % 2 == 0;
  cvraster::rgb ground = field ? cvraster::rgb{92, 112, 60} : cvraster::rgb{104, 118, 66};
  if (runway_) {
    const double lateral = u * distance / focal;  // metres right of the eye
    if (std::fabs(lateral) < runway_half_width_m && distance < 4000.0) {
      const bool dash = std::fabs(lateral) < 0.6 && static_cast<long>(distance / dash_m) % 2 == 0;
      const bool edge = std::fabs(lateral) > runway_half_width_m - 0.8;
      ground = dash || edge ? cvraster::rgb{230, 230, 225} : cvraster::rgb{70, 72, 76};
    }
  }
  return blend({170, 180, 190}, ground, 0.35 + 0.65 * haze);
}

}  // namespace cvhost
