#include "host/aircraft/flight_model.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "host/aircraft/angles.h"

namespace cvair {

namespace {

struct flap_entry {
  double deg, cl_max, cd0;
};
// Triple-slotted flaps with the leading-edge devices out from flaps 1; the maxima give
// the published stall speeds (README, "The aircraft").
constexpr flap_entry flap_table[] = {
    {0, 1.60, 0.000},  {1, 1.72, 0.004},  {2, 1.85, 0.007},  {5, 2.05, 0.014},  {10, 2.20, 0.024},
    {15, 2.35, 0.034}, {25, 2.60, 0.058}, {30, 2.75, 0.078}, {40, 2.90, 0.115},
};

double flap_interpolate(double deg, double flap_entry::*field) {
  const double d = std::clamp(deg, 0.0, 40.0);
  for (size_t i = 1; i < std::size(flap_table); ++i) {
    if (d <= flap_table[i].deg) {
      const flap_entry& a = flap_table[i - 1];
      const flap_entry& b = flap_table[i];
      return a.*field + (b.*field - a.*field) * (d - a.deg) / (b.deg - a.deg);
    }
  }
  return flap_table[std::size(flap_table) - 1].*field;
}

constexpr double cd0_clean = 0.021;
constexpr double oswald = 0.78;
constexpr double lift_slope = 5.5;  // per radian
constexpr double cl0_clean = 0.20;
constexpr double gear_cd = 0.020;
constexpr double spoiler_cd = 0.060;
constexpr double rolling_friction = 0.018;
constexpr double braking_friction = 0.45;
constexpr double wheelbase_m = 11.38;
constexpr double max_steering_deg = 60.0;
constexpr double rudder_yaw_dps = 2.0;  // full pedal, wings level
constexpr double ground_pitch_limit_deg = 11.0;  // tail strike beyond
constexpr double roll_rate_dps = 6.0;

}  // namespace

double max_lift_coefficient(double flap_deg) { return flap_interpolate(flap_deg, &flap_entry::cl_max); }

double stall_speed_kt(double weight_lb, double flap_deg) {
  const double w = weight_lb * newtons_per_lbf;
  return std::sqrt(2.0 * w / (sea_level_density * wing_area_m2 * max_lift_coefficient(flap_deg))) * knots_per_mps;
}

static double zero_alpha_lift(double cl_max) { return cl0_clean + 0.6 * (cl_max - flap_table[0].cl_max); }

static double stall_alpha_deg(double flap_deg) {
  const double cl_max = max_lift_coefficient(flap_deg);
  return (cl_max - zero_alpha_lift(cl_max)) / lift_slope / radians_per_degree;
}

double flight_model::lift_coefficient_at(double alpha_deg, const controls& c) const {
  const double cl_max = max_lift_coefficient(c.flap_deg);
  const double cl0 = zero_alpha_lift(cl_max);
  double cl = cl0 + lift_slope * alpha_deg * radians_per_degree;
  // Past the stall the lift breaks down.
  const double alpha_stall = stall_alpha_deg(c.flap_deg);
  if (alpha_deg > alpha_stall) cl = std::max(cl_max - 0.06 * (alpha_deg - alpha_stall), 0.7 * cl_max);
  return cl * (1.0 - 0.35 * c.speed_brake);
}

double flight_model::drag_coefficient(double cl, const controls& c) const {
  const double aspect = wing_span_m * wing_span_m / wing_area_m2;
  const double induced = cl * cl / (pi * oswald * aspect);
  return cd0_clean + flap_interpolate(c.flap_deg, &flap_entry::cd0) + gear_cd * c.gear_down +
         spoiler_cd * c.speed_brake + induced;
}

double flight_model::roll_target(const controls& c, const autopilot_modes& ap, const course_guidance& nav) const {
  if (c.aileron_by_link) return state.bank_deg + c.aileron_link * 20.0;
  if (ap.master && (ap.nav_hold || ap.approach_hold) && nav.valid) {
    // Intercept at up to 30 degrees, closing on the course in proportion to the error and
    // leading the turn by the rate at which the error closes.
    const double closing = state.tas_mps * std::sin(wrap_180(state.heading_deg - nav.course_deg) * radians_per_degree);
    const double intercept = std::clamp(-(nav.cross_track_m + 15.0 * closing) * 0.03, -30.0, 30.0);
    const double track = wrap_360(nav.course_deg + intercept);
    return std::clamp(wrap_180(track - state.heading_deg) * 1.5, -25.0, 25.0);
  }
  if (ap.master && ap.heading_hold)
    return std::clamp(wrap_180(ap.selected_heading_deg - state.heading_deg) * 1.5, -25.0, 25.0);
  if (ap.master && ap.wing_leveller) return 0.0;
  if (ap.master) return state.bank_deg;  // attitude hold
  return c.wheel * 30.0;
}

double flight_model::pitch_rate(const controls& c, const autopilot_modes& ap) const {
  double target_fpm = 0.0;
  bool hold = false;
  if (ap.master && ap.altitude_hold) {
    target_fpm = std::clamp((ap.altitude_target_ft - state.altitude_m * feet_per_metre) * 4.0, -1500.0, 1500.0);
    hold = true;
  } else if (ap.master && ap.vertical_speed) {
    target_fpm = ap.vs_target_fpm;
    hold = true;
  }
  if (hold) {
    // Pitch to the flight path that gives the rate, plus the angle of attack it takes.
    const double v = std::max(state.tas_mps, 30.0);
    const double gamma_target = std::asin(std::clamp(target_fpm / 60.0 / feet_per_metre / v, -0.3, 0.3));
    const double error = (gamma_target - state.gamma_rad) / radians_per_degree;
    return std::clamp(error * 0.8, -2.0, 2.0);
  }
  // The pilot's column commands a pitch rate: a pull of the whole travel 3 degrees a second.
  return -c.column * 3.0;
}

void flight_model::step(const controls& c, const autopilot_modes& ap, const course_guidance& nav, double dt) {
  flight_state& s = state;
  const air a = atmosphere();
  const double mass = weight_lb * kg_per_lb;
  const double w = mass * gravity;
  const double q = 0.5 * a.density * s.tas_mps * s.tas_mps;
  const double thrust = c.thrust_lbf * newtons_per_lbf;

  if (s.on_ground) {
    s.gamma_rad = 0.0;
    s.altitude_m = ground_elevation_m;
    s.bank_deg = 0.0;
    // Rotation: the nose comes up only with the column pulled and flying speed.
    const double rate = pitch_rate(c, ap);
    if (rate > 0.0 && s.ias_kt > 80.0) s.pitch_deg = std::min(ground_pitch_limit_deg, s.pitch_deg + rate * dt);
    else s.pitch_deg = std::max(0.0, s.pitch_deg - 2.0 * dt);
    s.alpha_deg = s.pitch_deg;
    const double cl = lift_coefficient_at(s.alpha_deg, c);
    const double lift = q * wing_area_m2 * cl;
    const double drag = q * wing_area_m2 * drag_coefficient(cl, c);
    const double normal = std::max(0.0, w - lift);
    const double mu = rolling_friction + braking_friction * std::clamp(c.brake, 0.0, 1.0);
    double accel = (thrust - drag) / mass;
    const double friction = mu * normal / mass;
    if (s.tas_mps > 0.05) {
      accel -= friction;
    } else if (std::fabs(thrust - drag) / mass <= friction) {
      accel = 0.0;  // the wheels hold it
    }
    s.tas_mps = std::max(0.0, s.tas_mps + accel * dt);
    if (s.tas_mps > 0.0 && s.tas_mps < 40.0) {
      const double steer = std::clamp(c.wheel + c.rudder, -1.0, 1.0) * max_steering_deg *
                           std::clamp(1.0 - s.tas_mps / 40.0, 0.05, 1.0);
      s.heading_deg = wrap_360(s.heading_deg + s.tas_mps / wheelbase_m * std::tan(steer * radians_per_degree) /
                                                   radians_per_degree * dt);
    }
    if (lift > w && s.pitch_deg > 2.0) s.on_ground = false;
    s.vertical_speed_mps = 0.0;
  } else {
    // Bank toward its target, at a limited roll rate; the turn is coordinated.
    const double bank_target = std::clamp(roll_target(c, ap, nav), -35.0, 35.0);
    s.bank_deg += std::clamp(bank_target - s.bank_deg, -roll_rate_dps * dt, roll_rate_dps * dt);
    s.pitch_deg = std::clamp(s.pitch_deg + pitch_rate(c, ap) * dt, -15.0, 25.0);
    s.alpha_deg = s.pitch_deg - s.gamma_rad / radians_per_degree;
    const double cl = lift_coefficient_at(s.alpha_deg, c);
    const double lift = q * wing_area_m2 * cl;
    const double drag = q * wing_area_m2 * drag_coefficient(cl, c);
    const double v = std::max(s.tas_mps, 20.0);
    s.tas_mps = std::max(20.0, s.tas_mps + ((thrust - drag) / mass - gravity * std::sin(s.gamma_rad)) * dt);
    const double phi = s.bank_deg * radians_per_degree;
    s.gamma_rad += (lift * std::cos(phi) - w * std::cos(s.gamma_rad)) / (mass * v) * dt;
    s.gamma_rad = std::clamp(s.gamma_rad, -0.5, 0.5);
    // The rudder alone yaws the nose a little, skidding: the ball goes the other way.
    const double yaw_dps = std::clamp(c.rudder, -1.0, 1.0) * rudder_yaw_dps;
    s.heading_deg =
        wrap_360(s.heading_deg + ((lift * std::sin(phi) / (mass * v)) / radians_per_degree + yaw_dps) * dt);
    s.vertical_speed_mps = s.tas_mps * std::sin(s.gamma_rad);
    s.altitude_m += s.vertical_speed_mps * dt;
    s.stalled = s.alpha_deg > stall_alpha_deg(c.flap_deg);
    if (s.altitude_m <= ground_elevation_m) {
      // Touch-down: the gear takes the sink (a crash is beyond this model).
      s.altitude_m = ground_elevation_m;
      s.on_ground = true;
      s.gamma_rad = 0.0;
      s.vertical_speed_mps = 0.0;
      s.bank_deg = 0.0;
    }
  }
  const double track = s.heading_deg * radians_per_degree;
  const double ground_speed = s.tas_mps * std::cos(s.gamma_rad);
  s.east_m += ground_speed * std::sin(track) * dt;
  s.north_m += ground_speed * std::cos(track) * dt;
  const air now = atmosphere();
  s.ias_kt = cas_from_tas(s.tas_mps, now) * knots_per_mps;
  s.mach = s.tas_mps / now.speed_of_sound;
  s.slip = s.on_ground ? 0.0 : -std::clamp(c.rudder, -1.0, 1.0) * 0.6;
}

void flight_model::trim_in_air(double ias_kt, double gamma_deg, const controls& c) {
  flight_state& s = state;
  s.on_ground = false;
  const air a = atmosphere();
  s.tas_mps = tas_from_cas(ias_kt / knots_per_mps, a);
  s.gamma_rad = gamma_deg * radians_per_degree;
  const double q = 0.5 * a.density * s.tas_mps * s.tas_mps;
  const double cl_needed = weight_lb * newtons_per_lbf * std::cos(s.gamma_rad) / (q * wing_area_m2);
  // Solve the linear part of the lift curve for the angle of attack.
  const double cl_at_zero = lift_coefficient_at(0.0, c);
  const double cl_at_one = lift_coefficient_at(1.0, c);
  s.alpha_deg = (cl_needed - cl_at_zero) / (cl_at_one - cl_at_zero);
  s.pitch_deg = s.alpha_deg + gamma_deg;
  s.bank_deg = 0.0;
  s.vertical_speed_mps = s.tas_mps * std::sin(s.gamma_rad);
  s.ias_kt = ias_kt;
  s.mach = s.tas_mps / a.speed_of_sound;
}

}  // namespace cvair
