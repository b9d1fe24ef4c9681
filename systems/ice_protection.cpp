// Wing and engine cowl anti-ice valves, and the host's pitot heat, engine anti-ice
// and structural de-ice, which follow them through the link.
#include "links/fsuipc.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "state/power.h"
#include "state/state.h"
#include "systems/pneumatics.h"
#include "systems/steps.h"

namespace cv::systems {
namespace {

constexpr u8 wing_switch_off = 0;
constexpr u8 wing_switch_flight_only = 1;

// Steps a valve travels on each call of move(), kept separately for opening and closing. The rates
// differ between valves, so valves commanded together reach their ends at different times.
struct valve_rates {
  u8 open;
  u8 close;
};
constexpr valve_rates wing_left{2, 2};
constexpr valve_rates wing_right{3, 3};
constexpr valve_rates cowl_1_a{2, 4};
constexpr valve_rates cowl_1_b{4, 3};
constexpr valve_rates cowl_1_c{1, 2};
constexpr valve_rates cowl_2_a{3, 2};
constexpr valve_rates cowl_2_b{2, 3};
constexpr valve_rates cowl_2_c{1, 1};

// The sum is formed in u32 so that it cannot wrap at 255 before it is held to full travel. Closing
// compares before it subtracts for the same reason: a valve at 3 with a close rate of 4 goes to 0.
void move(u8& valve, bool toward_open, valve_rates rates) {
  const u32 full = services.anti_ice_valve_steps;
  if (toward_open) {
    const u32 opened = static_cast<u32>(valve) + rates.open;
    valve = static_cast<u8>(opened < full ? opened : full);
  } else {
    valve = valve > rates.close ? static_cast<u8>(valve - rates.close) : 0;
  }
}

bool any_open(u8 a, u8 b) { return a > 0 || b > 0; }

}  // namespace

void anti_ice_valves() {
  services_state& s = services;
  const bool on_ground = panel::last(input::on_ground) != 0.0;
  const u8 wing = s.wing_anti_ice_switch;
  // The flight-only position opens the valves only off the ground; a value above it opens them on
  // the ground as well.
  const bool wing_on =
      powered(electrical.xfr_bus_1) && wing != wing_switch_off && !(wing == wing_switch_flight_only && on_ground);
  // Each wing depends on its own side's supply, and losing that supply drives the valve closed
  // instead of freezing it.
  move(s.wing_anti_ice_left_valve, wing_on && side_supply_left() > 0.0, wing_left);
  move(s.wing_anti_ice_right_valve, wing_on && side_supply_right() > 0.0, wing_right);

  // The cowl valves look at their own engine's source pressure, not at side_supply_left(), so APU
  // or cross-fed air does not open them.
  const bool cowl_1 =
      powered(electrical.dc_bus_1) && s.cowl_anti_ice_1_switch != 0 && bleed_air.duct_press_left_src != 0.0;
  move(s.cowl_1_valve_a, cowl_1, cowl_1_a);
  move(s.cowl_1_valve_b, cowl_1, cowl_1_b);
  move(s.cowl_1_valve_c, cowl_1, cowl_1_c);
  const bool cowl_2 =
      powered(electrical.dc_bus_2) && s.cowl_anti_ice_2_switch != 0 && bleed_air.duct_press_right_src != 0.0;
  move(s.cowl_2_valve_a, cowl_2, cowl_2_a);
  move(s.cowl_2_valve_b, cowl_2, cowl_2_b);
  move(s.cowl_2_valve_c, cowl_2, cowl_2_c);
}

void ice_protection_outputs() {
  const services_state& s = services;
  const u8 pitot_heat = powered(electrical.xfr_bus_1) && s.probe_heat_switch != 0 ? 1 : 0;
  // The host's engine anti-ice needs the cowl valve and at least one of the inlet valves.
  const u16 engine_1 = s.cowl_1_valve_c > 0 && any_open(s.cowl_1_valve_a, s.cowl_1_valve_b) ? 1 : 0;
  const u16 engine_2 = s.cowl_2_valve_c > 0 && any_open(s.cowl_2_valve_a, s.cowl_2_valve_b) ? 1 : 0;
  // Any travel above 0 counts, so de-ice comes on while the valves are still moving and goes off
  // once either wing reaches 0.
  const u8 structural = s.wing_anti_ice_left_valve > 0 && s.wing_anti_ice_right_valve > 0 ? 1 : 0;
  link::write(link::pitot_heat, pitot_heat);
  link::write(link::engine_1_anti_ice, engine_1);
  link::write(link::engine_2_anti_ice, engine_2);
  link::write(link::structural_deice, structural);
}

}  // namespace cv::systems
