// The flight director's computations, run from the command bar's two callbacks so that
// the bar moves only while the attitude indicator is drawn.
#include "guidance/command_bars.h"

#include <cmath>

#include "alerting/sound.h"
#include "guidance/inputs.h"
#include "state/power.h"
#include "state/state.h"

namespace cv::command_bars {
namespace {

namespace in = guidance_input;

enum fd_mode : u16 {
  mode_ga = 0,
  mode_off = 1,
  mode_hdg = 2,
  mode_vor_loc = 3,
  mode_auto_app = 4,
  mode_man_gs = 5,
  mode_bb = 6
};

constexpr f64 stowed = 44.0;
constexpr f64 go_around_pitch = 10.0;
constexpr f64 big_step = 2.0;
constexpr f64 small_step = 0.2;
constexpr f64 big_step_from = 4.0;
constexpr f64 settle_within = 0.2;
constexpr f64 moving_beyond = 3.0;
constexpr f64 roll_limit = 25.0;
constexpr f64 roll_bar_limit = 15.0;
constexpr f64 heading_term_limit = 14.0;

guidance_state& g = guidance;

bool glideslope_mode() { return g.fd_mode == mode_auto_app || g.fd_mode == mode_man_gs; }
bool course_mode() { return g.fd_mode >= mode_vor_loc && g.fd_mode <= mode_man_gs; }

// A heading difference brought into -180..180 (a non-number reads 0).
f64 turn(f64 degrees) {
  if (!std::isfinite(degrees)) return 0.0;
  f64 t = std::fmod(degrees, 360.0);
  if (t > 180.0) t -= 360.0;
  if (t < -180.0) t += 360.0;
  return t;
}

f64 bank_of(const abi::element_sprite* sprite) {
  return sprite != nullptr ? clamp_f64(finite_or(sprite->source_var_0.var_value.n, 0.0), -180.0, 180.0) : 0.0;
}

void glideslope_capture() {
  if (!glideslope_mode()) return;
  const bool received = in::read(input::nav1_glideslope_received, -10.0, 10.0) == 1.0 &&
                        powered(electrical.ac_standby_bus) && in::on(input::nav1_localizer);
  const f64 deviation = in::deviation(input::glideslope_deviation);
  if (received && (g.fd_mode == mode_man_gs || (deviation > -5.0 && deviation < 1.0))) g.fd_gs_captured = 1;
}

void go_around() {
  if (g.go_around_request != 0 && (glideslope_mode() || g.fd_mode == mode_bb)) {
    sound::play_ungated(sound::id::rotary_click, sound::once);
    g.fd_mode = mode_ga;
  }
  if (g.fd_mode == mode_ga) g.go_around_request = 1;
}

f64 altitude_hold_target() {
  const f64 error = static_cast<f64>(g.fd_alt_reference) - in::altitude(input::altitude_ft);
  const f64 t = clamp_f64(error * 0.06, -5.0, 10.0);
  return clamp_f64(t - 0.005 * in::vs_raw(input::vertical_speed_raw), -5.0, 10.0);
}

f64 pitch_target() {
  const f64 pitch = in::pitch_deg(input::pitch_attitude_deg);
  if (g.fd_gs_captured != 0) {
    g.fd_alt_hold_switch = 0;
    if (g.go_around_request != 0) return pitch + go_around_pitch;
    const f64 law = 10.0 * in::deviation(input::glideslope_deviation) +
                    5.0 * in::airspeed(input::indicated_airspeed_kt) +
                    in::fpm_per_vs_raw * in::vs_raw(input::vertical_speed_raw);
    return clamp_f64(-law * 0.008, -5.0, 7.0);
  }
  if (g.go_around_request != 0) return pitch + go_around_pitch;
  if (g.fd_mode == mode_off) return stowed;
  if (g.fd_alt_hold_active == 0) return g.fd_pitch_knob + pitch;
  return altitude_hold_target();
}

f64 slew_bar(f64 bar, f64 target) {
  const f64 d = bar - target;
  if (d >= big_step_from) return bar - big_step;
  if (d > settle_within) return bar - small_step;
  if (-d >= big_step_from) return bar + big_step;
  if (-d > settle_within) return bar + small_step;
  return target;
}

// The COMPUTER flag and the bar motor's sound need the battery.
void bars_moving() {
  if (std::abs(g.fd_pitch_bar - g.fd_pitch_target) > moving_beyond && powered(electrical.battery_bus)) {
    g.fd_bars_moving = 1;
    sound::play(sound::id::command_bars, sound::loop);
  } else {
    g.fd_bars_moving = 0;
    if (sound::is_playing(sound::id::command_bars)) sound::stop(sound::id::command_bars);
  }
}

struct course_source {
  i32 deviation;
  bool valid;
};

course_source course_deviation() {
  const bool gps = in::on(input::gps_drives_nav);
  const i32 d =
      in::course_deviation(gps, in::deviation(input::gps_cross_track), in::deviation(input::nav1_course_deviation));
  const bool valid = gps ? in::on(input::gps_active_leg) : in::on(input::nav1_signal);
  return {d, valid};
}

f64 course_error() {
  const f64 heading = in::heading(input::heading_deg);
  const f64 course = in::heading(input::nav1_selected_course_deg);
  f64 e = 0.0;
  if (g.fd_mode == mode_bb) {
    e = (course + 180.0) - heading;
    if (e > 360.0) e -= 360.0;
  } else {
    e = (in::on(input::gps_drives_nav) ? in::heading(input::gps_desired_track_deg) : course) - heading;
  }
  return turn(e) * 0.5;
}

f64 heading_term() {
  const f64 h = turn(in::heading(input::selected_heading_deg) - in::heading(input::heading_deg));
  return clamp_f64(h, -heading_term_limit, heading_term_limit) * 2.0;
}

f64 intercept(f64 e, f64 side, f64 offset) { return side < 0.0 ? e - offset : side > 0.0 ? e + offset : 0.0; }

f64 course_command(f64 e, f64 h) {
  const course_source s = course_deviation();
  const i32 d = s.deviation;
  g.fd_course_captured = (d >= -79 && d <= 79 && s.valid) ? 1 : 0;
  // Latched from the needle alone, a station or not, and kept until the module is unloaded.
  if (d > -5 && d < 5) g.fd_on_course = 1;
  if (g.fd_course_captured == 0) return h;
  if (g.fd_on_course != 0) return clamp_f64(0.5 * d + e, -roll_limit, roll_limit);
  return intercept(e, d, 10.0);
}

f64 back_beam_command(f64 e, f64 h) {
  const f64 needle = in::deviation(input::nav1_course_deviation);
  const bool signal = in::read(input::nav1_signal, -1.0e6, 1.0e6) > 0.0;
  if (needle > -80.0 && needle < 80.0 && signal) g.fd_course_captured = 1;
  if (needle > -5.0 && needle < 5.0) g.fd_on_course = 1;
  if (g.fd_course_captured == 0) return h;
  if (g.fd_on_course != 0) return clamp_f64(e - 0.5 * needle, -roll_limit, roll_limit);
  return intercept(e, -needle, 15.0);
}

}  // namespace

f64 roll_command(f64 bank) {
  const f64 e = course_error();
  const f64 h = heading_term();
  switch (g.fd_mode) {
    case mode_ga: return bank;
    case mode_off: return 0.0;
    case mode_hdg: return h;
    case mode_bb: return back_beam_command(e, h);
    default: return course_mode() ? course_command(e, h) : 0.0;
  }
}

namespace {

f64 steer_toward(f64 r, f64 aim) {
  if (r < aim && r < roll_bar_limit) r += small_step;
  if (r > aim && r > -roll_bar_limit) r -= small_step;
  return r;
}

f64 move_roll_bar(f64 r, f64 c, f64 bank) {
  const bool deployed = g.fd_pitch_target != stowed;
  if (g.fd_pitch_bar == g.fd_pitch_target && deployed) return steer_toward(r, c + bank);
  if (g.fd_pitch_bar > g.fd_pitch_target) return steer_toward(r, c);
  if (r < c && r <= -big_step) r += big_step;
  if (r == c) r = 0.0;
  if (r > c && r >= big_step) r -= big_step;
  return r;
}

}  // namespace

f64 CV_HOSTCALL pitch_bar(abi::element_sprite*) {
  glideslope_capture();
  go_around();
  g.fd_pitch_target = pitch_target();
  g.fd_pitch_bar = slew_bar(g.fd_pitch_bar, g.fd_pitch_target);
  bars_moving();
  return g.fd_pitch_bar;
}

f64 CV_HOSTCALL roll_bar(abi::element_sprite* sprite) {
  const f64 bank = bank_of(sprite);
  g.fd_roll_bar = move_roll_bar(g.fd_roll_bar, roll_command(bank), bank);
  return g.fd_roll_bar;
}

}  // namespace cv::command_bars
