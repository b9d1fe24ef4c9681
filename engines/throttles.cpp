// The control stand: trim wheels and indicators, speed brake, thrust, start and flap levers,
// parking brake, stabiliser trim cutouts, horn cutout, and the fire protection panel below.
// The lever gauges (throttles2..4) lie over the lever pictures drawn here.
#include <initializer_list>

#include "alerting/light_rule.h"
#include "alerting/sound.h"
#include "engines/stand_layout.h"
#include "module/control_rows.h"
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/helpers.h"
#include "module/host_events.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "resources/bitmaps.h"
#include "state/power.h"
#include "state/state.h"

namespace cv {
namespace {

inline constexpr u8 test_frames = 16;
inline constexpr u16 fire_count_done = 414;
inline constexpr f64 slider_full = 16383.0;
inline constexpr f64 trim_floor = stand_layout::trim_floor_rad;
enum fire_test : u8 { test_ovht = 0, test_centre = 1, test_fire = 2 };
enum handle_state : u8 { handle_in = 0, handle_pulled = 1, handle_right = 2, handle_left = 3 };

f64 host(abi::module_var& var) { return finite_or(panel::last(var), 0.0); }
bool battery_master_on() { return host(input::battery_master_state) != 0.0; }
bool fuel_at_idle(int engine) {
  return host(engine == 0 ? input::engine_1_fuel_control : input::engine_2_fuel_control) != 0.0;
}
f64 lever_input(abi::module_var& var) { return clamp_f64(host(var), 0.0, slider_full); }

// Element values.
f64 CV_HOSTCALL main_cutout(abi::element_icon*) { return services.stab_trim_cutout != 0 ? 1 : 0; }
f64 CV_HOSTCALL ap_cutout(abi::element_icon*) { return guidance.stab_trim_ap_cutout != 0 ? 1 : 0; }
template <u8 services_state::*Handle>
f64 CV_HOSTCALL handle(abi::element_icon*) {
  const u8 h = services.*Handle;
  return h <= handle_left ? h : 0;
}
f64 CV_HOSTCALL test_switch(abi::element_icon*) {
  return alerting.fire_test_switch <= test_fire ? alerting.fire_test_switch : 1;
}
f64 CV_HOSTCALL ovht_det_1(abi::element_icon*) { return engines.ovht_det_1_switch != 0 ? 1 : 0; }
f64 CV_HOSTCALL ovht_det_2(abi::element_icon*) { return engines.ovht_det_2_switch != 0 ? 1 : 0; }
f64 CV_HOSTCALL parking_brake(abi::element_icon*) { return host(input::parking_brake) > 0.0 ? 1 : 0; }
f64 CV_HOSTCALL start_lever_1(abi::element_icon*) { return fuel_at_idle(0) ? 1 : 0; }
f64 CV_HOSTCALL start_lever_2(abi::element_icon*) { return fuel_at_idle(1) ? 1 : 0; }
f64 CV_HOSTCALL flap_lever(abi::element_slider*) {
  return min_f64(hydraulics.flap_hotkey_detent * 2048.0, slider_full);
}
f64 CV_HOSTCALL speedbrake_lever(abi::element_slider*) {
  return clamp_f64(host(input::speedbrake_handle_position) * slider_full, 0.0, slider_full);
}
f64 CV_HOSTCALL thrust_lever_1(abi::element_slider*) { return lever_input(input::throttle_1_position); }
f64 CV_HOSTCALL thrust_lever_2(abi::element_slider*) { return lever_input(input::throttle_2_position); }
f64 CV_HOSTCALL trim_indicator(abi::element_slider*) {
  return clamp_f64(host(input::elevator_trim_rad), trim_floor, 1.0);
}

// Positions on the stand; the lever gauges sit at these places of the window.
inline constexpr i32 thrust_x = 150, thrust_top = 20, thrust_idle_y = 340;
inline constexpr f64 thrust_scale = -(thrust_idle_y - thrust_top) / slider_full;
inline constexpr i32 speedbrake_x = stand_layout::speedbrake_x, speedbrake_y = stand_layout::speedbrake_y;
inline constexpr f64 speedbrake_scale = stand_layout::speedbrake_travel / slider_full;
inline constexpr i32 flap_x = stand_layout::flap_x, flap_y = stand_layout::flap_y;
inline constexpr f64 flap_scale = stand_layout::flap_travel / slider_full;
inline constexpr i32 trim_y = stand_layout::trim_y;
inline constexpr f64 trim_scale = stand_layout::trim_px_per_rad;  // nose up aft, toward NOSE UP

// The lit legends on clear black: an opaque overlay would black out the stand under it.
abi::element_static_image overlays[4] = {
    lights::lighting_overlay(bitmap::stand_overlay_left, 0, 0),
    lights::lighting_overlay(bitmap::stand_overlay_centre, 150, 0),
    lights::lighting_overlay(bitmap::stand_overlay_right, 400, 0),
    lights::lighting_overlay(bitmap::stand_overlay_fire, 0, 500),
};
abi::element_slider trim_lit[2] = {
    slider(bitmap::trim_indicator_lit, 4, trim_y, 0.0, nullptr, trim_scale, trim_indicator, nullptr,
           abi::image_use_bright | abi::image_use_transparency | element_hidden_flag),
    slider(bitmap::trim_indicator_lit, 526, trim_y, 0.0, nullptr, trim_scale, trim_indicator, nullptr,
           abi::image_use_bright | abi::image_use_transparency | element_hidden_flag),
};
// Switches, levers and pointers lie over the stand: their black is clear.
inline constexpr u32 over = abi::image_use_transparency;
abi::element_slider trim_unlit[2] = {
    slider(bitmap::trim_indicator_unlit, 4, trim_y, 0.0, nullptr, trim_scale, trim_indicator, nullptr, over),
    slider(bitmap::trim_indicator_unlit, 526, trim_y, 0.0, nullptr, trim_scale, trim_indicator, nullptr, over),
};
abi::element_icon icons[11] = {
    icon(bitmap::trim_cutout_switch, 416, 449, 2, main_cutout, nullptr, over),
    icon(bitmap::trim_cutout_switch, 437, 449, 2, ap_cutout, nullptr, over),
    icon(bitmap::fire_handle, 123, 536, 4, handle<&services_state::fire_handle_1>, nullptr, over),
    icon(bitmap::fire_handle, 256, 536, 4, handle<&services_state::fire_handle_apu>, nullptr, over),
    icon(bitmap::fire_handle, 382, 536, 4, handle<&services_state::fire_handle_2>, nullptr, over),
    icon(bitmap::fire_test_switch, 58, 587, 3, test_switch, nullptr, over),
    icon(bitmap::ovht_det_switch, 69, 508, 2, ovht_det_1, nullptr, over),
    icon(bitmap::ovht_det_switch, 339, 508, 2, ovht_det_2, nullptr, over),
    icon(bitmap::parking_brake_lever, 96, 405, 2, parking_brake, nullptr, over),
    icon(bitmap::start_lever, 213, 353, 2, start_lever_1, nullptr, over),
    icon(bitmap::start_lever, 264, 353, 2, start_lever_2, nullptr, over),
};
abi::element_slider levers[6] = {
    slider(bitmap::flap_lever_handle, flap_x, flap_y, 0.0, nullptr, flap_scale, flap_lever, nullptr, over),
    slider(bitmap::speedbrake_lever_handle, speedbrake_x, speedbrake_y, 0.0, nullptr, speedbrake_scale,
           speedbrake_lever, nullptr, over),
    slider(bitmap::thrust_lever_handle, thrust_x + 30, thrust_idle_y, 0.0, nullptr, thrust_scale, thrust_lever_1,
           nullptr, over),
    slider(bitmap::thrust_lever_handle, thrust_x + 156, thrust_idle_y, 0.0, nullptr, thrust_scale, thrust_lever_2,
           nullptr, over),
    slider(bitmap::reverse_lever_handle, thrust_x + 38, thrust_idle_y - 14, 0.0, nullptr, thrust_scale, thrust_lever_1,
           nullptr, over),
    slider(bitmap::reverse_lever_handle, thrust_x + 164, thrust_idle_y - 14, 0.0, nullptr, thrust_scale, thrust_lever_2,
           nullptr, over),
};
constexpr abi::element_static_image light(i32 id, i32 x, i32 y) {
  return static_image(id, x, y, nullptr, abi::image_use_bright | element_hidden_flag);
}
abi::element_static_image parking_brake_light = light(bitmap::parking_brake_light, 75, 356);
abi::element_static_image trim_light = light(bitmap::stab_trim_light, 318, 420);
// Dim and bright image of each pair, in the order of the conditions below.
abi::element_static_image pairs[6][2] = {
    {light(bitmap::dim(bitmap::eng_1_overheat_light), 123, 506),
     light(bitmap::bright(bitmap::eng_1_overheat_light), 123, 506)},
    {light(bitmap::dim(bitmap::apu_det_inop_light), 256, 506),
     light(bitmap::bright(bitmap::apu_det_inop_light), 256, 506)},
    {light(bitmap::dim(bitmap::eng_2_overheat_light), 390, 506),
     light(bitmap::bright(bitmap::eng_2_overheat_light), 390, 506)},
    {light(bitmap::dim(bitmap::l_bottle_discharged_light), 186, 540),
     light(bitmap::bright(bitmap::l_bottle_discharged_light), 186, 540)},
    {light(bitmap::dim(bitmap::r_bottle_discharged_light), 316, 600),
     light(bitmap::bright(bitmap::r_bottle_discharged_light), 316, 600)},
    {light(bitmap::dim(bitmap::apu_bottle_discharged_light), 186, 600),
     light(bitmap::bright(bitmap::apu_bottle_discharged_light), 186, 600)},
};
abi::element_static_image wheel_well_light = light(bitmap::wheel_well_light, 50, 626);
abi::element_static_image handle_lights[3] = {light(bitmap::fire_handle_light, 131, 560),
                                              light(bitmap::fire_handle_light, 264, 560),
                                              light(bitmap::fire_handle_light, 390, 560)};
abi::element_static_image extinguisher_lights[3] = {light(bitmap::bottle_test_light_left, 488, 520),
                                                    light(bitmap::bottle_test_light_right, 488, 548),
                                                    light(bitmap::bottle_test_light_apu, 488, 576)};

element_header* children[] = {
    &overlays[0].header,
    &overlays[1].header,
    &overlays[2].header,
    &overlays[3].header,
    &trim_lit[0].header,
    &trim_lit[1].header,
    &trim_unlit[0].header,
    &trim_unlit[1].header,
    &icons[0].header,
    &icons[1].header,
    &icons[2].header,
    &icons[3].header,
    &icons[4].header,
    &icons[5].header,
    &icons[6].header,
    &icons[7].header,
    &icons[8].header,
    &icons[9].header,
    &icons[10].header,
    &levers[0].header,
    &levers[1].header,
    &levers[2].header,
    &levers[3].header,
    &levers[4].header,
    &levers[5].header,
    &parking_brake_light.header,
    &trim_light.header,
    &pairs[0][0].header,
    &pairs[0][1].header,
    &pairs[1][0].header,
    &pairs[1][1].header,
    &pairs[2][0].header,
    &pairs[2][1].header,
    &pairs[3][0].header,
    &pairs[3][1].header,
    &pairs[4][0].header,
    &pairs[4][1].header,
    &pairs[5][0].header,
    &pairs[5][1].header,
    &wheel_well_light.header,
    &handle_lights[0].header,
    &handle_lights[1].header,
    &handle_lights[2].header,
    &extinguisher_lights[0].header,
    &extinguisher_lights[1].header,
    &extinguisher_lights[2].header,
    nullptr,
};
abi::element_static_image stand = static_image(bitmap::stand_face, 0, 0, children);
element_header* elements[] = {&stand.header, nullptr};

void show(element_header& e, bool shown) {
  if (shown) {
    e.image_flags &= ~element_hidden_flag;
  } else {
    e.image_flags |= element_hidden_flag;
  }
}

// A fire panel pair by the shared light rule; the stand's elements are its root's
// children, not a chain.
void show_pair(abi::element_static_image (&pair)[2], lights::pair_state state) {
  switch (state) {
    case lights::pair_state::off:
      show(pair[0].header, false);
      show(pair[1].header, false);
      break;
    case lights::pair_state::dim:
      show(pair[0].header, true);
      show(pair[1].header, false);
      break;
    case lights::pair_state::bright:
      show(pair[0].header, false);
      show(pair[1].header, true);
      break;
    case lights::pair_state::keep: break;
  }
}

// Each condition already holds the battery master it needs.
void dim_bright(abi::element_static_image (&pair)[2], bool condition) {
  show_pair(pair, lights::lit_or_test(true, condition));
}

bool ovht_test() { return alerting.fire_test_switch == test_ovht && battery_master_on(); }
bool fire_test() { return alerting.fire_test_switch == test_fire; }

void refresh_inputs() {
  for (abi::module_var* v :
       {&input::parking_brake, &input::battery_master_state, &input::engine_1_fuel_control,
        &input::engine_2_fuel_control, &input::speedbrake_handle_position, &input::autopilot_master,
        &input::throttle_1_position, &input::throttle_2_position, &input::elevator_trim_rad}) {
    panel::refresh(*v);
  }
}

void frame() {
  refresh_inputs();
  const bool lit = lights::overlay_lit(services.panel_lighting_switch_a != 0);
  for (auto& o : overlays) show(o.header, lit);
  for (int i = 0; i < 2; ++i) {
    show(trim_lit[i].header, lit);
    show(trim_unlit[i].header, !lit);
  }
  const bool battery = battery_master_on();
  show(parking_brake_light.header, host(input::parking_brake) > 0.0 && battery);
  show(trim_light.header, ac_powered() && alerting.trim_wheel_motion != 0 && host(input::autopilot_master) == 0.0);
  if (alerting.trim_wheel_motion > 0) --alerting.trim_wheel_motion;
  if (engines.fire_test_frames < test_frames) ++engines.fire_test_frames;
  if (engines.fire_test_frames >= test_frames) alerting.fire_test_switch = test_centre;
  dim_bright(pairs[0], ovht_test() && engines.ovht_det_1_switch == 0);
  dim_bright(pairs[1], ovht_test());
  dim_bright(pairs[2], ovht_test() && engines.ovht_det_2_switch == 0);
  dim_bright(pairs[3], battery && engines.bottle_a_discharged != 0);
  dim_bright(pairs[4], battery && engines.bottle_b_discharged != 0);
  dim_bright(pairs[5], battery && engines.bottle_apu_discharged != 0);
  show(wheel_well_light.header, powered_above_23(electrical.ac_bus_1) && fire_test());
  for (auto& l : handle_lights) show(l.header, battery && fire_test());
  const bool ext_test = engines.ext_test_frames < test_frames;
  if (ext_test) ++engines.ext_test_frames;
  const i32 discharged[3] = {engines.bottle_a_discharged, engines.bottle_b_discharged, engines.bottle_apu_discharged};
  for (int i = 0; i < 3; ++i) show(extinguisher_lights[i].header, ext_test && battery && discharged[i] == 0);
}

constexpr sound::id stand_sounds[] = {sound::id::fuel_lever_up, sound::id::fuel_lever_down, sound::id::toggle_light,
                                      sound::id::fire_in, sound::id::fire_out};

void CV_HOSTCALL throttles_callback(gauge_header*, i32 service, u32) {
  switch (service) {
    case abi::service_pre_install:
      for (sound::id s : stand_sounds) sound::load(s);
      break;
    case abi::service_pre_draw: frame(); break;
    // A test switch held when the window closes would stay at FIRE, the bell ringing on.
    case abi::service_panel_close: alerting.fire_test_switch = test_centre; break;
    case abi::service_pre_kill:
      for (sound::id s : stand_sounds) sound::free(s);
      break;
    default: break;
  }
}

// Mouse areas. Each control with a sound of its own plays it from its routine.
template <int Engine>
void start_lever(bool, u32) {
  panel::refresh(Engine == 0 ? input::engine_1_fuel_control : input::engine_2_fuel_control);
  if (fuel_at_idle(Engine)) {
    sound::play(sound::id::fuel_lever_down, sound::once);
    panel::trigger_key_event(Engine == 0 ? event::engine_1_fuel_cutoff : event::engine_2_fuel_cutoff, 0);
    (Engine == 0 ? engines.engine_1_start_sim : engines.engine_2_start_sim) = 0;
  } else {
    sound::play(sound::id::fuel_lever_up, sound::once);
    panel::trigger_key_event(Engine == 0 ? event::engine_1_fuel_idle : event::engine_2_fuel_idle, 0);
  }
}

template <u8 services_state::*Handle, u16 engines_state::*Timer>
void handle_centre(bool, u32) {
  u8& h = services.*Handle;
  if (h != handle_in) {
    h = handle_in;
    if (engines.*Timer < fire_count_done) engines.*Timer = 0;
    sound::play(sound::id::fire_in, sound::once);
  } else {
    h = handle_pulled;
    sound::play(sound::id::fire_out, sound::once);
  }
}

// A pulled handle turns to one bottle; turned, it comes back to pulled from the other side.
template <u8 services_state::*Handle, bool Left>
void handle_turn(bool, u32) {
  u8& h = services.*Handle;
  const u8 towards = Left ? handle_left : handle_right;
  const u8 back_from = Left ? handle_right : handle_left;
  if (h == handle_pulled) {
    h = towards;
  } else if (h == back_from) {
    h = handle_pulled;
  } else {
    return;
  }
  sound::play(sound::id::fire_in, sound::once);
}

template <u8 Position>
void test_half(bool, u32) {
  alerting.fire_test_switch = Position;
  engines.fire_test_frames = 0;
}

void extinguisher_test(bool, u32) { engines.ext_test_frames = 0; }

// The cutout keeps the trim where it was when the switch opened.
void capture_trim(bool, u32) {
  services_state& s = services;
  if (s.stab_trim_cutout != 0 && alerting.host_trim_word != nullptr) s.host_trim_capture = *alerting.host_trim_word;
}

void horn_cutout(bool, u32) { alerting.gear_horn_armed = 0; }

using rows::push;
using rows::sound_rule::silent;
constexpr i32 hand = abi::cursor_hand, turn_left = abi::cursor_leftarrow, turn_right = abi::cursor_rightarrow;
constexpr services_state& sv = services;
constexpr engines_state& en = engines;
constexpr rows::control controls[] = {
    rows::tip("Close the Throttle Quadrant window", rows::host_event({451, 0, 91, 80}, event::throttles_window_toggle)),
    rows::tip("PARK BRAKE: set / release", rows::host_event({71, 381, 98, 112}, event::parking_brake_toggle)),
    rows::tip("Start lever 1: IDLE / CUTOFF", push({213, 353, 51, 137}, start_lever<0>, silent)),
    rows::tip("Start lever 2: IDLE / CUTOFF", push({264, 353, 51, 137}, start_lever<1>, silent)),
    rows::tip("OVHT DET 1 switch: NORMAL / detector off", rows::toggle({54, 508, 61, 36}, en.ovht_det_1_switch)),
    rows::tip("OVHT DET 2 switch: NORMAL / detector off", rows::toggle({324, 508, 61, 36}, en.ovht_det_2_switch)),
    rows::tip("Fire test switch: OVHT test (hold to keep testing)",
              push({58, 587, 26, 33, turn_left, rows::left_repeat}, test_half<test_ovht>, silent)),
    rows::tip("Fire test switch: FIRE test (hold to keep testing)",
              push({84, 587, 26, 33, turn_right, rows::left_repeat}, test_half<test_fire>, silent)),
    rows::tip("STAB TRIM CUTOUT ELEC: NORMAL / CUTOUT",
              rows::toggle({416, 449, 21, 58}, sv.stab_trim_cutout, rows::sound_rule::click, capture_trim)),
    rows::tip("STAB TRIM CUTOUT A/P: NORMAL / CUTOUT", rows::toggle({437, 449, 21, 58}, guidance.stab_trim_ap_cutout)),
    rows::tip("ENG 1 fire handle: pull / push in",
              push({142, 533, 19, 103},
                   handle_centre<&services_state::fire_handle_1, &engines_state::fire_handle_1_timer>, silent)),
    rows::tip("ENG 1 fire handle: turn left (when pulled)",
              push({123, 549, 19, 103, turn_left}, handle_turn<&services_state::fire_handle_1, true>, silent)),
    rows::tip("ENG 1 fire handle: turn right (when pulled)",
              push({161, 549, 19, 103, turn_right}, handle_turn<&services_state::fire_handle_1, false>, silent)),
    rows::tip("APU fire handle: pull / push in",
              push({275, 533, 19, 103},
                   handle_centre<&services_state::fire_handle_apu, &engines_state::fire_handle_apu_timer>, silent)),
    rows::tip("APU fire handle: turn left (when pulled)",
              push({256, 549, 19, 103, turn_left}, handle_turn<&services_state::fire_handle_apu, true>, silent)),
    rows::tip("APU fire handle: turn right (when pulled)",
              push({294, 549, 19, 103, turn_right}, handle_turn<&services_state::fire_handle_apu, false>, silent)),
    rows::tip("ENG 2 fire handle: pull / push in",
              push({401, 533, 19, 103},
                   handle_centre<&services_state::fire_handle_2, &engines_state::fire_handle_2_timer>, silent)),
    rows::tip("ENG 2 fire handle: turn left (when pulled)",
              push({382, 549, 19, 103, turn_left}, handle_turn<&services_state::fire_handle_2, true>, silent)),
    rows::tip("ENG 2 fire handle: turn right (when pulled)",
              push({420, 549, 19, 103, turn_right}, handle_turn<&services_state::fire_handle_2, false>, silent)),
    rows::tip("HORN CUTOUT: silence the landing gear horn", push({335, 370, 35, 37}, horn_cutout, silent)),
    rows::tip("EXT TEST: test the extinguisher bottles (hold to keep testing)",
              push({452, 543, 31, 32, hand, rows::left_repeat}, extinguisher_test, silent)),
};
auto mouse = rows::mouse_list<controls, std::size(controls)>();

}  // namespace

abi::gauge_header gauges::throttles = make_gauge_header("throttles", elements, mouse.data(), throttles_callback);

}  // namespace cv
