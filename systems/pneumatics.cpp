// Bleed air: APU and engine bleed pressures, the duct loads of the packs, the duct
// pressures with the isolation valve open or closed, valve travel, the duct pressure
// needles, the duct overheat test timer and the trip reset.
#include "module/helpers.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "module/reset.h"
#include "state/power.h"
#include "state/state.h"
#include "systems/cycle.h"
#include "systems/pneumatics.h"
#include "systems/steps.h"

namespace cv::systems {

// Models the bleed air supply in fixed steps, one per pneumatic_pass. Source pressures come from
// N1, APU speed and valve positions; duct loads and the isolation valve then turn them into target
// pressures, which duct_pressure_indications feeds to the needles. Valves move after the pressures
// are worked out, so a change of position is felt one pass later. The side_supply functions give
// the pressure before loads, for the packs and other users of bleed air.
CV_PRIVATE_STATE(bleed_air_state, bleed_air);

namespace {

constexpr f64 apu_bleed_pressure = 38.0;
constexpr f64 apu_bleed_min_rpm = 95.0;
constexpr f64 max_engine_bleed = 65.0;
constexpr f64 max_duct_pressure = 55.0;
constexpr f64 pack_left_load = 9.8;
constexpr f64 pack_right_load = 9.6;
constexpr f64 min_duct_load = 4.0;  // the ducts' own users with both packs off
constexpr f64 needle_step = 1.0;
constexpr u8 isolation_auto = 0;
constexpr u8 isolation_close = 2;

// An unusable reading becomes 0 here, so it cannot spread into the duct pressures.
f64 n1_pct(const abi::module_var& input) { return clamp_f64(finite_or(panel::last(input), 0.0), 0.0, 150.0); }

// Bleed pressure rises with N1, faster above 70 percent, up to the regulated limit.
f64 engine_bleed(bool valve_is_open, f64 n1) {
  if (!valve_is_open) return 0.0;
  // At 60 percent the first term wins with 30; at 80 the second gives 45 + 10 = 55. The two meet
  // at 70, where both are 35, so there is no jump.
  return max_f64(n1 * 0.5, min_f64(max_engine_bleed, (n1 - 35.0) + max_f64(n1 - 70.0, 0.0)));
}

u8 travel(u8 position, bool toward_open) {
  const u8 full = services.valve_travel_steps;
  if (toward_open) return position < full ? static_cast<u8>(position + 1) : full;
  return position > 0 ? static_cast<u8>(position - 1) : 0;
}

void duct_pressures() {
  bleed_air_state& b = bleed_air;
  b.apu_bleed_press =
      engines.apu_rpm >= apu_bleed_min_rpm && valve_open(pneumatics.apu_bleed_valve) ? apu_bleed_pressure : 0.0;
  b.duct_press_left_src = engine_bleed(valve_open(b.bleed_1_valve), n1_pct(input::engine_1_n1_pct));
  b.duct_press_right_src = engine_bleed(valve_open(b.bleed_2_valve), n1_pct(input::engine_2_n1_pct));
  // A running pack's load replaces the minimum and is not added to it: 9.8 or 4.0, never 13.8.
  b.duct_load_left = max_f64(valve_open(b.pack_left_valve) ? pack_left_load : 0.0, min_duct_load);
  b.duct_load_right = max_f64(valve_open(b.pack_right_valve) ? pack_right_load : 0.0, min_duct_load);

  if (!valve_open(pneumatics.isolation_valve)) {
    // With the sides separated the APU feeds the left duct only, and the stronger source counts,
    // not the sum. APU air alone with the pack on gives 38 - 9.8 = 28.2.
    b.duct_press_left_target =
        clamp_f64(max_f64(b.duct_press_left_src, b.apu_bleed_press) - b.duct_load_left, 0.0, max_duct_pressure);
    b.duct_press_right_target = clamp_f64(b.duct_press_right_src - b.duct_load_right, 0.0, max_duct_pressure);
    return;
  }
  // One manifold: both engines and the APU share it, less both loads. A duct with
  // more load than supply reads 0, as with the valve closed.
  const f64 loads = b.duct_load_left + b.duct_load_right;
  const f64 supply = max_f64(b.duct_press_left_src + b.duct_press_right_src, 0.0);
  // Engine supply is halved between the ducts, APU pressure is not. With both packs on the loads
  // are 19.4: two engines at 65 give 55.3, capped to 55, while the APU alone gives 18.6 against
  // -9.7 from the engine term.
  const f64 shared = max_f64(min_f64(max_duct_pressure, (supply - loads) * 0.5), b.apu_bleed_press - loads);
  b.duct_press_left_target = max_f64(shared, 0.0);
  b.duct_press_right_target = b.duct_press_left_target;
}

void valves() {
  bleed_air_state& b = bleed_air;
  pneumatics_state& p = pneumatics;
  const electrical_state& e = electrical;
  p.apu_bleed_valve = travel(p.apu_bleed_valve, powered(e.battery_bus) && p.apu_bleed_switch != 0);
  b.bleed_1_valve = travel(b.bleed_1_valve, powered(e.dc_bus_1) && p.bleed_1_switch != 0 && p.bleed_1_trip == 0);
  b.bleed_2_valve = travel(b.bleed_2_valve, powered(e.dc_bus_2) && p.bleed_2_switch != 0 && p.bleed_2_trip == 0);
  b.pack_left_valve =
      travel(b.pack_left_valve, powered(e.battery_bus) && p.pack_left_switch != 0 && p.pack_left_trip == 0);
  b.pack_right_valve = travel(b.pack_right_valve, powered(e.battery_bus) && p.pack_right_switch != 0 &&
                                                      p.pack_right_trip == 0 && p.press_dump == 0);
  // Without this bus the isolation valve stays where it is, whereas the valves above run closed
  // when they lose power.
  if (powered(e.xfr_bus_1)) {
    // In AUTO the valve separates the sides only while both are fully supplied.
    const bool all_on =
        p.pack_left_switch != 0 && p.pack_right_switch != 0 && p.bleed_1_switch != 0 && p.bleed_2_switch != 0;
    // AUTO looks at switches, not at trips or valve positions. A switch value other than AUTO or
    // CLOSE opens the valve.
    const bool close = p.isolation_switch == isolation_close || (p.isolation_switch == isolation_auto && all_on);
    p.isolation_valve = travel(p.isolation_valve, !close);
  }
}

// The overheat flags must go together with the trips, or the next pneumatic_pass would set the
// bleed trips again.
void clear_trips() {
  pneumatics_state& p = pneumatics;
  p.bleed_1_trip = 0;
  p.bleed_2_trip = 0;
  p.pack_left_trip = 0;
  p.pack_right_trip = 0;
  p.duct_overheat_left = 0;
  p.duct_overheat_right = 0;
}

}  // namespace

// A valve still travelling counts as closed; only the last step opens it.
bool valve_open(u8 position) { return position >= services.valve_travel_steps; }

f64 side_supply_left() {
  const bleed_air_state& b = bleed_air;
  const f64 own = max_f64(b.duct_press_left_src, b.apu_bleed_press);
  return valve_open(pneumatics.isolation_valve) ? max_f64(own, b.duct_press_right_src) : own;
}

// The APU joins on the left, so its air reaches this side only through an open isolation valve.
f64 side_supply_right() {
  const bleed_air_state& b = bleed_air;
  if (!valve_open(pneumatics.isolation_valve)) return b.duct_press_right_src;
  return max_f64(b.duct_press_right_src, max_f64(b.duct_press_left_src, b.apu_bleed_press));
}

bool pack_left_running() { return valve_open(bleed_air.pack_left_valve) && side_supply_left() > 0.0; }

bool pack_right_running() { return valve_open(bleed_air.pack_right_valve) && side_supply_right() > 0.0; }

void pneumatics_install(bool on_ground) {
  pneumatics_state& p = pneumatics;
  p.apu_bleed_switch = 0;
  p.bleed_1_switch = 1;
  p.bleed_2_switch = 1;
  // A position of 1 is one step of travel, which valve_open accepts only if full travel is no
  // longer than that.
  bleed_air.bleed_1_valve = 1;
  bleed_air.bleed_2_valve = 1;
  p.pack_left_switch = on_ground ? 0 : 1;
  p.pack_right_switch = on_ground ? 0 : 1;
  p.isolation_switch = isolation_auto;
  clear_trips();
  p.duct_press_left = 0.0;
  p.duct_press_right = 0.0;
  pressurisation_install(on_ground);
}

void pneumatic_pass() {
  pneumatics_state& p = pneumatics;
  // Trips are set before valves() so that the bleed valve starts to close in this same pass. Its
  // pressure was computed from the old position and falls to 0 on the next one. The trip stays set
  // after the overheat ends, until clear_trips.
  if (p.duct_overheat_left != 0) p.bleed_1_trip = 1;
  if (p.duct_overheat_right != 0) p.bleed_2_trip = 1;
  duct_pressures();
  valves();
  // Stops at 1, where the overheat lights test it, instead of wrapping from 0.
  if (p.duct_ovht_test_timer > 1) --p.duct_ovht_test_timer;
}

void duct_pressure_indications() {
  // Unpowered needles keep their last reading instead of falling to 0.
  if (powered(electrical.xfr_bus_1)) {
    pneumatics.duct_press_left = slew(pneumatics.duct_press_left, bleed_air.duct_press_left_target, needle_step);
    pneumatics.duct_press_right = slew(pneumatics.duct_press_right, bleed_air.duct_press_right_target, needle_step);
  }
}

void bleed_trip_reset() {
  pneumatics_state& p = pneumatics;
  // The request is consumed here, so one press clears the trips once.
  if (p.trip_reset == 0) return;
  p.trip_reset = 0;
  clear_trips();
  p.duct_ovht_test_timer = 0;
}

}  // namespace cv::systems
