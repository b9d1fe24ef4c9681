// The ice and rain protection panel: window heat with its test switch, probe heat,
// wing and engine anti-ice, and the lights of each.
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

constexpr u8 test_power = 1;
constexpr u8 test_overheat = 2;
constexpr u8 wing_off = 0;

// Only this panel's own lights read these switches.
struct iceprot_private {
  u8 window_heat_l_side = 0;
  u8 window_heat_l_fwd = 0;
  u8 window_heat_r_fwd = 0;
  u8 window_heat_r_side = 0;
  u8 window_heat_test_switch = 0;  // 0 centre, 1 PWR TEST, 2 OVHT
  u8 probe_heat_b_switch = 0;
};
CV_PRIVATE_STATE(iceprot_private, ice);

constexpr services_state& s = services;
constexpr control controls[] = {
    tip("WINDOW HEAT L SIDE: ON / OFF", toggle({17, 62, 12, 29}, ice.window_heat_l_side)),
    tip("WINDOW HEAT L FWD: ON / OFF", toggle({54, 62, 12, 29}, ice.window_heat_l_fwd)),
    tip("WINDOW HEAT R FWD: ON / OFF", toggle({120, 62, 12, 29}, ice.window_heat_r_fwd)),
    tip("WINDOW HEAT R SIDE: ON / OFF", toggle({157, 62, 12, 29}, ice.window_heat_r_side)),
    tip("Window heat test switch: one position up, toward OVHT",
        three_way({87, 55, 12, 14}, true, ice.window_heat_test_switch)),
    tip("Window heat test switch: one position down, toward PWR TEST",
        three_way({87, 69, 12, 15}, false, ice.window_heat_test_switch)),
    tip("PITOT STATIC A heat: ON / OFF", toggle({72, 112, 12, 29}, s.probe_heat_switch)),
    tip("PITOT STATIC B heat: ON / OFF", toggle({105, 112, 12, 29}, ice.probe_heat_b_switch)),
    tip("WING ANTI-ICE switch: one position up, toward GRD TEST",
        three_way({17, 262, 12, 14}, true, s.wing_anti_ice_switch)),
    tip("WING ANTI-ICE switch: one position down, toward ON",
        three_way({17, 276, 12, 15}, false, s.wing_anti_ice_switch)),
    tip("ENG ANTI-ICE 1: ON / OFF", toggle({115, 262, 12, 29}, s.cowl_anti_ice_1_switch)),
    tip("ENG ANTI-ICE 2: ON / OFF", toggle({157, 262, 12, 29}, s.cowl_anti_ice_2_switch)),
};
auto mouse = mouse_list<controls, std::size(controls)>();

bool window_overheat() { return ice.window_heat_test_switch == test_overheat; }
template <u8 electrical_state::*Bus, u8 iceprot_private::*Window>
bool window_on() {
  return electrical.*Bus != 0 && (ice.*Window != 0 || ice.window_heat_test_switch == test_power);
}
// A probe light shows while its heater is not heating.
template <u8 electrical_state::*Bus, bool B>
bool probe_cold() {
  const u8 heat = B ? ice.probe_heat_b_switch : services.probe_heat_switch;
  return !(electrical.*Bus != 0 && heat != 0);
}
template <u8 services_state::*Valve>
f64 CV_HOSTCALL cowl_valve(abi::element_icon*) {
  return lights::valve(services.*Valve, services.anti_ice_valve_steps);
}
// Bright while a wing valve disagrees with the switch, dim open, dark shut.
template <u8 services_state::*Valve>
f64 CV_HOSTCALL wing_valve(abi::element_icon*) {
  const u8 v = services.*Valve;
  const u8 full = services.anti_ice_valve_steps;
  const bool on = services.wing_anti_ice_switch != wing_off;
  const bool disagrees = (on && v < full) || (!on && v > 0);
  const i32 shown = disagrees ? lights::image_bright : (v >= full ? lights::image_dim : lights::image_dark);
  return lights::rule_showing(lights::battery_powered(), shown);
}

constexpr i32 probe(i32 k) { return bitmap::probe_lights + 3 * k; }

