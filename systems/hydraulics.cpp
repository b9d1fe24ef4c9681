// Hydraulic systems A, B and standby, the hydraulic failure byte, the yaw damper,
// manual reversion and the control loads fed to the host through the link, and the
// stabiliser trim cutout hold.
#include "links/fsuipc.h"
#include "module/helpers.h"
#include "module/host_events.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "module/reset.h"
#include "state/power.h"
#include "state/state.h"
#include "systems/cycle.h"
#include "systems/flight_controls.h"
#include "systems/steps.h"

namespace cv::systems {

CV_PRIVATE_STATE(flight_control_state, flight_controls);

namespace {

constexpr i32 full_pressure = 3000;
constexpr i32 working_pressure = 1500;  // a system at or above it drives its users
constexpr i32 pump_rise = 756;          // psi per pass
constexpr i32 standby_rise = 1500;
constexpr i32 pump_fall = 288;
constexpr f64 pump_min_n2 = 15.0;
constexpr f64 min_quantity = 5.0;
constexpr f64 yaw_damper_min_n2 = 40.0;
constexpr f64 standby_ground_max_kt = 60.0;
constexpr i16 reversion_divisor = 2;

constexpr u8 failure_a_and_standby = 0x01;
constexpr u8 failure_spoilers = 0x02;
constexpr u8 failure_a = 0x10;
constexpr u8 failure_b = 0x20;

constexpr u8 disconnect_reversion = link::disconnect_elevator | link::disconnect_aileron;

struct hydraulics_private {
  i32 eng_pump_1_target = full_pressure;
  i32 eng_pump_2_target = full_pressure;
  i32 elec_pump_1_target = full_pressure;
  i32 elec_pump_2_target = full_pressure;
  f64 hyd_a_qty = 0.0;  // percent; 100 from install, never consumed
  f64 hyd_b_qty = 0.0;
  i32 manual_reversion = 0;
  i16 reversion_elevator_cmd = 0;
  i16 reversion_aileron_cmd = 0;
  i16 aileron_cmd = 0;
  i32 spoiler_control_zero = 0;  // the 4-byte zero written to the spoiler control
};
CV_PRIVATE_STATE(hydraulics_private, hyd);

// Up quickly, down slowly, never past the target, never below 0.
i32 ramp(i32 pressure, i32 target, i32 rise) {
  if (pressure < target) return pressure + rise < target ? pressure + rise : target;
  if (pressure > target) pressure = pressure - pump_fall > target ? pressure - pump_fall : target;
  return pressure < 0 ? 0 : pressure;
}

i32 higher(i32 a, i32 b) { return a > b ? a : b; }

void write_disconnect_bits() { link::write(link::control_disconnect, flight_controls.control_disconnect_bits); }

void pump_targets() {
  const f64 n2_1 = panel::last(input::engine_1_n2_pct);
  const f64 n2_2 = panel::last(input::engine_2_n2_pct);
  const bool battery = powered(electrical.battery_bus);
  // Switching an engine pump off needs DC power for its solenoid.
  auto engine_target = [&](f64 n2, i32 pump_switch) {
    const bool off = !(n2 > pump_min_n2) || hyd.hyd_a_qty <= min_quantity || (pump_switch == 0 && battery);
    return off ? 0 : full_pressure;
  };
  hyd.eng_pump_1_target = engine_target(n2_1, hydraulics.hyd_eng_pump_1_switch);
  hyd.eng_pump_2_target = engine_target(n2_2, hydraulics.hyd_eng_pump_2_switch);

  auto electric_target = [&](u8 gen_bus, i32 pump_switch, u8 dc_bus) {
    const bool off = !powered(gen_bus) || pump_switch == 0 || hyd.hyd_b_qty <= min_quantity || !powered(dc_bus);
    return off ? 0 : full_pressure;
  };
  const electrical_state& e = electrical;
  hyd.elec_pump_1_target = electric_target(e.gen_bus_1, hydraulics.hyd_elec_pump_1_switch, e.dc_bus_1);
  hyd.elec_pump_2_target = electric_target(e.gen_bus_2, hydraulics.hyd_elec_pump_2_switch, e.dc_bus_2);

  // The standby pump runs whenever it may be needed: a system low, alternate flaps,
  // a flight control switch away from ON, or flaps out in the air or at speed.
  const bool no_power = !powered(electrical.gen_bus_1) && !powered(electrical.gen_bus_2);
  const bool flaps_up = !(panel::last(input::trailing_edge_flaps) > 0.0);
  const bool slow_on_ground =
      panel::last(input::on_ground) != 0.0 && !(panel::last(input::indicated_airspeed_kt) > standby_ground_max_kt);
  const bool not_needed = hydraulics.hyd_a_press >= working_pressure && hydraulics.hyd_b_press >= working_pressure &&
                          hydraulics.alt_flaps_master == 0 && hydraulics.flt_control_a_off == 0 &&
                          hydraulics.flt_control_b_off == 0 && (flaps_up || slow_on_ground);
  hydraulics.hyd_stby_pump_target = (no_power || not_needed) ? 0 : full_pressure;
}

void pump_pressures() {
  hydraulics.hyd_eng_pump_1_press = ramp(hydraulics.hyd_eng_pump_1_press, hyd.eng_pump_1_target, pump_rise);
  hydraulics.hyd_eng_pump_2_press = ramp(hydraulics.hyd_eng_pump_2_press, hyd.eng_pump_2_target, pump_rise);
  hydraulics.hyd_elec_pump_1_press = ramp(hydraulics.hyd_elec_pump_1_press, hyd.elec_pump_1_target, pump_rise);
  hydraulics.hyd_elec_pump_2_press = ramp(hydraulics.hyd_elec_pump_2_press, hyd.elec_pump_2_target, pump_rise);
  hydraulics.hyd_stby_press = ramp(hydraulics.hyd_stby_press, hydraulics.hyd_stby_pump_target, standby_rise);
  hydraulics.hyd_a_press = higher(hydraulics.hyd_eng_pump_1_press, hydraulics.hyd_eng_pump_2_press);
  hydraulics.hyd_b_press = higher(hydraulics.hyd_elec_pump_1_press, hydraulics.hyd_elec_pump_2_press);
}

// Bit 0x02 (spoilers unavailable) ends up decided by the spoiler switches and the two
// systems, whatever the gear, so it is not started from the gear.
void failure_flags() {
  const bool a_ok = hydraulics.hyd_a_press >= working_pressure;
  const bool b_ok = hydraulics.hyd_b_press >= working_pressure;
  const bool battery = powered(electrical.battery_bus);
  u8 flags = 0;
  if (!a_ok && hydraulics.hyd_stby_press < working_pressure) flags |= failure_a_and_standby;
  if (!a_ok || !battery) flags |= failure_a;
  if (!b_ok || !battery) flags |= failure_b;
  const bool spoiler_switch_on = hydraulics.flight_spoiler_a_off == 0 || hydraulics.flight_spoiler_b_off == 0;
  if (!spoiler_switch_on || !(a_ok || b_ok)) {
    flags |= failure_spoilers;
    if (panel::last(input::spoiler_position) != 0.0) {
      hyd.spoiler_control_zero = 0;
      link::write(link::spoiler_control, hyd.spoiler_control_zero);
    }
  }
  hydraulics.hyd_failure_flags = flags;
  link::write(link::hydraulic_failures, hydraulics.hyd_failure_flags);
}

void yaw_damper() {
  hydraulics.yaw_damper_engaged = hydraulics.yaw_damper_switch != 0 && hydraulics.hyd_b_press >= working_pressure &&
                                  powered(electrical.xfr_bus_1) && powered(electrical.dc_bus_1);
  const bool host_on = panel::last(input::yaw_damper_state) != 0.0;
  bool want_on = false;
  if (hydraulics.yaw_damper_engaged != 0) {
    const bool engines_low = panel::last(input::engine_1_n2_pct) < yaw_damper_min_n2 ||
                             panel::last(input::engine_2_n2_pct) < yaw_damper_min_n2;
    want_on = panel::last(input::on_ground) == 0.0 && !engines_low;
  }
  if (want_on && !host_on) panel::trigger_key_event(event::yaw_damper_on, 0);
  if (!want_on && host_on) panel::trigger_key_event(event::yaw_damper_off, 0);
}

void manual_reversion() {
  u8& bits = flight_controls.control_disconnect_bits;
  const bool a_lost = hydraulics.hyd_a_press < working_pressure || hydraulics.flt_control_a_off != 0;
  const bool b_lost = hydraulics.hyd_b_press < working_pressure || hydraulics.flt_control_b_off != 0;
  if (a_lost && b_lost) {
    bits |= disconnect_reversion;
    if (hyd.manual_reversion == 0) write_disconnect_bits();
    hyd.manual_reversion = 1;
  } else if (hyd.manual_reversion != 0) {
    // Only on leaving reversion: clearing the aileron bit on every pass would take the
    // autopilot's bit away unwritten, and a release in the same update would leave the
    // host's aileron disconnected.
    bits = static_cast<u8>(bits & ~disconnect_reversion);
    write_disconnect_bits();
    hyd.manual_reversion = 0;
  }
}

void set_aileron_disconnect(bool disconnected) {
  const u8 before = flight_controls.control_disconnect_bits;
  if (disconnected) {
    flight_controls.control_disconnect_bits |= link::disconnect_aileron;
  } else {
    flight_controls.control_disconnect_bits = static_cast<u8>(before & ~link::disconnect_aileron);
  }
  if (flight_controls.control_disconnect_bits != before) write_disconnect_bits();
}

// Holds the host's trim where it stood when the cutout was set. Both sides are the
// host's integer trim word, the unit the trim event takes; without the word there is
// nothing captured to hold.
void stabiliser_trim_cutout() {
  if (services.stab_trim_cutout == 0 || alerting.host_trim_word == nullptr) return;
  const i16 captured = saturate<i16>(services.host_trim_capture);
  if (*alerting.host_trim_word != captured) {
    panel::trigger_key_event(event::elevator_trim_set, static_cast<u32>(static_cast<i32>(captured)));
  }
}

}  // namespace

void hydraulics_install(bool on_ground) {
  hydraulics.hyd_eng_pump_1_switch = 1;
  hydraulics.hyd_eng_pump_2_switch = 1;
  hydraulics.hyd_elec_pump_1_switch = on_ground ? 0 : 1;
  hydraulics.hyd_elec_pump_2_switch = on_ground ? 0 : 1;
  hydraulics.hyd_eng_pump_1_press = full_pressure;
  hydraulics.hyd_eng_pump_2_press = full_pressure;
  hydraulics.hyd_elec_pump_1_press = full_pressure;
  hydraulics.hyd_elec_pump_2_press = full_pressure;
  hydraulics.hyd_a_press = full_pressure;
  hydraulics.hyd_b_press = full_pressure;
  hydraulics.hyd_stby_press = 0;
  hyd.hyd_a_qty = 100.0;
  hyd.hyd_b_qty = 100.0;
  hydraulics.hyd_stby_qty = 100.0;
  hydraulics.elec_pump_1_temp = 30;
  hydraulics.elec_pump_2_temp = 30;
  hyd.manual_reversion = 0;
  flight_controls.control_disconnect_bits = 0;
  speedbrake_install();
  flaps_install();
}

void hydraulic_pass() {
  pump_targets();
  pump_pressures();
  if (alerting.mach_trim_test_timer < 4) ++alerting.mach_trim_test_timer;
  failure_flags();
  yaw_damper();
  manual_reversion();
  link::process();
}

void control_loads() {
  if (hyd.manual_reversion != 0) {
    // The host's surfaces are disconnected: the pilot flies them directly, at half authority.
    hyd.reversion_elevator_cmd = static_cast<i16>(link_in.elevator_axis / reversion_divisor);
    hyd.reversion_aileron_cmd = static_cast<i16>(link_in.aileron_axis / reversion_divisor);
    link::write(link::elevator_control, hyd.reversion_elevator_cmd);
    link::write(link::aileron_control, hyd.reversion_aileron_cmd);
  } else if (common.ap_aileron_drive != 0) {
    set_aileron_disconnect(true);
    hyd.aileron_cmd = saturate<i16>(common.ap_aileron_cmd);
    link::write(link::aileron_control, hyd.aileron_cmd);
  } else {
    set_aileron_disconnect(false);
  }
  stabiliser_trim_cutout();
}

}  // namespace cv::systems
