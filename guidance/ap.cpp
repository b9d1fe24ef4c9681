// The autopilot control panel: the AIL and ELEV engage paddles, mode, system, heading and
// pitch selectors. It drives the host's own autopilot through host events, flies the
// ailerons itself in MAN (the systems gauge writes the command to the link) and adds
// control-wheel steering, its own glideslope law, interlocks and spring-back.
#include <cmath>

#include "alerting/sound.h"
#include "guidance/inputs.h"
#include "module/control_rows.h"
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/host_events.h"
#include "module/reset.h"
#include "resources/bitmaps.h"
#include "state/power.h"
#include "state/state.h"

namespace cv {
namespace {

namespace in = guidance_input;
using sound::id;

enum mode : u8 { mode_man = 0, mode_vor_loc = 1, mode_auto_app = 2, mode_man_gs = 3 };
enum system_selector : u8 { system_a = 0, system_b = 1, system_ab = 2 };
enum heading_switch : u8 { lever_up = 0, heading_centre = 1, heading_sel = 2 };
enum pitch_selector : u8 { pitch_turb = 0, pitch_off = 1, pitch_alt_hold = 2 };

constexpr u8 release_timer_full = 8;
constexpr u8 spring_back_pass = 7;
constexpr u8 column_click_timer_full = 10;
constexpr i32 dead_band = 99;
constexpr f64 bank_per_wheel = 0.00025;
constexpr f64 bank_limit = 35.0;
constexpr f64 wings_level_within = 5.0;
constexpr f64 aileron_per_degree = 4000.0;
constexpr f64 aileron_limit = 12000.0;
constexpr f64 column_per_degree = 98304.0;
constexpr f64 pitch_target_lo = -20.0;
constexpr f64 pitch_target_hi = 30.0;
constexpr f64 vs_per_degree = 3000.0;
constexpr i32 capture_window = 81;
constexpr f64 glideslope_vs_lo = -2500.0;
constexpr f64 glideslope_vs_hi = 250.0;
constexpr f64 turb_vs_limit = 200.0;

constexpr id ap_sounds[] = {id::paddle_on,     id::paddle_off,   id::paddles_off, id::ap_click1,
                            id::ap_click2,     id::ap_alt_on,    id::ap_alt_off,  id::ap_hdg,
                            id::ap_mode_right, id::ap_mode_left, id::ap_sys};

// What the panel read of the host at the start of the pass.
struct ap_inputs {
  bool master = false;
  bool approach_hold = false;  // 105
  bool heading_hold = false;   // 106
  bool altitude_hold = false;  // 108
  bool nav_hold = false;       // 112
  bool pitch_hold = false;     // 120
  f64 course_needle = 0.0;
  f64 glideslope = 0.0;
  f64 glideslope_received = 0.0;
  f64 signal = 0.0;
  f64 airspeed = 0.0;
  f64 vs_raw = 0.0;
  f64 altitude = 0.0;
  f64 pitch = 0.0;
  bool gps_drives = false;
  f64 gps_cross_track = 0.0;
  bool gps_leg = false;
  bool localizer = false;
};

struct ap_gauge_state {
  ap_inputs host;
  bool wheel_displaced = false;  // the previous pass's dead-band test
  // The column's dead-band state on alternate passes; a change shows as the two differing.
  i32 column_slot[2] = {0, 0};
  u32 column_phase = 0;
  bool column_changed = false;
};
CV_PRIVATE_STATE(ap_gauge_state, ap_gauge);

guidance_state& g = guidance;

void play(id s) { sound::play(s, sound::once); }
void send(u32 event, u32 value = 0) { panel::trigger_key_event(event, value); }
bool ac_generator_power() { return ac_powered(); }

void refresh_inputs() {
  ap_inputs& h = ap_gauge.host;
  h.master = in::on(input::autopilot_master);
  h.approach_hold = in::on(input::autopilot_approach_hold);
  h.heading_hold = in::on(input::autopilot_heading_hold);
  h.altitude_hold = in::on(input::autopilot_altitude_hold);
  h.nav_hold = in::on(input::autopilot_nav_hold);
  h.pitch_hold = in::on(input::autopilot_pitch_hold);
  h.course_needle = in::deviation(input::nav1_course_deviation);
  h.glideslope = in::deviation(input::glideslope_deviation);
  h.glideslope_received = in::read(input::nav1_glideslope_received, -10.0, 10.0);
  h.signal = in::read(input::nav1_signal, -1.0e6, 1.0e6);
  h.airspeed = in::airspeed(input::indicated_airspeed_kt);
  h.vs_raw = in::vs_raw(input::vertical_speed_raw);
  h.altitude = in::altitude(input::altitude_ft);
  h.pitch = in::pitch_deg(input::pitch_attitude_deg);
  h.gps_drives = in::on(input::gps_drives_nav);
  h.gps_cross_track = in::deviation(input::gps_cross_track);
  h.gps_leg = in::on(input::gps_active_leg);
  h.localizer = in::on(input::nav1_localizer);
}

// A mouse action may come before the first pass: what it captures is read now.
void refresh_capture_inputs() {
  ap_inputs& h = ap_gauge.host;
  h.master = in::on(input::autopilot_master);
  h.vs_raw = in::vs_raw(input::vertical_speed_raw);
  h.altitude = in::altitude(input::altitude_ft);
  h.pitch = in::pitch_deg(input::pitch_attitude_deg);
}

f64 bank() { return clamp_f64(finite_or(services.bank_deg, 0.0), -180.0, 180.0); }
f64 host_vs_fpm() { return ap_gauge.host.vs_raw * in::fpm_per_vs_raw; }
void hold_pitch_target(f64 target) { g.ap_pitch_target = clamp_f64(target, pitch_target_lo, pitch_target_hi); }

void capture_pitch() {
  g.ap_vs_reference = host_vs_fpm();
  hold_pitch_target(ap_gauge.host.pitch);
}

// The host autopilot then holds that vertical speed.
void send_vertical_speed(f64 fpm) {
  g.ap_vs_command = fpm;
  const u32 v = static_cast<u32>(saturate<i32>(fpm));
  send(event::ap_altitude_set);
  send(event::ap_vs_arm);
  send(event::ap_vs_value, v);
  send(event::ap_vs_value_2, v);
  send(event::ap_vs_engage, v);
  send(event::ap_vs_commit);
}

void centre_heading_switch() {
  if (g.ap_heading_switch == heading_centre) return;
  g.ap_heading_switch = heading_centre;
  play(id::ap_hdg);
}

void release_pitch_selector_to_off() {
  if (g.ap_pitch_selector == pitch_off) return;
  g.ap_pitch_selector = pitch_off;
  play(id::ap_alt_off);
}

void release_tracking() {
  send(event::ap_track_release);
  send(event::ap_track_release_2);
}

// 2
void master_off() {
  const ap_inputs& h = ap_gauge.host;
  if (h.master) return;
  if (g.ap_engage_a != 0 && g.ap_engage_b != 0) play(id::paddles_off);
  if (g.ap_engage_a != 0 || g.ap_engage_b != 0) play(id::paddle_off);
  if (g.ap_engage_b != 0) {
    g.ap_engage_b = 0;
    send(event::ap_roll_release);
    g.ap_disconnect_warning = 1;
    g.ap_mode_selector = mode_man;
  }
  if (g.ap_engage_a != 0) {
    g.ap_engage_a = 0;
    g.ap_disconnect_warning = 1;
  }
  if (g.ap_mode_release_timer < release_timer_full) {
    if (++g.ap_mode_release_timer == spring_back_pass) play(id::ap_mode_left);
  } else {
    g.ap_mode_selector = mode_man;
  }
  g.ap_course_captured = 0;
  common.ap_dc_isolation = 0;
  if (h.heading_hold) send(event::ap_heading_hold_off);
  if (h.altitude_hold) send(event::ap_altitude_release);
  if (h.nav_hold) send(event::ap_nav_release);
  if (h.pitch_hold) send(event::ap_pitch_release);
  if (h.approach_hold) release_tracking();
}

// 3
void pitch_interlock() {
  const bool pitch_unavailable =
      g.ap_system_selector == system_a || g.ap_system_selector == system_ab || guidance.stab_trim_ap_cutout != 0;
  if (pitch_unavailable && g.ap_engage_a != 0) {
    g.ap_engage_a = 0;
    play(id::paddle_off);
  }
}

// 4
void master_and_paddles() {
  const ap_inputs& h = ap_gauge.host;
  if (h.master && g.ap_engage_a == 0 && g.ap_engage_b == 0) {
    send(event::autopilot_master_toggle);
    g.ap_disconnect_warning = g.ap_disconnect_warning != 0 ? 0 : 1;
  }
  if (g.ap_engage_b == 0 && g.ap_heading_switch != heading_centre) centre_heading_switch();
  if (g.ap_heading_switch == heading_centre && h.heading_hold) send(event::ap_heading_hold_off);
}

// 5
void pitch_channel_off() {
  const ap_inputs& h = ap_gauge.host;
  if (g.ap_engage_a != 0) return;
  if (h.altitude_hold) send(event::ap_altitude_hold_off);
  if (h.pitch_hold) send(event::ap_pitch_release);
  if (g.ap_pitch_selector == pitch_turb || g.ap_pitch_selector == pitch_alt_hold) {
    if (g.ap_pitch_release_timer < release_timer_full) ++g.ap_pitch_release_timer;
    if (g.ap_pitch_release_timer == spring_back_pass) release_pitch_selector_to_off();
  }
}

// 6
void engaged_clears_warning() {
  if (g.ap_engage_a != 0 || g.ap_engage_b != 0) g.ap_disconnect_warning = 0;
}

bool nav_signal() { return ap_gauge.host.signal > 0.0; }

// 7 and 8
void captures_lost() {
  if (!nav_signal()) g.ap_course_captured = 0;
  if (g.ap_mode_selector == mode_man || g.ap_mode_selector == mode_vor_loc || services.nav1_ils_tuned == 0 ||
      !nav_signal()) {
    common.ap_dc_isolation = 0;
  }
}

// 9
void wheel_dead_band() {
  const bool displaced = std::abs(static_cast<i32>(g.aileron_axis_input)) > dead_band;
  g.ap_wheel_changed = displaced != ap_gauge.wheel_displaced ? 1 : 0;
  g.ap_wheel_centred = displaced ? 0 : 1;
  ap_gauge.wheel_displaced = displaced;
}

// 10
void wheel_steering() {
  if (!ac_generator_power()) return;
  const f64 b = bank();
  if (g.ap_wheel_centred == 0) {
    g.ap_bank_target = clamp_f64(b - bank_per_wheel * g.aileron_axis_input, -bank_limit, bank_limit);
  } else if (g.ap_heading_switch == heading_centre && b > -wings_level_within && b < wings_level_within) {
    g.ap_bank_target = 0.0;
  } else if (g.ap_wheel_changed != 0) {
    g.ap_bank_target = clamp_f64(b, -bank_limit, bank_limit);
  }
}

// 11
void roll_drive() {
  if (g.ap_engage_b != 0 && g.ap_mode_selector == mode_man && g.ap_course_captured == 0 &&
      g.ap_heading_switch != heading_sel) {
    common.ap_aileron_drive = 1;
    common.ap_aileron_cmd = clamp_f64((bank() - g.ap_bank_target) * aileron_per_degree, -aileron_limit, aileron_limit);
  } else {
    common.ap_aileron_drive = 0;
  }
}

// 12
void man_mode() {
  if (g.ap_mode_selector != mode_man) return;
  const ap_inputs& h = ap_gauge.host;
  if (h.nav_hold || h.approach_hold) release_tracking();
  common.ap_dc_isolation = 0;
}

void capture_course() {
  g.ap_course_captured = 1;
  centre_heading_switch();
}

// 13
void course_modes() {
  if (g.ap_mode_selector != mode_vor_loc && g.ap_mode_selector != mode_auto_app) return;
  const ap_inputs& h = ap_gauge.host;
  if (!h.nav_hold && !h.gps_drives) {
    send(event::ap_nav_track);
  } else if (g.ap_mode_selector == mode_vor_loc && !h.approach_hold && h.gps_drives) {
    send(event::ap_gps_track);
  }
  const i32 d = in::course_deviation(h.gps_drives, h.gps_cross_track, h.course_needle);
  const bool valid_source = h.gps_drives ? h.gps_leg : nav_signal();
  if (valid_source && d > -capture_window && d < capture_window) capture_course();
}

// 14
void man_gs_course() {
  if (g.ap_mode_selector != mode_man_gs) return;
  if (!ap_gauge.host.approach_hold) send(event::ap_nav_track);
  if (nav_signal()) capture_course();
}

// 15
void column_dead_band() {
  const i32 e = g.elevator_axis_input;
  g.ap_column_centred = (e >= -dead_band && e <= dead_band) ? 1 : 0;
  ap_gauge.column_phase ^= 1u;
  ap_gauge.column_slot[ap_gauge.column_phase] = g.ap_column_centred;
  ap_gauge.column_changed = ap_gauge.column_slot[0] != ap_gauge.column_slot[1];
  if (g.ap_column_click_timer < column_click_timer_full) ++g.ap_column_click_timer;
}

bool column_click_due() {
  return common.sounds_enabled != 0 && g.ap_system_selector == system_b &&
         g.ap_column_click_timer == column_click_timer_full;
}

// 16
void column_change() {
  if (!ap_gauge.column_changed || !ac_generator_power()) return;
  if (g.ap_column_centred != 0) {
    if (g.ap_engage_a == 0 && column_click_due()) {
      play(id::ap_click2);
      g.ap_column_click_timer = 0;
    } else {
      capture_pitch();
    }
  } else if (g.ap_engage_a == 0 && column_click_due()) {
    play(id::ap_click1);
    g.ap_column_click_timer = 0;
  }
}

// 17
void pitch_law() {
  if (g.ap_engage_a == 0 || common.ap_dc_isolation != 0 || g.ap_pitch_selector != pitch_off) return;
  if (g.ap_column_centred == 0) hold_pitch_target(g.ap_pitch_target - g.elevator_axis_input / column_per_degree);
  send_vertical_speed((ap_gauge.host.pitch - g.ap_pitch_target) * vs_per_degree + g.ap_vs_reference);
}

void fly_glideslope() {
  const ap_inputs& h = ap_gauge.host;
  g.ap_vs_reference = clamp_f64(-5.0 * h.airspeed - 6.0 * h.glideslope, glideslope_vs_lo, glideslope_vs_hi);
  send_vertical_speed(g.ap_vs_reference);
}

// 18
void auto_app_glideslope() {
  if (g.ap_mode_selector != mode_auto_app) return;
  const ap_inputs& h = ap_gauge.host;
  const bool capture =
      h.glideslope_received == 1.0 && live(electrical.dc_standby_bus) && h.localizer && h.glideslope > -1.0;
  if (capture && common.ap_dc_isolation == 0) {
    release_pitch_selector_to_off();
    if (h.altitude_hold) send(event::ap_altitude_release);
    common.ap_dc_isolation = 1;
  }
  if (common.ap_dc_isolation != 0) fly_glideslope();
}

// 19
void man_gs_glideslope() {
  if (g.ap_mode_selector != mode_man_gs) return;
  release_pitch_selector_to_off();
  common.ap_dc_isolation = 1;
  fly_glideslope();
}

// 20
void turb_limit() {
  if (g.ap_pitch_selector == pitch_turb)
    g.ap_vs_reference = clamp_f64(g.ap_vs_reference, -turb_vs_limit, turb_vs_limit);
}

void draw_pass() {
  refresh_inputs();
  master_off();
  pitch_interlock();
  master_and_paddles();
  pitch_channel_off();
  engaged_clears_warning();
  captures_lost();
  wheel_dead_band();
  wheel_steering();
  roll_drive();
  man_mode();
  course_modes();
  man_gs_course();
  column_dead_band();
  column_change();
  pitch_law();
  auto_app_glideslope();
  man_gs_glideslope();
  turb_limit();
}

void install() {
  for (id s : ap_sounds) sound::load(s);
  // The panel starts with the host autopilot off.
  if (g.ap_engage_a == 0 && g.ap_engage_b == 0 && in::on(input::autopilot_master)) send(event::autopilot_off);
}

void kill() {
  for (id s : ap_sounds) sound::free(s);
}

void CV_HOSTCALL ap_callback(gauge_header*, i32 service, u32) {
  switch (service) {
    case abi::service_pre_install: install(); break;
    case abi::service_pre_draw: draw_pass(); break;
    case abi::service_pre_kill: kill(); break;
    default: break;
  }
}

void master_on_if_off() {
  if (!ap_gauge.host.master) send(event::autopilot_master_toggle);
}

void engage_roll() {
  g.ap_bank_target = clamp_f64(bank(), -bank_limit, bank_limit);
  g.ap_engage_b = 1;
  play(id::paddle_on);
}

void ail_paddle(bool, u32) {
  refresh_capture_inputs();
  if (g.ap_engage_b == 0 && g.ap_wheel_centred != 0) {
    engage_roll();
    master_on_if_off();
  } else {
    g.ap_engage_b = 0;
    send(event::ap_roll_release);
    g.ap_mode_selector = mode_man;
    g.ap_course_captured = 0;
    if (g.ap_engage_a == 0 && ap_gauge.host.master) send(event::autopilot_master_toggle);
  }
}

void elev_paddle(bool, u32) {
  refresh_capture_inputs();
  const bool on_b = g.ap_system_selector == system_b;
  const bool alone = g.ap_engage_b == 0 && g.ap_wheel_centred != 0 && g.ap_column_centred != 0 && on_b;
  const bool with_roll = g.ap_engage_b != 0 && on_b;
  if (g.ap_engage_a == 0 && (alone || with_roll)) {
    g.ap_engage_a = 1;
    if (alone) master_on_if_off();
  } else {
    g.ap_engage_a = 0;
  }
  capture_pitch();
}

void both_paddles(bool, u32) {
  refresh_capture_inputs();
  if (g.ap_engage_a == 0 && g.ap_column_centred != 0) {
    g.ap_engage_a = 1;
    if (g.ap_engage_b == 0 && g.ap_wheel_centred != 0) engage_roll();
    master_on_if_off();
  } else {
    g.ap_engage_a = 0;
    if (g.ap_engage_b != 0) {
      g.ap_engage_b = 0;
      send(event::ap_roll_release);
      g.ap_course_captured = 0;
      if (ap_gauge.host.master) send(event::autopilot_master_toggle);
    }
  }
  capture_pitch();
}

void move_mode(i32 step) {
  const i32 to = g.ap_mode_selector + step;
  if (to < mode_man || to > mode_man_gs) return;
  g.ap_mode_selector = static_cast<u8>(to);
  g.ap_mode_release_timer = 0;
  g.ap_course_captured = 0;
  common.ap_dc_isolation = 0;
  play(step < 0 ? id::ap_mode_left : id::ap_mode_right);
}
void mode_left(bool, u32) { move_mode(-1); }
void mode_right(bool, u32) { move_mode(1); }

void move_system(i32 step) {
  const i32 to = g.ap_system_selector + step;
  if (to < system_a || to > system_ab) return;
  g.ap_system_selector = static_cast<u8>(to);
  if (powered_above_20(electrical.ac_bus_1) || powered_above_20(electrical.ac_bus_2)) play(id::ap_sys);
}
void system_left(bool, u32) { move_system(-1); }
void system_right(bool, u32) { move_system(1); }

void heading_up(bool, u32) {
  if (g.ap_heading_switch > lever_up) {
    --g.ap_heading_switch;
    play(id::ap_hdg);
  }
  if (g.ap_heading_switch == lever_up || g.ap_heading_switch == heading_centre) {
    send(event::ap_heading_hold_off);
    g.ap_bank_target = clamp_f64(bank(), -bank_limit, bank_limit);
  }
}
void heading_down(bool, u32) {
  if (g.ap_heading_switch < heading_sel) {
    ++g.ap_heading_switch;
    play(id::ap_hdg);
  }
  if (g.ap_heading_switch == heading_sel) send(event::ap_heading_hold_on);
}

void pitch_left(bool, u32) {
  refresh_capture_inputs();
  if (g.ap_pitch_selector > pitch_turb) {
    --g.ap_pitch_selector;
    g.ap_pitch_release_timer = 0;
    play(g.ap_pitch_selector == pitch_off ? id::ap_alt_off : id::ap_alt_on);
  }
  if (g.ap_pitch_selector == pitch_turb || g.ap_pitch_selector == pitch_off) {
    capture_pitch();
    send(event::ap_altitude_set);
  }
}
void pitch_right(bool, u32) {
  refresh_capture_inputs();
  if (g.ap_pitch_selector < pitch_alt_hold) {
    ++g.ap_pitch_selector;
    g.ap_pitch_release_timer = 0;
    play(g.ap_pitch_selector == pitch_alt_hold ? id::ap_alt_on : id::ap_alt_off);
  }
  if (g.ap_pitch_selector == pitch_alt_hold) {
    send(event::ap_altitude_set, static_cast<u32>(saturate<i32>(ap_gauge.host.altitude)));
    send(event::ap_altitude_hold_on);
  }
}

f64 CV_HOSTCALL ail_icon(abi::element_icon*) { return g.ap_engage_b != 0 ? 1.0 : 0.0; }
f64 CV_HOSTCALL elev_icon(abi::element_icon*) { return g.ap_engage_a != 0 ? 1.0 : 0.0; }
f64 CV_HOSTCALL heading_icon(abi::element_icon*) { return g.ap_heading_switch; }
f64 CV_HOSTCALL mode_icon(abi::element_icon*) { return g.ap_mode_selector; }
f64 CV_HOSTCALL pitch_icon(abi::element_icon*) { return g.ap_pitch_selector; }
f64 CV_HOSTCALL system_icon(abi::element_icon*) { return g.ap_system_selector; }

// Knobs and paddles lie over the panel: their black is clear.
inline constexpr u32 over = abi::image_use_transparency;

struct parts {
  abi::element_static_image face = static_image(bitmap::ap_panel, 0, 0);
  abi::element_icon ail_element = icon(bitmap::ap_ail_paddle, 148, 16, 2, ail_icon, nullptr, over);
  abi::element_icon elev_element = icon(bitmap::ap_elev_paddle, 198, 16, 2, elev_icon, nullptr, over);
  abi::element_icon heading_element = icon(bitmap::ap_heading_switch, 95, 52, 3, heading_icon, nullptr, over);
  abi::element_icon mode_element = icon(bitmap::ap_mode_selector, 24, 24, 5, mode_icon, nullptr, over);
  abi::element_icon pitch_element = icon(bitmap::ap_pitch_selector, 224, 25, 3, pitch_icon, nullptr, over);
  abi::element_icon system_element = icon(bitmap::ap_system_selector, 92, 18, 3, system_icon, nullptr, over);
};
using chain_type =
    element_chain<parts, &parts::face, &parts::ail_element, &parts::elev_element, &parts::heading_element,
                  &parts::mode_element, &parts::pitch_element, &parts::system_element>;
chain_type chain;

// Every control sounds from its own routine.
using rows::push;
using rows::tip;
using rows::sound_rule::silent;
constexpr rows::control controls[] = {
    tip("A/P AIL paddle: engages the roll channel (wheel centred) / releases it",
        push({148, 16, 26, 66}, ail_paddle, silent)),
    tip("A/P ENGAGE, both paddles: engage (wheel and column centred) / release both",
        push({174, 16, 24, 66}, both_paddles, silent)),
    tip("A/P ELEV paddle: engages pitch (column centred, system B) / releases it",
        push({198, 16, 26, 66}, elev_paddle, silent)),
    tip("A/P mode selector: click to turn left (MAN, VOR LOC, AUTO APP, MAN G/S)",
        push({24, 24, 22, 56, abi::cursor_downarrow}, mode_left, silent)),
    tip("A/P mode selector: click to turn right (MAN, VOR LOC, AUTO APP, MAN G/S)",
        push({46, 24, 22, 56, abi::cursor_uparrow}, mode_right, silent)),
    tip("A/P system selector: click to turn left (A, B, AB)",
        push({92, 18, 18, 32, abi::cursor_downarrow}, system_left, silent)),
    tip("A/P system selector: click to turn right (A, B, AB)",
        push({110, 18, 18, 32, abi::cursor_uparrow}, system_right, silent)),
    tip("A/P heading switch: one position up, toward OFF (heading hold off)",
        push({95, 52, 30, 14}, heading_up, silent)),
    tip("A/P heading switch: one position down, toward SEL (heading hold at SEL)",
        push({95, 80, 30, 14}, heading_down, silent)),
    tip("A/P pitch selector: click to turn left (TURB, OFF, ALT HOLD)",
        push({224, 25, 20, 50, abi::cursor_downarrow}, pitch_left, silent)),
    tip("A/P pitch selector: click to turn right (TURB, OFF, ALT HOLD)",
        push({244, 25, 20, 50, abi::cursor_uparrow}, pitch_right, silent)),
};
auto mouse = rows::mouse_list<controls, std::size(controls)>();

}  // namespace

abi::gauge_header gauges::ap = make_gauge_header("ap", chain.list, mouse.data(), ap_callback);

}  // namespace cv
