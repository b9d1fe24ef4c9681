// Fuel: the six boost pumps, the module's own tank quantities burnt from the tanks
// that actually feed each engine and written back to the host's levels, the engine
// fuel valve lights, the crossfeed valve, fuel heat, fuel temperatures and filter icing.
#include "alerting/sound.h"
#include "links/fsuipc.h"
#include "module/helpers.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "module/reset.h"
#include "state/power.h"
#include "state/state.h"
#include "systems/cycle.h"
#include "systems/steps.h"

namespace cv::systems {
namespace {

constexpr f64 lb_per_gallon = 6.6992;
constexpr f64 gallons_per_lb = 0.14927155481251492;
constexpr f64 full_level = 8388608.0;
constexpr i32 min_valid_level = 100;
constexpr u16 readiness_word = 0xFADE;
constexpr f64 apu_burn_per_second = 0.01515;
constexpr f64 apu_burning_rpm = 50.0;
constexpr f64 seconds_per_hour = 3600.0;
constexpr f64 max_link_fuel_flow = 100000.0;  // lb/h, far beyond any engine

constexpr u8 full_pump_pressure = 38;  // the only pressure that feeds
constexpr f64 pump_min_quantity = 25.0;
constexpr f64 centre_b_uncover_lb = 2000.0;
constexpr i32 nose_up_5_deg = -59652322;  // link pitch units, negative nose up
constexpr f64 centre_pumps_min_contents = 30.0;

constexpr u8 crossfeed_transit_updates = 35;
constexpr u32 valve_steady_updates = 50;
constexpr u16 heat_period_end = 1100;
constexpr f64 heat_offset_max = 25.0;
constexpr f64 heat_rise = 0.01;
constexpr f64 heat_fall = 0.001;
constexpr f64 base_temp_below_oat = 10.0;
constexpr f64 base_temp_rate = 0.0001;
constexpr f64 filter_icing_temp = -55.0;
constexpr u16 filter_1_icing_updates = 5500;
constexpr u16 filter_2_icing_updates = 5660;
constexpr f64 fallback_oat = 15.0;
constexpr f64 install_oat_min = -100.0;  // the fuel temperature gauge's scale
constexpr f64 install_oat_max = 100.0;

struct fuel_private {
  bool fuel_system_ready = false;
  bool levels_valid = false;
  bool fuel_resync = false;
  f64 tank_capacity_1 = 0.0;  // US gallons
  f64 tank_capacity_2 = 0.0;
  f64 tank_capacity_center = 0.0;
  i32 level_1 = 0;  // the link's levels, full_level = full
  i32 level_2 = 0;
  i32 level_center = 0;
  u16 readiness = 0;
  f64 link_ff_1 = 0.0;  // lb/h as the link reports it
  f64 link_ff_2 = 0.0;
  f64 eng_ff_1 = 0.0;  // lb/h burnt
  f64 eng_ff_2 = 0.0;
  f64 burn_1 = 0.0;  // lb in this second
  f64 burn_2 = 0.0;
  f64 burn_center = 0.0;
  f64 fuel_qty_1 = 0.0;  // lb
  f64 fuel_qty_2 = 0.0;
  f64 fuel_qty_ctr = 0.0;
  f64 fuel_temp_2 = 0.0;
  f64 fuel_base_temp_1 = 0.0;
  f64 fuel_base_temp_2 = 0.0;
  f64 fuel_heat_offset_1 = 0.0;
  f64 fuel_heat_offset_2 = 0.0;
  u16 filter_ice_timer_1 = 0;
  u16 filter_ice_timer_2 = 0;
  u8 valve_sample_phase = 0;
  i32 valve_1_sample_a = 0;
  i32 valve_1_sample_b = 0;
  i32 valve_2_sample_a = 0;
  i32 valve_2_sample_b = 0;
  u32 valve_1_steady = valve_steady_updates;
  u32 valve_2_steady = valve_steady_updates;
};
CV_PRIVATE_STATE(fuel_private, fu);

bool feeding(u8 pressure) { return pressure == full_pump_pressure; }

f64 capacity_from(const abi::module_var& input) { return max_f64(finite_or(panel::last(input), 0.0), 0.0); }

// Where the fuel settles without heat; a missing outside temperature keeps it where it is.
f64 base_temp_target(f64 current) {
  return finite_or(panel::last(input::outside_air_temp_c) - base_temp_below_oat, current);
}

// The fuel starts from the outside air only when that is a temperature air can have: the
// fuel follows it at a ten-thousandth of a degree per update, so a wild value would stay.
f64 install_oat() {
  const f64 oat = panel::last(input::outside_air_temp_c);
  return oat >= install_oat_min && oat <= install_oat_max ? oat : fallback_oat;
}

// A pump whose tank runs dry, or whose switch or bus is off, loses pressure a step
// at a time; `hold` stops it rising, `fall` makes it fall regardless.
void ramp_pump(u8& pressure, i32 pump_switch, u8 bus, bool hold, bool fall) {
  if (fall || pump_switch == 0 || !powered(bus)) {
    if (pressure > 0) --pressure;
  } else if (!hold && pressure < full_pump_pressure) {
    ++pressure;
  }
}

void boost_pumps() {
  const bool tank_1_low = fu.fuel_qty_1 <= pump_min_quantity;
  ramp_pump(fuel.fuel_pump_1a_press, fuel.fuel_pump_1a_switch, electrical.xfr_bus_1, false, tank_1_low);
  ramp_pump(fuel.fuel_pump_1b_press, fuel.fuel_pump_1b_switch, electrical.ac_bus_1, false, tank_1_low);
  const bool tank_2_low = fu.fuel_qty_2 <= pump_min_quantity;
  ramp_pump(fuel.fuel_pump_2a_press, fuel.fuel_pump_2a_switch, electrical.xfr_bus_2, false, tank_2_low);
  ramp_pump(fuel.fuel_pump_2b_press, fuel.fuel_pump_2b_switch, electrical.ac_bus_2, false, tank_2_low);
  const bool centre_low = fu.fuel_qty_ctr <= pump_min_quantity;
  // Nose up with little fuel left, pump B's inlet at the front of the tank uncovers.
  const bool nose_up = fuel.link_pitch_raw < nose_up_5_deg;
  const bool b_hold = nose_up && fu.fuel_qty_ctr <= centre_b_uncover_lb;
  const bool b_fall = nose_up && fu.fuel_qty_ctr < centre_b_uncover_lb;
  ramp_pump(fuel.fuel_pump_ca_press, fuel.fuel_pump_ca_switch, electrical.ac_bus_2, false, centre_low);
  ramp_pump(fuel.fuel_pump_cb_press, fuel.fuel_pump_cb_switch, electrical.ac_bus_1, b_hold, centre_low || b_fall);
}

f64 idle_fuel_flow() {
  switch (engines.engine_variant) {
    case 9: return 1000.0;
    case 15: return 1200.0;
    default: return 1250.0;
  }
}

// A wild link flow is held to what an engine could burn: two huge flows would add up
// to infinity and turn every quantity into NaN.
f64 burning_flow(i16 combustion, f64 link_flow) {
  if (combustion == 0) return 0.0;
  const f64 flow = clamp_f64(finite_or(link_flow, 0.0), 0.0, max_link_fuel_flow);
  return max_f64(flow * engines.engine_variant_factor, idle_fuel_flow());
}

enum class feed { own_tank, other_tank, both_mains, centre };

// Which tank feeds one engine: its own centre pump, the other centre pump through the
// crossfeed, the other side's main pumps through the crossfeed (shared with its own
// when they run too), else its own tank.
feed feed_for(bool own_centre, bool other_centre, bool own_main, bool other_main) {
  const bool crossfeed = fuel.crossfeed_open != 0;
  if (own_centre) return feed::centre;
  if (other_centre && crossfeed) return feed::centre;
  if (crossfeed && other_main) return own_main ? feed::both_mains : feed::other_tank;
  return feed::own_tank;
}

void burn(feed source, f64 amount, f64& own_tank, f64& other_tank) {
  switch (source) {
    case feed::own_tank: own_tank += amount; break;
    case feed::other_tank: other_tank += amount; break;
    case feed::both_mains:
      own_tank += amount * 0.5;
      other_tank += amount * 0.5;
      break;
    case feed::centre: fu.burn_center += amount; break;
  }
}

void burn_this_second() {
  fu.eng_ff_1 = burning_flow(electrical.engine_1_combustion, fu.link_ff_1);
  fu.eng_ff_2 = burning_flow(electrical.engine_2_combustion, fu.link_ff_2);
  const bool paused = link_in.runtime_state_word != 0;
  const f64 flow = fu.eng_ff_1 + fu.eng_ff_2;
  const f64 total = paused ? 0.0 : flow / seconds_per_hour;
  const f64 engine_1_part = flow > 0.0 ? total * fu.eng_ff_1 / flow : 0.0;
  const f64 engine_2_part = total - engine_1_part;

  const bool ca = feeding(fuel.fuel_pump_ca_press);
  const bool cb = feeding(fuel.fuel_pump_cb_press);
  const bool main_1 = feeding(fuel.fuel_pump_1a_press) || feeding(fuel.fuel_pump_1b_press);
  const bool main_2 = feeding(fuel.fuel_pump_2a_press) || feeding(fuel.fuel_pump_2b_press);
  burn(feed_for(ca, cb, main_1, main_2), engine_1_part, fu.burn_1, fu.burn_2);
  burn(feed_for(cb, ca, main_2, main_1), engine_2_part, fu.burn_2, fu.burn_1);
  if (engines.apu_rpm > apu_burning_rpm && !paused) fu.burn_1 += apu_burn_per_second;

  fu.fuel_qty_1 -= fu.burn_1;
  fu.fuel_qty_2 -= fu.burn_2;
  fu.fuel_qty_ctr -= fu.burn_center;
}

// A level outside empty..full is not a tank the host can hold.
f64 quantity_from_level(i32 level, f64 capacity) {
  return clamp_f64(level, 0.0, full_level) / full_level * capacity * lb_per_gallon;
}

// Held to the link's range in double first: a tiny capacity or a runaway quantity
// must not overflow the integer level.
i32 level_from_quantity(f64 quantity, f64 capacity, i32 last_level) {
  const f64 level = capacity > 0.0 ? quantity * gallons_per_lb / capacity * full_level : static_cast<f64>(last_level);
  return saturate<i32>(clamp_f64(level, 0.0, full_level));
}

void write_levels() {
  fu.level_1 = level_from_quantity(fu.fuel_qty_1, fu.tank_capacity_1, fu.level_1);
  fu.level_2 = level_from_quantity(fu.fuel_qty_2, fu.tank_capacity_2, fu.level_2);
  fu.level_center = level_from_quantity(fu.fuel_qty_ctr, fu.tank_capacity_center, fu.level_center);
  link::write(link::tank_1_level, fu.level_1);
  link::write(link::tank_2_level, fu.level_2);
  link::write(link::centre_tank_level, fu.level_center);
  link::process();
}

void read_levels() {
  link::read(link::tank_1_level, fu.level_1);
  link::read(link::tank_2_level, fu.level_2);
  link::read(link::centre_tank_level, fu.level_center);
}

}  // namespace

void fuel_quantities() {
  if (!fu.fuel_system_ready) {
    read_levels();
    link::read(link::engine_1_fuel_flow, fu.link_ff_1);
    link::read(link::engine_2_fuel_flow, fu.link_ff_2);
    link::read(link::fuel_readiness, fu.readiness);
    link::process();
    fu.fuel_system_ready = fu.readiness == readiness_word && fu.tank_capacity_1 > 0.0;
    if (!fu.fuel_system_ready) return;
  }
  fu.burn_1 = 0.0;
  fu.burn_2 = 0.0;
  fu.burn_center = 0.0;
  link::read(link::engine_1_fuel_flow, fu.link_ff_1);
  link::read(link::engine_2_fuel_flow, fu.link_ff_2);
  link::read(link::pitch, fuel.link_pitch_raw);
  if (!fu.levels_valid || fu.fuel_resync) read_levels();
  link::process();
  const bool levels_read = fu.level_1 > min_valid_level && fu.level_2 > min_valid_level;
  if (levels_read) fu.levels_valid = true;
  if (fu.fuel_resync && levels_read) {
    fu.fuel_resync = false;
    fu.fuel_qty_1 = quantity_from_level(fu.level_1, fu.tank_capacity_1);
    fu.fuel_qty_2 = quantity_from_level(fu.level_2, fu.tank_capacity_2);
    fu.fuel_qty_ctr = quantity_from_level(fu.level_center, fu.tank_capacity_center);
  }
  burn_this_second();
  if (fu.levels_valid) write_levels();
}

namespace {

// Sampled twice in four updates: a lever that reads differently is in transit, and the
// light stays bright until the valve has been still for a while.
void valve_light(u8& light, i32& sample_a, i32& sample_b, u32& steady, const abi::module_var& lever) {
  const f64 value = panel::last(lever);
  if (fu.valve_sample_phase == 0) sample_a = saturate<i32>(value);
  if (fu.valve_sample_phase == 2) sample_b = saturate<i32>(value);
  if (sample_a != sample_b) {
    steady = 1;
    light = 2;
  } else if (steady < valve_steady_updates) {
    ++steady;
    light = 2;
  } else {
    light = value == 0.0 ? 1 : 0;
  }
}

void valve_lights() {
  valve_light(fuel.eng_valve_1_light, fu.valve_1_sample_a, fu.valve_1_sample_b, fu.valve_1_steady,
              input::engine_1_fuel_control);
  valve_light(fuel.eng_valve_2_light, fu.valve_2_sample_a, fu.valve_2_sample_b, fu.valve_2_steady,
              input::engine_2_fuel_control);
  fu.valve_sample_phase = static_cast<u8>((fu.valve_sample_phase + 1) % 4);
}

struct fuel_side {
  i32& heat_switch;
  u16& heat_timer;
  f64& heat_offset;
  f64& base_temp;
  f64& temperature;
  u16& ice_timer;
  i32& bypass;
  abi::module_var& fuel_flow;
  u16 icing_updates;
};

void heat_and_temperature(const fuel_side& side, bool ac_power) {
  if (!ac_power || side.heat_timer >= heat_period_end) {
    if (side.heat_switch != 0) {
      side.heat_switch = 0;
      sound::play(sound::id::toggle_light, sound::once);
    }
    if (side.heat_offset > 0.0) side.heat_offset -= heat_fall;
  } else {
    ++side.heat_timer;
    // Refreshed here: the fuel flow gauges may be closed or not on the panel.
    const bool engine_flowing = panel::refresh(side.fuel_flow) > 0.0;
    if (side.heat_switch != 0 && engine_flowing && side.heat_offset < heat_offset_max) side.heat_offset += heat_rise;
  }
  side.base_temp = slew(side.base_temp, base_temp_target(side.base_temp), base_temp_rate);
  side.temperature = side.heat_offset + side.base_temp;
  if (side.temperature >= filter_icing_temp) {
    side.ice_timer = 0;
    side.bypass = 0;
    return;
  }
  if (side.ice_timer < side.icing_updates) ++side.ice_timer;
  side.bypass = side.ice_timer == side.icing_updates ? 1 : 0;
}

}  // namespace

void fuel_install(bool) {
  fuel.fuel_pump_1a_switch = 1;
  fuel.fuel_pump_1b_switch = 1;
  fuel.fuel_pump_2a_switch = 1;
  fuel.fuel_pump_2b_switch = 1;
  fuel.fuel_pump_1a_press = full_pump_pressure;
  fuel.fuel_pump_1b_press = full_pump_pressure;
  fuel.fuel_pump_2a_press = full_pump_pressure;
  fuel.fuel_pump_2b_press = full_pump_pressure;
  fuel.crossfeed_open = 0;
  if (panel::last(input::center_tank_contents) > centre_pumps_min_contents) {
    fuel.fuel_pump_ca_switch = 1;
    fuel.fuel_pump_cb_switch = 1;
    fuel.fuel_pump_ca_press = full_pump_pressure;
    fuel.fuel_pump_cb_press = full_pump_pressure;
  }
  fu.tank_capacity_1 = capacity_from(input::tank_1_capacity_gal);
  fu.tank_capacity_2 = capacity_from(input::tank_2_capacity_gal);
  fu.tank_capacity_center = capacity_from(input::center_tank_capacity_gal);
  fu.fuel_base_temp_1 = install_oat() - base_temp_below_oat;
  fu.fuel_base_temp_2 = fu.fuel_base_temp_1;
  // A reloaded aircraft may bring other tanks: look again before burning.
  fu.fuel_system_ready = false;
  fu.levels_valid = false;
  fu.fuel_resync = true;
}

bool fuel_ready() { return fu.fuel_system_ready; }

void fuel_resync_request() {
  if (link_in.fuel_resync_request != 0) fu.fuel_resync = true;
}

void fuel_pumps() { boost_pumps(); }

void fuel_valves_heat_and_temperatures() {
  valve_lights();
  if (fuel.crossfeed_valve_timer < crossfeed_transit_updates) ++fuel.crossfeed_valve_timer;
  const bool ac_power = ac_powered();
  heat_and_temperature(
      {fuel.fuel_heat_1_switch, fuel.fuel_heat_1_timer, fu.fuel_heat_offset_1, fu.fuel_base_temp_1, fuel.fuel_temp_1,
       fu.filter_ice_timer_1, fuel.fuel_filter_1_bypass, input::engine_1_fuel_flow, filter_1_icing_updates},
      ac_power);
  heat_and_temperature(
      {fuel.fuel_heat_2_switch, fuel.fuel_heat_2_timer, fu.fuel_heat_offset_2, fu.fuel_base_temp_2, fu.fuel_temp_2,
       fu.filter_ice_timer_2, fuel.fuel_filter_2_bypass, input::engine_2_fuel_flow, filter_2_icing_updates},
      ac_power);
}

}  // namespace cv::systems