struct parts {
  abi::element_static_image face = static_image(bitmap::ovhd_iceprot_face, 0, 0);
  abi::element_static_image overlay = lighting_overlay(bitmap::ovhd_iceprot_overlay);
  abi::element_icon pictures[10] = {
      picture_icon(bitmap::anti_ice_switch, 17, 262, 3, picture<&services, &services_state::wing_anti_ice_switch>),
      picture_icon(bitmap::anti_ice_switch, 87, 55, 3, picture<&ice, &iceprot_private::window_heat_test_switch>),
      picture_icon(bitmap::two_position_switch, 17, 62, 2, inverted<&ice, &iceprot_private::window_heat_l_side>),
      picture_icon(bitmap::two_position_switch, 54, 62, 2, inverted<&ice, &iceprot_private::window_heat_l_fwd>),
      picture_icon(bitmap::two_position_switch, 120, 62, 2, inverted<&ice, &iceprot_private::window_heat_r_fwd>),
      picture_icon(bitmap::two_position_switch, 157, 62, 2, inverted<&ice, &iceprot_private::window_heat_r_side>),
      picture_icon(bitmap::two_position_switch, 72, 112, 2, inverted<&services, &services_state::probe_heat_switch>),
      picture_icon(bitmap::two_position_switch, 105, 112, 2, inverted<&ice, &iceprot_private::probe_heat_b_switch>),
      picture_icon(bitmap::two_position_switch, 115, 262, 2,
                   inverted<&services, &services_state::cowl_anti_ice_1_switch>),
      picture_icon(bitmap::two_position_switch, 157, 262, 2,
                   inverted<&services, &services_state::cowl_anti_ice_2_switch>),
  };
  abi::element_icon lamps[23] = {
      light_icon(bitmap::window_overheat, 6, 15, light<window_overheat>),
      light_icon(bitmap::window_overheat, 43, 15, light<window_overheat>),
      light_icon(bitmap::window_overheat, 109, 15, light<window_overheat>),
      light_icon(bitmap::window_overheat, 146, 15, light<window_overheat>),
      light_icon(bitmap::window_on, 6, 34,
                 light<window_on<&electrical_state::gen_bus_2, &iceprot_private::window_heat_l_side>>),
      light_icon(bitmap::window_on, 43, 34,
                 light<window_on<&electrical_state::gen_bus_1, &iceprot_private::window_heat_l_fwd>>),
      light_icon(bitmap::window_on, 109, 34,
                 light<window_on<&electrical_state::gen_bus_2, &iceprot_private::window_heat_r_fwd>>),
      light_icon(bitmap::window_on, 146, 34,
                 light<window_on<&electrical_state::gen_bus_1, &iceprot_private::window_heat_r_side>>),
      light_icon(probe(0), 6, 104, light<probe_cold<&electrical_state::xfr_bus_1, false>>),   // CAPT PITOT
      light_icon(probe(1), 6, 123, light<probe_cold<&electrical_state::dc_bus_2, false>>),    // F/O STATIC
      light_icon(probe(2), 6, 142, light<probe_cold<&electrical_state::ac_bus_1, false>>),    // L ELEV PITOT
      light_icon(probe(3), 6, 161, light<probe_cold<&electrical_state::ac_bus_2, false>>),    // TEMP PROBE
      light_icon(probe(4), 146, 104, light<probe_cold<&electrical_state::xfr_bus_2, true>>),  // F/O PITOT
      light_icon(probe(5), 146, 123, light<probe_cold<&electrical_state::dc_bus_1, true>>),   // CAPT STATIC
      light_icon(probe(6), 146, 142, light<probe_cold<&electrical_state::ac_bus_2, true>>),   // R ELEV PITOT
      light_icon(bitmap::valve_open, 104, 205, cowl_valve<&services_state::cowl_1_valve_b>),
      light_icon(bitmap::valve_open, 104, 224, cowl_valve<&services_state::cowl_1_valve_a>),
      light_icon(bitmap::valve_open, 104, 243, cowl_valve<&services_state::cowl_1_valve_c>),
      light_icon(bitmap::valve_open, 146, 205, cowl_valve<&services_state::cowl_2_valve_b>),
      light_icon(bitmap::valve_open, 146, 224, cowl_valve<&services_state::cowl_2_valve_a>),
      light_icon(bitmap::valve_open, 146, 243, cowl_valve<&services_state::cowl_2_valve_c>),
      light_icon(bitmap::valve_open, 6, 205, wing_valve<&services_state::wing_anti_ice_left_valve>),
      light_icon(bitmap::valve_open, 6, 224, wing_valve<&services_state::wing_anti_ice_right_valve>),
  };
};
using chain_type = element_chain<parts, &parts::face, &parts::overlay, &parts::lamps, &parts::pictures>;
chain_type chain;

}  // namespace

abi::gauge_header gauges::ovhd_iceprot =
    make_gauge_header("ovhd_iceprot", chain.list, mouse.data(), overhead::click_and_lighting_callback<chain>);

}  // namespace cv
