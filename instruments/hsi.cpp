// The captain's horizontal situation indicator: compass card, course arrow and
// deviation bar on NAV1, the GPS or the INS, heading bug, DME and course windows,
// glideslope pointer and flags; the heading and course knobs set the host's values.
#include "instruments/attitude_layout.h"
#include "instruments/instrument_parts.h"
#include "module/control_rows.h"
#include "links/ins.h"
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/host_events.h"
#include "resources/bitmaps.h"
#include "state/power.h"
#include "state/state.h"

namespace cv {
namespace {

namespace in = instruments;

constexpr u8 nav_test_passes = 16;
constexpr u8 nav_flag_test_passes = 15;
constexpr u16 dme_test_passes = 269;
constexpr f64 dme_jump = 10.0;
constexpr f64 dme_rate = 0.4;  // nm a pass
constexpr f64 metres_to_nm = 0.000539;
constexpr f64 gps_distance_limit = 999.0;
constexpr f64 degrees_per_radian = 57.29578;
constexpr f64 gs_parked = -120.0;
constexpr f64 gs_test = 43.0;
constexpr f64 bar_test = 54.0;
constexpr f64 bar_limit = 120.0;
constexpr f64 ins_bar_scale = 25.4;  // needle units per nm of cross-track
constexpr f64 gps_bar_scale = 127.0;

guidance_state& g = guidance;
const electrical_state& e = electrical;


enum class source : u8 { nav, gps, ins };

source nav_source() {
  if (g.ins_nav_selected != 0) return source::ins;
  return in::on(input::gps_drives_nav) ? source::gps : source::nav;
}

f64 correction() { return g.heading_correction; }

f64 CV_HOSTCALL card(abi::element_sprite*) { return g.hsi_heading; }
f64 CV_HOSTCALL course_head(abi::element_needle*) { return g.hsi_course_relative; }
f64 CV_HOSTCALL course_tail(abi::element_needle*) { return g.hsi_course_relative + 180.0; }
f64 CV_HOSTCALL deviation_x(abi::element_sprite*) { return g.hsi_deviation_bar; }
f64 CV_HOSTCALL deviation_turn(abi::element_sprite*) { return g.hsi_course_relative; }
f64 CV_HOSTCALL gs_pointer(abi::element_moving_image*) { return g.hsi_gs_pointer; }

f64 CV_HOSTCALL heading_bug(abi::element_needle*) {
  const f64 bug = g.hsi_heading_bug;
  f64 v = bug - g.hsi_heading + 180.0;
  if (bug < g.hsi_heading) v += 360.0;
  return v;
}

f64 dme_shown() { return clamp_f64(g.hsi_dme_display, 0.0, in::distance_limit); }
f64 CV_HOSTCALL dme_hundreds(abi::element_icon*) { return saturate<i32>(dme_shown() * 0.01); }
f64 CV_HOSTCALL dme_tens(abi::element_icon*) { return saturate<i32>(dme_shown() * 0.1) % 10; }
f64 CV_HOSTCALL dme_units(abi::element_moving_image*) {
  const f64 v = dme_shown();
  return v - 10.0 * saturate<i32>(v * 0.1);
}

f64 shown_course() {
  switch (nav_source()) {
    case source::ins: return g.ins_desired_track;
    case source::gps: return g.gps_track;
    case source::nav: break;
  }
  return g.hsi_course;
}
f64 CV_HOSTCALL course_hundreds(abi::element_icon*) { return decimal_digit_hundreds(shown_course()); }
f64 CV_HOSTCALL course_tens(abi::element_icon*) { return decimal_digit_tens(shown_course()); }
f64 CV_HOSTCALL course_units(abi::element_icon*) { return decimal_digit_units(shown_course()); }

constexpr u32 keyed = abi::image_use_transparency;
constexpr u32 hidden_keyed = element_hidden_flag | keyed;
namespace at = hsi_layout;
constexpr i32 cx = at::cx, cy = at::cy;                 // the card's centre
constexpr f64 bar_pixels = 2.0 * at::dot_step / 127.0;  // full scale at the second dot

constexpr abi::element_sprite deviation_sprite(element_header** next) {
  abi::element_sprite s =
      sprite(bitmap::hsi_deviation_bar, cx, cy, at::bar_w / 2, at::bar_h / 2, radians_per_degree, deviation_turn, next);
  s.update_x_cb = deviation_x;
  s.scale_x = bar_pixels;
  return s;
}

struct parts {
  abi::element_static_image face = static_image(bitmap::hsi_face, 0, 0);
  abi::element_sprite compass =
      sprite(bitmap::hsi_card, cx, cy, at::card_r, at::card_r, -radians_per_degree, card, nullptr);
  abi::element_needle head =
      needle(bitmap::hsi_course_head, cx, cy, at::head_w / 2, at::head_pivot, course_head, nullptr, 0, 0, nullptr);
  abi::element_needle tail =
      needle(bitmap::hsi_course_tail, cx, cy, at::tail_w / 2, at::tail_h - 1, course_tail, nullptr, 0, 0, nullptr);
  abi::element_sprite deviation = deviation_sprite(nullptr);
  abi::element_needle bug =
      needle(bitmap::hsi_heading_bug, cx, cy, at::bug_w / 2, at::bug_pivot, heading_bug, nullptr, 0, 0, nullptr);
  abi::element_icon dme_1 = icon(bitmap::hsi_dme_digit, at::dme_x, at::dme_y, 11, dme_hundreds, nullptr);
  abi::element_icon dme_2 = icon(bitmap::hsi_dme_digit, at::dme_x + at::drum_w, at::dme_y, 11, dme_tens, nullptr);
  abi::element_moving_image dme_3 = moving_image(bitmap::hsi_dme_units, at::dme_x + 2 * at::drum_w, at::dme_y, 0.0, 0.0,
                                                 nullptr, 0.0, 10.0, dme_units, nullptr);
  abi::element_icon course_1 = icon(bitmap::hsi_course_digit, at::course_x, at::course_y, 10, course_hundreds, nullptr);
  abi::element_icon course_2 =
      icon(bitmap::hsi_course_digit, at::course_x + at::drum_w, at::course_y, 10, course_tens, nullptr);
  abi::element_icon course_3 =
      icon(bitmap::hsi_course_digit, at::course_x + 2 * at::drum_w, at::course_y, 10, course_units, nullptr);
  abi::element_static_image to_arrow = static_image(bitmap::hsi_to, cx + 29, cy - 16, nullptr, hidden_keyed);
  abi::element_static_image from_arrow = static_image(bitmap::hsi_from, cx + 29, cy + 8, nullptr, hidden_keyed);
  // Behind its window the range runs from the window's foot: down with the value, as drawn.
  abi::element_moving_image gs_pointer_image = moving_image(bitmap::hsi_gs_pointer, at::gs_x, at::gs_y, 0.0, 0.0,
                                                            nullptr, -gs_parked, gs_parked, gs_pointer, nullptr, keyed);
  abi::element_static_image shutter = static_image(bitmap::hsi_dme_shutter, at::dme_x, at::dme_y);
  abi::element_static_image gs_flag = static_image(bitmap::hsi_gs_flag, 162, 28, nullptr, keyed);
  abi::element_static_image nav_flag = static_image(bitmap::hsi_nav_flag, cx - 46, cy - 25, nullptr, keyed);
};
using chain_type = element_chain<parts, &parts::face, &parts::compass, &parts::head, &parts::tail, &parts::deviation,
                                 &parts::bug, &parts::dme_1, &parts::dme_2, &parts::dme_3, &parts::course_1,
                                 &parts::course_2, &parts::course_3, &parts::to_arrow, &parts::from_arrow,
                                 &parts::gs_pointer_image, &parts::shutter, &parts::gs_flag, &parts::nav_flag>;
chain_type chain;
constexpr u8 to_step = chain_type::step<&parts::to_arrow>();
constexpr u8 from_step = chain_type::step<&parts::from_arrow>();
constexpr u8 shutter_step = chain_type::step<&parts::shutter>();
constexpr u8 gs_flag_step = chain_type::step<&parts::gs_flag>();
constexpr u8 nav_flag_step = chain_type::step<&parts::nav_flag>();

f64 heading_input(abi::module_var& var) { return in::read(var, -in::heading_limit, in::heading_limit); }

// The host's selected heading or course, rounded, with the correction; exactly 360 is north.
i32 rounded_setting(f64 v) { return in::into_359(v == 360.0 ? correction() + 0.5 : v + correction() + 0.5); }

void install() {
  in::refresh_heading_correction();
  g.hsi_heading_bug = rounded_setting(heading_input(input::selected_heading_deg));
  g.hsi_course = rounded_setting(heading_input(input::nav1_selected_course_deg));
}

void read_ins(bool mag) {
  ins::navigation nav{};
  if (!ins::read_navigation(0, &nav)) return;
  g.ins_data_valid = nav.valid != 0 ? 1 : 0;
  if (g.ins_data_valid == 0) return;
  // The INS reports true tracks of -360..360 and distances of any size.
  g.ins_desired_track = wrap_degrees(mag ? nav.desired_track - services.magvar_deg : nav.desired_track);
  g.ins_cross_track = -clamp_f64(nav.cross_track, -in::distance_limit, in::distance_limit);
  g.ins_distance = clamp_f64(nav.distance, 0.0, in::distance_limit);
}

f64 dme_target(source s, bool signal) {
  if (g.dme1_test_timer <= dme_test_passes) return 0.0;
  switch (s) {
    case source::ins: return g.ins_distance;
    case source::gps:
      if (!in::on(input::gps_distance_valid)) return 0.0;
      return min_f64(in::read(input::gps_distance_m, 0.0, 1.0e9) * metres_to_nm, gps_distance_limit);
    case source::nav: {
      const f64 d = in::read(input::nav1_dme_distance_nm, -1.0e9, 1.0e9);
      return signal && d > 0.0 ? min_f64(d, in::distance_limit) : 0.0;
    }
  }
  return 0.0;
}

void dme(source s, bool signal) {
  const bool dme_source = s == source::gps || (s == source::ins && g.ins_data_valid != 0) || g.dme1_power != 0;
  if (live(e.ac_bus_1) && dme_source) g.hsi_dme_target = dme_target(s, signal);
  const f64 t = g.hsi_dme_target;
  f64 d = clamp_f64(g.hsi_dme_display, t - dme_jump, t + dme_jump);
  if (d > t + dme_rate) {
    d -= dme_rate;
  } else if (d < t - dme_rate) {
    d += dme_rate;
  } else {
    d = t;
  }
  g.hsi_dme_display = d;
  g.hsi_dme_settled = d == t ? 1 : 0;
}

f64 gs_target(bool instrument_power, bool received) {
  if (!instrument_power || !received) return gs_parked;
  if (g.nav1_test_down_timer < nav_test_passes) return -gs_test;
  if (g.nav1_test_up_timer < nav_test_passes) return gs_test;
  return in::read(input::glideslope_deviation, -in::deviation_limit, in::deviation_limit);
}

f64 bar_target(source s) {
  if (s == source::ins) return g.ins_cross_track * ins_bar_scale;
  if (s == source::gps)
    return in::read(input::gps_cross_track, -in::deviation_limit, in::deviation_limit) * gps_bar_scale;
  if (g.nav1_test_down_timer < nav_test_passes) return -bar_test;
  if (g.nav1_test_up_timer < nav_test_passes) return bar_test;
  return in::read(input::nav1_course_deviation, -in::deviation_limit, in::deviation_limit);
}

void flags_and_arrows(const chain_view& root, source s, f64 nav_signal, bool received, f64 power) {
  const bool nav = s == source::nav;
  const bool signal = finite_or(nav_signal, 0.0) > 0.0;
  const bool ils = services.nav1_ils_tuned != 0;
  set_element_shown(root, gs_flag_step, !((received && power != 0.0) || !ils || !nav));

  const bool has_signal = host_flag(nav_signal) || !nav;
  const bool nav_ok = live(e.dc_standby_bus) && live(e.xfr_bus_1) && has_signal &&
                      g.nav1_test_flag_timer > nav_flag_test_passes && (s != source::ins || g.ins_data_valid != 0);
  set_element_shown(root, nav_flag_step, !nav_ok);

  const f64 to_from = in::read(input::nav1_to_from, -10.0, 10.0);
  const bool arrows = power > 0.0 && signal && in::read(input::nav1_localizer, -10.0, 10.0) != 1.0 && nav;
  set_element_shown(root, to_step, arrows && to_from == 1.0);
  set_element_shown(root, from_step, arrows && to_from == 2.0);
}

void draw(const chain_view& root) {
  in::refresh_heading_correction();
  const f64 c = correction();
  const f64 course_setting = heading_input(input::nav1_selected_course_deg);
  g.hsi_course = rounded_setting(course_setting);
  g.gps_track = wrap_degrees(in::read(input::gps_track_rad, -1.0e4, 1.0e4) * degrees_per_radian + c);
  g.hsi_heading = wrap_degrees(heading_input(input::heading_deg) + c);
  g.hsi_heading_bug = in::into_359(heading_input(input::selected_heading_deg) + c);
  read_ins(g.compass_true_selected == 0);

  const source s = nav_source();
  const f64 power = in::read(input::instrument_power, -1.0e6, 1.0e6);
  // Each input once a draw, though several parts of the picture read it.
  const f64 nav_signal = panel::refresh(input::nav1_signal);
  const bool signal = finite_or(nav_signal, 0.0) > 0.0;
  const bool gs_received = panel::refresh(input::nav1_glideslope_received) == 1.0;
  flags_and_arrows(root, s, nav_signal, gs_received, power);
  dme(s, signal);
  set_element_shown(root, shutter_step, !(power > 0.0) || g.hsi_dme_target == 0.0 || g.hsi_dme_settled == 0);

  g.hsi_gs_pointer = in::slew_10_1(g.hsi_gs_pointer, gs_target(power != 0.0, gs_received));
  g.hsi_deviation_bar = clamp_f64(in::slew_10_1(g.hsi_deviation_bar, bar_target(s)), -bar_limit, bar_limit);

  f64 course = shown_course();
  if (s == source::nav) course = wrap_degrees(course_setting + c);
  f64 relative = course - g.hsi_heading;
  if (relative < 0.0) relative += 360.0;
  g.hsi_course_relative = relative;
}

void CV_HOSTCALL hsi_callback(gauge_header*, i32 service, u32) {
  switch (service) {
    case abi::service_pre_install: install(); break;
    case abi::service_pre_draw: draw(chain); break;
    default: break;
  }
}

i32 step_of(u32 flags) { return rows::right_click(flags) ? 10 : 1; }

void send_setting(u32 event_id, i32 v) { panel::trigger_key_event(event_id, static_cast<u32>(v == 0 ? 360 : v)); }

// The knobs step what the HSI shows and take the rounded correction off again. With a
// fraction in the correction that value can leave the host's setting where it was or move it
// against the click (a 1 up at 7.6 TRUE); only then the step is taken from the host's setting.
i32 knob_value(i32 shown, i32 by, abi::module_var& setting) {
  const i32 v = in::into_359(static_cast<f64>(shown + by - saturate<i32>(correction() + 0.5)));
  const f64 host = heading_input(setting);
  f64 moved = std::fmod(static_cast<f64>(v) - host, 360.0);
  if (moved > 180.0) moved -= 360.0;
  if (moved <= -180.0) moved += 360.0;
  if (moved * by > 0.0) return v;
  return in::into_359(std::floor(host + 0.5) + by);
}

void turn_heading_bug(i32 by) {
  const i32 v = knob_value(g.hsi_heading_bug, by, input::selected_heading_deg);
  g.hsi_heading_bug = in::into_359(v + correction());
  send_setting(event::heading_bug_set, v);
}

void turn_course(i32 by) {
  if (nav_source() != source::nav) return;
  send_setting(event::nav1_course_set, knob_value(g.hsi_course, by, input::nav1_selected_course_deg));
}

void heading_down(bool, u32 flags) { turn_heading_bug(-step_of(flags)); }
void heading_up(bool, u32 flags) { turn_heading_bug(step_of(flags)); }
void course_down(bool, u32 flags) { turn_course(-step_of(flags)); }
void course_up(bool, u32 flags) { turn_course(step_of(flags)); }

// Both knobs step the host's settings round the dial, silently.
using rows::sound_rule::silent;
constexpr rows::box knob_half(i16 x, i32 cursor) {
  return {x, at::knob_area_y, at::knob_half, at::knob_area_h, cursor, rows::either_repeat};
}
constexpr rows::control controls[] = {
    rows::tip("HDG knob: heading bug left, left click 1 degree, right click 10",
              rows::push(knob_half(0, abi::cursor_downarrow), heading_down, silent)),
    rows::tip("HDG knob: heading bug right, left click 1 degree, right click 10",
              rows::push(knob_half(at::knob_half, abi::cursor_uparrow), heading_up, silent)),
    rows::tip(
        "CRS knob: NAV 1 course down, left click 1 degree, right click 10",
        rows::push(knob_half(static_cast<i16>(at::w - 2 * at::knob_half), abi::cursor_downarrow), course_down, silent)),
    rows::tip("CRS knob: NAV 1 course up, left click 1 degree, right click 10",
              rows::push(knob_half(static_cast<i16>(at::w - at::knob_half), abi::cursor_uparrow), course_up, silent)),
};
auto mouse = rows::mouse_list<controls, std::size(controls)>();

}  // namespace

abi::gauge_header gauges::hsi = make_gauge_header("hsi", chain.list, mouse.data(), hsi_callback);

}  // namespace cv
