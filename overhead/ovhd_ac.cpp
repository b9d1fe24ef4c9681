// The air conditioning panel: the temperature source selector, the two temperature
// selectors, the duct and air mix meters and the DUCT OVERHEAT lights.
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

constexpr i32 selector_cap = 30;
constexpr f64 air_mix_unpowered = 40.0;  // mid-travel

constexpr pneumatics_state& p = pneumatics;
constexpr control controls[] = {
    tip("TEMP SOURCE selector: DUCT TEMP meter reads the cabin / the supply duct",
        toggle({72, 31, 36, 35}, p.cabin_temp_auto)),
    tip("Right cabin temperature selector: turn left one step",
        step_down({106, 136, 15, 31}, p.cabin_temp_select_1, 0, selector_cap, sound_rule::silent)),
    tip("Right cabin temperature selector: turn right one step",
        step_up({122, 136, 15, 31}, p.cabin_temp_select_1, 0, selector_cap, sound_rule::silent)),
    tip("Left cabin temperature selector: turn left one step",
        step_down({35, 136, 15, 31}, p.cabin_temp_select_2, 0, selector_cap, sound_rule::silent)),
    tip("Left cabin temperature selector: turn right one step",
        step_up({51, 136, 15, 31}, p.cabin_temp_select_2, 0, selector_cap, sound_rule::silent)),
};
auto mouse = mouse_list<controls, std::size(controls)>();

f64 CV_HOSTCALL duct_temp(abi::element_needle*) {
  return live(electrical.dc_bus_1) ? finite_or(p.duct_temp, 0.0) : 0.0;
}
template <f64 pneumatics_state::*Target>
f64 CV_HOSTCALL air_mix(abi::element_needle*) {
  return live(electrical.dc_bus_2) ? finite_or(pneumatics.*Target, air_mix_unpowered) : air_mix_unpowered;
}

auto duct_table = table_of(dials::duct_temp);
auto mix_left_table = table_of(dials::air_mix_left);
auto mix_right_table = table_of(dials::air_mix_right);
auto select_left_table = table_of(dials::temp_select_left);
auto select_right_table = table_of(dials::temp_select_right);

// The selector pointers look the same lit or unlit.

struct parts {
  abi::element_static_image face = static_image(bitmap::ovhd_ac_face, 0, 0);
  abi::element_static_image overlay = lighting_overlay(bitmap::ovhd_ac_overlay);
  abi::element_icon source =
      picture_icon(bitmap::temp_source_selector, 72, 31, 2, picture<&pneumatics, &pneumatics_state::cabin_temp_auto>);
  abi::element_icon lamps[2] = {light_icon(bitmap::duct_overheat, 14, 14, test_light),
                                light_icon(bitmap::duct_overheat, 118, 14, test_light)};
  abi::element_needle duct[2] = {meter_needle(dials::duct_temp, duct_temp, duct_table, true, true),
                                 meter_needle(dials::duct_temp, duct_temp, duct_table, false, true)};
  abi::element_needle mix_left[2] = {
      meter_needle(dials::air_mix_left, air_mix<&pneumatics_state::duct_temp_target_2>, mix_left_table, true, true),
      meter_needle(dials::air_mix_left, air_mix<&pneumatics_state::duct_temp_target_2>, mix_left_table, false, true)};
  abi::element_needle mix_right[2] = {
      meter_needle(dials::air_mix_right, air_mix<&pneumatics_state::duct_temp_target_1>, mix_right_table, true, true),
      meter_needle(dials::air_mix_right, air_mix<&pneumatics_state::duct_temp_target_1>, mix_right_table, false, true)};
  abi::element_needle pointers[2] = {
      meter_pointer(dials::temp_select_left, reading<&pneumatics, &pneumatics_state::cabin_temp_select_2>,
                    select_left_table),
      meter_pointer(dials::temp_select_right, reading<&pneumatics, &pneumatics_state::cabin_temp_select_1>,
                    select_right_table)};
};
using chain_type = element_chain<parts, &parts::face, &parts::overlay, &parts::lamps, &parts::source, &parts::duct,
                                 &parts::mix_left, &parts::mix_right, &parts::pointers>;
chain_type chain;
constexpr lights::lit_unlit meters[] = {meter_pair<chain_type, &parts::duct>(),
                                        meter_pair<chain_type, &parts::mix_left>(),
                                        meter_pair<chain_type, &parts::mix_right>()};

}  // namespace

abi::gauge_header gauges::ovhd_ac =
    make_gauge_header("ovhd_ac", chain.list, mouse.data(), click_and_lighting_callback_with<chain, meters>);

}  // namespace cv
