// The autobrake selector with the ANTISKID switches: RTO braking on a rejected takeoff,
// landing braking once the nose is down, written to the link's brake values, and
// AUTO BRAKE INOP with its self test.
#include "alerting/light_rule.h"
#include "links/fsuipc.h"
#include "module/control_rows.h"
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/helpers.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "resources/bitmaps.h"
#include "state/power.h"
#include "state/state.h"

namespace cv {
namespace {

enum selector_position : i32 { rto, off, min, med, max };
constexpr u32 selector_positions = 5;

constexpr u8 selftest_frames = 25;
constexpr u8 landing_arm_air_timer = 54;
constexpr u8 full_ramp = 24;
constexpr u8 no_brake_pulse = 5;
constexpr f64 rto_arm_above_kt = 50.0;
constexpr f64 rto_trigger_ground_speed = 50.0;
constexpr f64 disarm_below_ground_speed = 40.0;
constexpr i16 rto_pressure = 12250;
constexpr i16 landing_pressure[selector_positions] = {0, 0, 6250, 8000, 12250};


f64 CV_HOSTCALL selector_picture(abi::element_icon*) {
  const i32 s = alerting.autobrake_selector;
  return s >= rto && s <= max ? s : off;
}
f64 CV_HOSTCALL inbd_picture(abi::element_icon*) { return alerting.antiskid_inbd_switch != 0 ? 1 : 0; }
f64 CV_HOSTCALL outbd_picture(abi::element_icon*) { return alerting.antiskid_outbd_switch != 0 ? 1 : 0; }

struct parts {
  abi::element_static_image plate = static_image(bitmap::autobrake_plate, 0, 0);
  abi::element_static_image inop_dim =
      static_image(bitmap::dim(bitmap::autobrake_inop), 21, 137, nullptr, element_hidden_flag | lights::self_lit);
  abi::element_static_image inop_bright =
      static_image(bitmap::bright(bitmap::autobrake_inop), 21, 137, nullptr, element_hidden_flag | lights::self_lit);
  abi::element_icon selector_icon = icon(bitmap::autobrake_selector, 21, 173, static_cast<i32>(selector_positions),
                                         selector_picture, nullptr, abi::image_use_transparency);
  abi::element_icon inbd_icon =
      icon(bitmap::antiskid_inbd_switch, 5, 31, 2, inbd_picture, nullptr, abi::image_use_transparency);
  abi::element_icon outbd_icon =
      icon(bitmap::antiskid_outbd_switch, 67, 31, 2, outbd_picture, nullptr, abi::image_use_transparency);
};
using chain_type = element_chain<parts, &parts::plate, &parts::inop_dim, &parts::inop_bright, &parts::selector_icon,
                                 &parts::inbd_icon, &parts::outbd_icon>;
chain_type chain;
constexpr lights::pair inop_light = lights::pair_of<chain_type, &parts::inop_dim, &parts::inop_bright>();

abi::module_var* const draw_inputs[] = {&input::brake_state_322, &input::on_ground, &input::indicated_airspeed_kt,
                                        &input::throttle_1_position, &input::throttle_2_position};

bool on_ground() { return host_flag(panel::last(input::on_ground)); }

// The self test after each selection, then the disarmed states; the lights test at TEST.
void inop_light_state(const chain_view& root) {
  lights::pair_state state = lights::pair_state::off;
  if (alerting.autobrake_selftest_timer < selftest_frames) {
    ++alerting.autobrake_selftest_timer;
    state = lights::by_switch();
  } else if (alerting.autobrake_inop != 0 || alerting.rto_inop != 0) {
    state = lights::by_switch();
  } else if (lights::test_selected() &&
             (powered_above_23(electrical.ac_bus_1) || powered_above_23(electrical.ac_bus_2))) {
    state = lights::pair_state::bright;
  }
  // The light has no power condition of its own; a dead cockpit shows none.
  lights::show(root, inop_light, lights::battery_powered() ? state : lights::pair_state::off);
}

void disarm_on_pilot_braking() {
  const bool pilot_brakes = electrical.toe_brakes_applied != 0 ||
                            services.ground_speed_value < disarm_below_ground_speed ||
                            services.brake_pulse_phase < no_brake_pulse;
  if (alerting.autobrake_ramp != full_ramp || !pilot_brakes) return;
  alerting.autobrake_landing_armed = 0;
  if (alerting.autobrake_selector == off) return;
  alerting.autobrake_inop = 1;
  alerting.autobrake_release_request = 1;
  if (alerting.rto_armed != 0) {
    alerting.rto_triggered = 0;
    alerting.rto_armed = 0;
    alerting.rto_inop = 1;
  }
}

i16 brake_target() {
  if (alerting.rto_armed != 0 && alerting.rto_triggered != 0) return rto_pressure;
  if (alerting.autobrake_landing_armed == 0 || alerting.autobrake_nose_down == 0) return 0;
  const i32 s = alerting.autobrake_selector;
  return s >= rto && s <= max ? landing_pressure[s] : 0;
}

// Raises each brake to the target, never lowering a higher value already there.
void apply_brakes() {
  if (electrical.air_timer >= landing_arm_air_timer || alerting.autobrake_inop != 0 ||
      alerting.autobrake_release_request != 0) {
    return;
  }
  const i16 target = brake_target();
  if (target != 0) {
    if (alerting.autobrake_ramp < full_ramp) ++alerting.autobrake_ramp;
    if (electrical.link_brake_left < target) {
      alerting.autobrake_pressure_left = target;
      link::write(link::brake_left, alerting.autobrake_pressure_left);
    }
    if (electrical.link_brake_right < target) {
      alerting.autobrake_pressure_right = target;
      link::write(link::brake_right, alerting.autobrake_pressure_right);
    }
  }
  link::process();
}

// Zeroed once the pilot's brakes are off, toe brakes with them.
void release_brakes() {
  if (alerting.autobrake_release_request != 0) {
    alerting.autobrake_ramp = 0;
    alerting.autobrake_release_request = 0;
    alerting.autobrake_inop = 0;
    alerting.autobrake_release_pending = 1;
  }
  if (alerting.autobrake_release_pending == 0 || electrical.toe_brakes_applied != 0 ||
      services.brake_pulse_phase != no_brake_pulse) {
    return;
  }
  static const u8 toe_released = 0;
  alerting.autobrake_pressure_left = 0;
  alerting.autobrake_pressure_right = 0;
  link::write(link::brake_left, alerting.autobrake_pressure_left);
  link::write(link::brake_right, alerting.autobrake_pressure_right);
  link::write(link::toe_brake_left, toe_released);
  link::write(link::toe_brake_right, toe_released);
  link::process();
  alerting.autobrake_release_pending = 0;
}

void draw(gauge_header*) {
  for (abi::module_var* record : draw_inputs) panel::refresh(*record);
  alerting.autobrake_nose_down = fuel.link_pitch_raw >= 1 && on_ground() ? 1 : 0;
  inop_light_state(chain);
  // Airborne, a landing setting is armed: the INOP of the ground goes out.
  if (electrical.air_timer == landing_arm_air_timer) {
    alerting.autobrake_landing_armed = 1;
    alerting.autobrake_inop = 0;
  }
  alerting.rto_armed = panel::last(input::indicated_airspeed_kt) > rto_arm_above_kt &&
                               alerting.autobrake_selector == rto && alerting.autobrake_inop == 0 && on_ground()
                           ? 1
                           : 0;
  if (panel::last(input::throttle_1_position) <= 0.0 && panel::last(input::throttle_2_position) <= 0.0 &&
      services.ground_speed_value > rto_trigger_ground_speed) {
    alerting.rto_triggered = 1;
  }
  disarm_on_pilot_braking();
  apply_brakes();
  release_brakes();
  // A landing setting selected on the ground shows INOP until the aircraft has flown.
  if (alerting.autobrake_selector > off && alerting.autobrake_landing_armed == 0) alerting.autobrake_inop = 1;
}

void CV_HOSTCALL autobrake_callback(gauge_header* gauge, i32 service, u32) {
  switch (service) {
    case abi::service_pre_install: alerting.autobrake_selector = off; break;
    case abi::service_pre_draw: draw(gauge); break;
    default: break;
  }
}

void move_selector(i32 step) {
  const i32 to = alerting.autobrake_selector + step;
  if (to < rto || to > max) return;
  alerting.autobrake_selector = to;
  if (to != off) {
    alerting.autobrake_selftest_timer = 0;
    alerting.autobrake_inop = 0;
  } else {
    alerting.autobrake_release_request = 1;
  }
  alerting.rto_inop = 0;
  alerting.rto_triggered = 0;
  alerting.rto_armed = 0;
}

void selector_left(bool, u32) { move_selector(-1); }
void selector_right(bool, u32) { move_selector(+1); }

// Both off when INBD is on; else both on.
void centre_press(bool, u32) {
  if (alerting.antiskid_inbd_switch != 0) {
    alerting.antiskid_inbd_switch = 0;
    alerting.antiskid_outbd_switch = 0;
  } else {
    alerting.antiskid_inbd_switch = 1;
    if (alerting.antiskid_outbd_switch == 0) alerting.antiskid_outbd_switch = 1;
  }
}

// The panel makes no sound.
using rows::sound_rule::silent;
constexpr rows::control controls[] = {
    rows::tip("AUTO BRAKE selector: one position left, toward OFF and RTO",
              rows::push({17, 172, 36, 66, abi::cursor_downarrow, rows::left_repeat}, selector_left, silent)),
    rows::tip("AUTO BRAKE selector: one position right, toward MIN, MED and MAX",
              rows::push({53, 172, 36, 66, abi::cursor_uparrow, rows::left_repeat}, selector_right, silent)),
    rows::tip("ANTISKID INBD switch: ON / OFF", rows::toggle({5, 31, 31, 100}, alerting.antiskid_inbd_switch, silent)),
    rows::tip("ANTISKID INBD and OUTBD switches together: both ON / both OFF",
              rows::push({36, 31, 31, 100}, centre_press, silent)),
    rows::tip("ANTISKID OUTBD switch: ON / OFF",
              rows::toggle({67, 31, 31, 100}, alerting.antiskid_outbd_switch, silent)),
};
auto mouse = rows::mouse_list<controls, std::size(controls)>();

}  // namespace

abi::gauge_header gauges::autobrake = make_gauge_header("autobrake", chain.list, mouse.data(), autobrake_callback);

}  // namespace cv
