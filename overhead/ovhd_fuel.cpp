// The fuel panel: crossfeed, the six boost pumps, fuel heat and their lights, and the
// fuel temperature meter.
#include "alerting/sound.h"
#include "module/control_rows.h"
#include "module/gauges.h"
#include "overhead/elements.h"
#include "resources/bitmaps.h"
#include "state/power.h"
#include "state/state.h"

namespace cv {
namespace {

using namespace overhead;
using namespace rows;

constexpr u16 heat_period_end = 1100;
constexpr u8 crossfeed_bright_updates = 18;
constexpr u8 pump_at_pressure = 38;
constexpr u16 heat_bright_from = 1;
constexpr u16 heat_bright_to = 37;

// A heating period starts when the switch goes on with AC power; switching off ends it.
template <i32 fuel_state::*Switch, u16 fuel_state::*Timer>
void heat(bool, u32) {
  if (fuel.*Switch != 0) {
    if (ac_powered()) fuel.*Timer = 0;
  } else {
    fuel.*Timer = heat_period_end;
  }
}

void crossfeed_moved(bool, u32) { fuel.crossfeed_valve_timer = 0; }

// The heat rows flip the switch themselves, so their own action sees the new position.
constexpr control controls[] = {
    tip("CROSSFEED selector: valve OPEN / CLOSED",
        toggle({71, 92, 38, 36}, fuel.crossfeed_open, sound_rule::rotary, crossfeed_moved)),
    tip("FUEL PUMPS 1 AFT: ON / OFF", toggle({12, 217, 22, 32}, fuel.fuel_pump_1a_switch)),
    tip("FUEL PUMPS 1 FWD: ON / OFF", toggle({50, 217, 22, 32}, fuel.fuel_pump_1b_switch)),
    tip("FUEL PUMPS 2 FWD: ON / OFF", toggle({107, 217, 22, 32}, fuel.fuel_pump_2b_switch)),
    tip("FUEL PUMPS 2 AFT: ON / OFF", toggle({145, 217, 22, 32}, fuel.fuel_pump_2a_switch)),
    tip("FUEL PUMPS CTR L: ON / OFF", toggle({61, 161, 22, 32}, fuel.fuel_pump_ca_switch)),
    tip("FUEL PUMPS CTR R: ON / OFF", toggle({97, 161, 22, 32}, fuel.fuel_pump_cb_switch)),
    tip("1 HEAT: fuel heat ON / OFF", toggle({20, 76, 27, 33}, fuel.fuel_heat_1_switch, sound_rule::click,
                                             heat<&fuel_state::fuel_heat_1_switch, &fuel_state::fuel_heat_1_timer>)),
    tip("2 HEAT: fuel heat ON / OFF", toggle({132, 76, 27, 33}, fuel.fuel_heat_2_switch, sound_rule::click,
                                             heat<&fuel_state::fuel_heat_2_switch, &fuel_state::fuel_heat_2_timer>)),
};
auto mouse = mouse_list<controls, std::size(controls)>();

// Lights.
template <u8 fuel_state::*Light>
f64 CV_HOSTCALL valve_closed(abi::element_icon*) {
  return lights::rule_showing(lights::battery_powered(), fuel.*Light);
}
template <i32 fuel_state::*Bypass>
bool filter_icing() {
  return fuel.*Bypass != 0;
}
// Bright through the first updates of a heating period; TEST is bright too.
template <i32 fuel_state::*Switch, u16 fuel_state::*Timer>
f64 CV_HOSTCALL heat_valve_open(abi::element_icon*) {
  const u16 t = fuel.*Timer;
  const bool opening = t >= heat_bright_from && t <= heat_bright_to;
  const i32 shown = opening ? lights::image_bright : (fuel.*Switch != 0 ? lights::image_dim : lights::image_dark);
  return lights::rule_showing(lights::battery_powered(), shown);
}
// The valve's travel shows even with no power on the aircraft; the test needs the battery.
f64 CV_HOSTCALL crossfeed_valve_open(abi::element_icon*) {
  if (fuel.crossfeed_valve_timer < crossfeed_bright_updates || lights::lights_test()) return lights::image_bright;
  return fuel.crossfeed_open != 0 ? lights::image_dim : lights::image_dark;
}
template <u8 fuel_state::*Press>
bool low_pressure() {
  return fuel.*Press < pump_at_pressure;
}
template <i32 fuel_state::*Switch, u8 fuel_state::*Press>
bool centre_low_pressure() {
  return fuel.*Switch != 0 && fuel.*Press < pump_at_pressure;
}

auto temp_table = table_of(dials::fuel_temp);

struct parts {
  abi::element_static_image face = static_image(bitmap::ovhd_fuel_face, 0, 0);
  abi::element_static_image overlay = lighting_overlay(bitmap::ovhd_fuel_overlay);
  abi::element_icon pictures[9] = {
      picture_icon(bitmap::crossfeed_selector, 71, 92, 2, picture<&fuel, &fuel_state::crossfeed_open>),
      picture_icon(bitmap::fuel_pump_switch, 12, 217, 2, picture<&fuel, &fuel_state::fuel_pump_1a_switch>),
      picture_icon(bitmap::fuel_pump_switch, 50, 217, 2, picture<&fuel, &fuel_state::fuel_pump_1b_switch>),
      picture_icon(bitmap::fuel_pump_switch, 145, 217, 2, picture<&fuel, &fuel_state::fuel_pump_2a_switch>),
      picture_icon(bitmap::fuel_pump_switch, 107, 217, 2, picture<&fuel, &fuel_state::fuel_pump_2b_switch>),
      picture_icon(bitmap::fuel_pump_switch, 61, 161, 2, picture<&fuel, &fuel_state::fuel_pump_ca_switch>),
      picture_icon(bitmap::fuel_pump_switch, 97, 161, 2, picture<&fuel, &fuel_state::fuel_pump_cb_switch>),
      picture_icon(bitmap::fuel_heat_switch, 20, 76, 2, picture<&fuel, &fuel_state::fuel_heat_1_switch>),
      picture_icon(bitmap::fuel_heat_switch, 132, 76, 2, picture<&fuel, &fuel_state::fuel_heat_2_switch>),
  };
  abi::element_icon lamps[13] = {
      light_icon(bitmap::fuel_valve_closed, 14, 8, valve_closed<&fuel_state::eng_valve_1_light>),
      light_icon(bitmap::fuel_valve_closed, 121, 8, valve_closed<&fuel_state::eng_valve_2_light>),
      light_icon(bitmap::filter_icing, 14, 30, light<filter_icing<&fuel_state::fuel_filter_1_bypass>>),
      light_icon(bitmap::filter_icing, 121, 30, light<filter_icing<&fuel_state::fuel_filter_2_bypass>>),
      light_icon(bitmap::fuel_valve_open, 14, 52,
                 heat_valve_open<&fuel_state::fuel_heat_1_switch, &fuel_state::fuel_heat_1_timer>),
      light_icon(bitmap::fuel_valve_open, 121, 52,
                 heat_valve_open<&fuel_state::fuel_heat_2_switch, &fuel_state::fuel_heat_2_timer>),
      light_icon(bitmap::fuel_valve_open, 70, 70, crossfeed_valve_open),
      light_icon(bitmap::fuel_low_pressure, 6, 195, light<low_pressure<&fuel_state::fuel_pump_1a_press>>),
      light_icon(bitmap::fuel_low_pressure, 44, 195, light<low_pressure<&fuel_state::fuel_pump_1b_press>>),
      // Listed 1a, 1b, 2a, 2b; on the panel tank 2's pumps stand 2b left of 2a.
      light_icon(bitmap::fuel_low_pressure, 139, 195, light<low_pressure<&fuel_state::fuel_pump_2a_press>>),
      light_icon(bitmap::fuel_low_pressure, 101, 195, light<low_pressure<&fuel_state::fuel_pump_2b_press>>),
      light_icon(bitmap::fuel_low_pressure, 55, 139,
                 light<centre_low_pressure<&fuel_state::fuel_pump_ca_switch, &fuel_state::fuel_pump_ca_press>>),
      light_icon(bitmap::fuel_low_pressure, 91, 139,
                 light<centre_low_pressure<&fuel_state::fuel_pump_cb_switch, &fuel_state::fuel_pump_cb_press>>),
  };
  abi::element_needle temp[2] = {
      meter_needle(dials::fuel_temp, reading<&fuel, &fuel_state::fuel_temp_1>, temp_table, true),
      meter_needle(dials::fuel_temp, reading<&fuel, &fuel_state::fuel_temp_1>, temp_table, false),
  };
};
using chain_type = element_chain<parts, &parts::face, &parts::overlay, &parts::lamps, &parts::pictures, &parts::temp>;
chain_type chain;
constexpr lights::lit_unlit meters[] = {meter_pair<chain_type, &parts::temp>()};

void CV_HOSTCALL fuel_callback(gauge_header*, i32 service, u32) {
  switch (service) {
    case abi::service_pre_install:
      sound::load(sound::id::toggle_light);
      sound::load(sound::id::rotary_click);
      break;
    case abi::service_pre_draw: draw_lighting(chain, meters); break;
    case abi::service_pre_kill:
      sound::free(sound::id::toggle_light);
      sound::free(sound::id::rotary_click);
      break;
    default: break;
  }
}

}  // namespace

abi::gauge_header gauges::ovhd_fuel = make_gauge_header("ovhd_fuel", chain.list, mouse.data(), fuel_callback);

}  // namespace cv
