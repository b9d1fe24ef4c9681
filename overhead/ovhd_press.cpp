// The pressurisation controller: FLT ALT, CAB ALT and LAND ALT knobs with their drums,
// the rate knob, the mode selector, FLT/GRD, the outflow valve switch and meter, and the
// controller's lights.
#include "alerting/sound.h"
#include "module/control_rows.h"
#include "module/gauges.h"
#include "module/reset.h"
#include "overhead/elements.h"
#include "resources/bitmaps.h"
#include "state/state.h"

namespace cv {
namespace {

using namespace overhead;
using namespace rows;

constexpr i32 flt_alt_cap = 37000;
constexpr i32 flt_alt_cap_dash_9 = 35000;
constexpr u8 dash_9 = 9;
constexpr i32 cab_alt_cap = 15000;
constexpr i32 land_alt_cap = 18000;
constexpr i32 rate_floor = 100;
constexpr i32 rate_cap = 1500;
constexpr i32 mode_cap = 4;
constexpr i32 fine_step = 100;
constexpr i32 coarse_step = 1000;
constexpr u8 outflow_close = 2;
constexpr u8 outflow_open = 1;
constexpr u8 outflow_settled = 4;
constexpr u8 manual_modes_from = 3;

struct press_private {
  u8 flt_alt_knob_frame = 0;
  u8 outflow_switch_picture = 0;
  u8 outflow_switch_timer = outflow_settled;
};
CV_PRIVATE_STATE(press_private, knobs);

i32 flt_alt_limit() { return engines.engine_variant == dash_9 ? flt_alt_cap_dash_9 : flt_alt_cap; }
void flt_alt_turned(bool moved, u32) {
  if (moved) knobs.flt_alt_knob_frame = knobs.flt_alt_knob_frame != 0 ? 0 : 1;
}
void controller_reset(bool, u32) {
  pneumatics.press_reset_request = 1;
  pneumatics.press_cruise_reached = 0;
}
// A click starts a manual command, the next click ends it.
template <u8 Command>
void outflow(bool, u32) {
  if (pneumatics.press_outflow_cmd == 0) {
    pneumatics.press_outflow_cmd = Command;
    knobs.outflow_switch_picture = Command;
    knobs.outflow_switch_timer = 0;
  } else {
    pneumatics.press_outflow_cmd = 0;
  }
}

// The switch returns to centre on the fourth update after a click; commands count only
// in the manual modes.
void outflow_switch_update() {
  if (knobs.outflow_switch_timer < outflow_settled) ++knobs.outflow_switch_timer;
  if (pneumatics.press_mode_active < manual_modes_from) pneumatics.press_outflow_cmd = 0;
  if (knobs.outflow_switch_timer == outflow_settled) knobs.outflow_switch_picture = 0;
}

constexpr pneumatics_state& p = pneumatics;
constexpr box knob_left(i16 x, i16 y) { return {x, y, 11, 25, abi::cursor_downarrow, either_repeat}; }
constexpr box knob_right(i16 x, i16 y) { return {x, y, 11, 25, abi::cursor_uparrow, either_repeat}; }
constexpr control controls[] = {
    tip("FLT ALT: lower, left click 100 ft, right click 1000 ft",
        step_down(knob_left(28, 82), p.press_flt_alt, 0, flt_alt_cap, sound_rule::click, fine_step, coarse_step,
                  flt_alt_turned)),
    tip("FLT ALT: higher, left click 100 ft, right click 1000 ft",
        step_up(knob_right(62, 82), p.press_flt_alt, 0, flt_alt_cap, sound_rule::click, fine_step, coarse_step,
                flt_alt_turned, flt_alt_limit)),
    tip("FLT ALT knob: push to reset the controller (AUTO FAIL, OFF SCHED)", push({39, 82, 23, 25}, controller_reset)),
    tip("CAB ALT: lower, left click 100 ft, right click 1000 ft",
        step_down(knob_left(39, 145), p.press_cabin_alt_setting, 0, cab_alt_cap, sound_rule::click, fine_step,
                  coarse_step)),
    tip("CAB ALT: higher, left click 100 ft, right click 1000 ft",
        step_up(knob_right(50, 145), p.press_cabin_alt_setting, 0, cab_alt_cap, sound_rule::click, fine_step,
                coarse_step)),
    tip("LAND ALT: lower, left click 100 ft, right click 1000 ft",
        step_down(knob_left(102, 113), p.press_land_alt, 0, land_alt_cap, sound_rule::click, fine_step, coarse_step)),
    tip("LAND ALT: higher, left click 100 ft, right click 1000 ft",
        step_up(knob_right(113, 113), p.press_land_alt, 0, land_alt_cap, sound_rule::click, fine_step, coarse_step)),
    tip("Cabin RATE knob: slower, 100 ft/min a click",
        step_down({100, 38, 12, 18, abi::cursor_downarrow}, p.press_rate_setting, rate_floor, rate_cap,
                  sound_rule::silent, fine_step, fine_step)),
    tip("Cabin RATE knob: faster, 100 ft/min a click",
        step_up({112, 38, 12, 18, abi::cursor_uparrow}, p.press_rate_setting, rate_floor, rate_cap, sound_rule::silent,
                fine_step, fine_step)),
    tip("Pressurisation mode selector: one position left, toward CHECK",
        step_down({111, 155, 17, 30, abi::cursor_downarrow}, p.press_mode_selector, 0, mode_cap)),
    tip("Pressurisation mode selector: one position right, toward MAN DC",
        step_up({128, 155, 17, 30, abi::cursor_uparrow}, p.press_mode_selector, 0, mode_cap)),
    tip("FLT / GRD switch: FLT / GRD", toggle({36, 176, 29, 12}, p.press_flt_grd_switch)),
    tip("Outflow valve switch: toward CLOSE, a step a click (MAN modes)",
        push({132, 50, 20, 17}, outflow<outflow_close>)),
    tip("Outflow valve switch: toward OPEN, a step a click (MAN modes)",
        push({152, 50, 21, 17}, outflow<outflow_open>)),
};
auto mouse = mouse_list<controls, std::size(controls)>();

bool auto_fail() { return p.press_auto_fail != 0; }
bool off_schedule() { return p.press_off_sched != 0; }
bool standby() { return p.press_mode_active == 2; }
bool manual() { return p.press_mode_active == 3 || p.press_mode_active == 4; }

// A setting outside its knob's range (a cabin altitude loaded below sea level) shows
// the nearest end of the knob's range.
i32 cab_alt_limit() { return cab_alt_cap; }
i32 land_alt_limit() { return land_alt_cap; }
template <i32 pneumatics_state::*Setting, i32 (*Limit)(), i32 Divisor>
f64 CV_HOSTCALL digit(abi::element_moving_image*) {
  const i32 v = pneumatics.*Setting;
  const i32 top = Limit();
  return static_cast<f64>(((v < 0 ? 0 : (v > top ? top : v)) / Divisor) % 10);
}

auto valve_table = table_of(dials::outflow_valve);
auto rate_table = table_of(dials::press_rate);
auto mode_table = table_of(dials::press_mode);

constexpr i32 drum_w = 12;
template <i32 pneumatics_state::*Setting, i32 (*Limit)(), i32 Divisor>
constexpr abi::element_moving_image drum(i32 x, i32 y, bool lit) {
  return moving_image(lit ? bitmap::press_drum : bitmap::press_drum_unlit, x, y, 0, 0, nullptr, 0, 9,
                      digit<Setting, Limit, Divisor>, nullptr, lit ? lights::self_lit : 0u);
}
// A setting's three drums, ten thousands to hundreds, lit or unlit.
template <i32 pneumatics_state::*Setting, i32 (*Limit)()>
constexpr std::array<abi::element_moving_image, 3> drums_of(i32 x, i32 y, bool lit) {
  return {drum<Setting, Limit, 10000>(x, y, lit), drum<Setting, Limit, 1000>(x + drum_w, y, lit),
          drum<Setting, Limit, 100>(x + 2 * drum_w, y, lit)};
}
constexpr auto flt_alt_drums = drums_of<&pneumatics_state::press_flt_alt, flt_alt_limit>;
constexpr auto cab_alt_drums = drums_of<&pneumatics_state::press_cabin_alt_setting, cab_alt_limit>;
constexpr auto land_alt_drums = drums_of<&pneumatics_state::press_land_alt, land_alt_limit>;

struct parts {
  abi::element_static_image face = static_image(bitmap::ovhd_press_face, 0, 0);
  abi::element_static_image overlay = lighting_overlay(bitmap::ovhd_press_overlay);
  // The mode selector's marks are printed on the panel.
  abi::element_static_image meter_faces[2] = {dial_face(dials::outflow_valve), dial_face(dials::press_rate)};
  abi::element_icon pictures[3] = {
      picture_icon(bitmap::flt_alt_knob, 28, 82, 2, picture<&knobs, &press_private::flt_alt_knob_frame>),
      picture_icon(bitmap::flt_grd_switch, 36, 176, 2, picture<&pneumatics, &pneumatics_state::press_flt_grd_switch>),
      picture_icon(bitmap::outflow_switch, 132, 50, 3, picture<&knobs, &press_private::outflow_switch_picture>),
  };
  abi::element_icon lamps[4] = {
      light_icon(bitmap::auto_fail, 4, 4, light<auto_fail>),
      light_icon(bitmap::off_sched_descent, 4, 26, light<off_schedule>),
      light_icon(bitmap::standby_light, 46, 4, light<standby>),
      light_icon(bitmap::manual_light, 46, 26, light<manual>),
  };
  abi::element_needle valve[2] = {
      meter_needle(dials::outflow_valve, reading<&pneumatics, &pneumatics_state::manual_rate>, valve_table, true, true),
      meter_needle(dials::outflow_valve, reading<&pneumatics, &pneumatics_state::manual_rate>, valve_table, false,
                   true)};
  // The rate and mode pointers look the same lit or unlit.
  abi::element_needle pointers[2] = {
      meter_pointer(dials::press_rate, reading<&pneumatics, &pneumatics_state::press_rate_setting>, rate_table),
      meter_pointer(dials::press_mode, reading<&pneumatics, &pneumatics_state::press_mode_selector>, mode_table)};
  std::array<abi::element_moving_image, 3> flt_alt_lit = flt_alt_drums(32, 60, true);
  std::array<abi::element_moving_image, 3> flt_alt_unlit = flt_alt_drums(32, 60, false);
  std::array<abi::element_moving_image, 3> cab_alt_lit = cab_alt_drums(32, 123, true);
  std::array<abi::element_moving_image, 3> cab_alt_unlit = cab_alt_drums(32, 123, false);
  std::array<abi::element_moving_image, 3> land_alt_lit = land_alt_drums(100, 93, true);
  std::array<abi::element_moving_image, 3> land_alt_unlit = land_alt_drums(100, 93, false);
};
// Lights, then pictures, then meters; the dial face is not one of them but goes right before
// its needles, which it would hide if drawn after them.
using chain_type =
    element_chain<parts, &parts::face, &parts::overlay, &parts::lamps, &parts::pictures, &parts::meter_faces,
                  &parts::valve, &parts::pointers, &parts::flt_alt_lit, &parts::flt_alt_unlit, &parts::cab_alt_lit,
                  &parts::cab_alt_unlit, &parts::land_alt_lit, &parts::land_alt_unlit>;
chain_type chain;

template <auto Lit, auto Unlit>
consteval void add_drum_pairs(lights::lit_unlit* out, u32& at) {
  for (u32 i = 0; i < 3; ++i) out[at++] = {chain_type::step<Lit>(i), chain_type::step<Unlit>(i)};
}
struct pairs_table {
  lights::lit_unlit pair[10]{};
  consteval pairs_table() {
    u32 at = 0;
    pair[at++] = meter_pair<chain_type, &parts::valve>();
    add_drum_pairs<&parts::flt_alt_lit, &parts::flt_alt_unlit>(pair, at);
    add_drum_pairs<&parts::cab_alt_lit, &parts::cab_alt_unlit>(pair, at);
    add_drum_pairs<&parts::land_alt_lit, &parts::land_alt_unlit>(pair, at);
  }
};
constexpr pairs_table meters;

void CV_HOSTCALL press_callback(gauge_header*, i32 service, u32) {
  switch (service) {
    case abi::service_pre_install: sound::load(sound::id::toggle_light); break;
    case abi::service_pre_draw:
      outflow_switch_update();
      draw_lighting(chain, meters.pair);
      break;
    case abi::service_pre_kill: sound::free(sound::id::toggle_light); break;
    default: break;
  }
}

}  // namespace

abi::gauge_header gauges::ovhd_press = make_gauge_header("ovhd_press", chain.list, mouse.data(), press_callback);

}  // namespace cv
