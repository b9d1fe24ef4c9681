// The bleed air panel: packs, bleeds, the isolation valve, the gasper fan, the overheat
// test and trip reset, their lights and the duct pressure meter.
#include "module/control_rows.h"
#include "module/gauges.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "overhead/elements.h"
#include "resources/bitmaps.h"
#include "state/state.h"

namespace cv {
namespace {

using namespace overhead;
using namespace rows;

constexpr u8 overheat_test_passes = 6;
constexpr u8 overheat_test_lit = 1;

void overheat_test(bool, u32) { pneumatics.duct_ovht_test_timer = overheat_test_passes; }
void trip_reset(bool, u32) { pneumatics.trip_reset = 1; }

// The host takes clicks only on the 249-high background: the bleed switch boxes end at its
// lower edge.
constexpr pneumatics_state& p = pneumatics;
constexpr control controls[] = {
    tip("GASPER FAN switch: ON / OFF", toggle({112, 28, 12, 29}, alerting.gasper_fan_off)),
    tip("OVHT TEST: test the duct overheat lights", push({130, 76, 19, 20}, overheat_test)),
    tip("L PACK switch: ON / OFF", toggle({15, 131, 19, 44}, p.pack_left_switch)),
    tip("R PACK switch: ON / OFF", toggle({129, 131, 19, 44}, p.pack_right_switch)),
    tip("ISOLATION VALVE switch: one position up, toward CLOSE",
        three_way({72, 102, 19, 22}, true, p.isolation_switch)),
    tip("ISOLATION VALVE switch: one position down, toward OPEN",
        three_way({72, 124, 19, 22}, false, p.isolation_switch)),
    tip("TRIP RESET: reset the bleed and pack trips", push({98, 223, 19, 20}, trip_reset)),
    tip("Engine 1 BLEED switch: ON / OFF", toggle({15, 205, 19, 44}, p.bleed_1_switch)),
    tip("Engine 2 BLEED switch: ON / OFF", toggle({129, 205, 19, 44}, p.bleed_2_switch)),
    tip("APU BLEED switch: ON / OFF", toggle({72, 205, 19, 44}, p.apu_bleed_switch)),
};
auto mouse = mouse_list<controls, std::size(controls)>();

bool dual_bleed() {
  return p.apu_bleed_valve >= services.valve_travel_steps &&
         (p.bleed_1_switch != 0 || (p.bleed_2_switch != 0 && p.isolation_valve > 0));
}
// Both inputs are refreshed at every draw.
bool ram_door_full_open() {
  const bool on_ground = host_flag(panel::refresh(input::on_ground));
  const bool flaps_out = host_flag(panel::refresh(input::trailing_edge_flaps));
  return on_ground || flaps_out;
}
template <u8 pneumatics_state::*Flag>
bool set() {
  return pneumatics.*Flag != 0;
}
template <u8 pneumatics_state::*Overheat>
bool wing_body_overheat() {
  return pneumatics.*Overheat != 0 || pneumatics.duct_ovht_test_timer == overheat_test_lit;
}

auto duct_table = table_of(dials::duct_press);

struct parts {
  abi::element_static_image face = static_image(bitmap::ovhd_pneu_face, 0, 0);
  abi::element_static_image overlay = lighting_overlay(bitmap::ovhd_pneu_overlay);
  abi::element_static_image dial = dial_face(dials::duct_press);
  abi::element_icon pictures[7] = {
      picture_icon(bitmap::isolation_switch, 72, 102, 3, picture<&pneumatics, &pneumatics_state::isolation_switch>),
      picture_icon(bitmap::bleed_switch, 72, 205, 2, inverted<&pneumatics, &pneumatics_state::apu_bleed_switch>),
      picture_icon(bitmap::bleed_switch, 15, 205, 2, inverted<&pneumatics, &pneumatics_state::bleed_1_switch>),
      picture_icon(bitmap::bleed_switch, 129, 205, 2, inverted<&pneumatics, &pneumatics_state::bleed_2_switch>),
      picture_icon(bitmap::bleed_switch, 15, 131, 2, inverted<&pneumatics, &pneumatics_state::pack_left_switch>),
      picture_icon(bitmap::bleed_switch, 129, 131, 2, inverted<&pneumatics, &pneumatics_state::pack_right_switch>),
      picture_icon(bitmap::gasper_switch, 112, 28, 2, inverted<&alerting, &alerting_state::gasper_fan_off>),
  };
  abi::element_icon lamps[9] = {
      light_icon(bitmap::dual_bleed, 60, 66, light<dual_bleed>),
      light_icon(bitmap::ram_door_full_open, 4, 5, light<ram_door_full_open>),
      light_icon(bitmap::ram_door_full_open, 118, 5, light<ram_door_full_open>),
      light_icon(bitmap::pack_trip_off, 4, 100, light<set<&pneumatics_state::pack_left_trip>>),
      light_icon(bitmap::pack_trip_off, 118, 100, light<set<&pneumatics_state::pack_right_trip>>),
      light_icon(bitmap::wing_body_overheat, 38, 152, light<wing_body_overheat<&pneumatics_state::duct_overheat_left>>),
      light_icon(bitmap::wing_body_overheat, 86, 152,
                 light<wing_body_overheat<&pneumatics_state::duct_overheat_right>>),
      light_icon(bitmap::bleed_trip_off, 4, 178, light<set<&pneumatics_state::bleed_1_trip>>),
      light_icon(bitmap::bleed_trip_off, 118, 178, light<set<&pneumatics_state::bleed_2_trip>>),
  };
  abi::element_needle duct_left[2] = {
      meter_needle(dials::duct_press, reading<&pneumatics, &pneumatics_state::duct_press_left>, duct_table, true),
      meter_needle(dials::duct_press, reading<&pneumatics, &pneumatics_state::duct_press_left>, duct_table, false),
  };
  abi::element_needle duct_right[2] = {
      meter_needle(dials::duct_press, reading<&pneumatics, &pneumatics_state::duct_press_right>, duct_table, true),
      meter_needle(dials::duct_press, reading<&pneumatics, &pneumatics_state::duct_press_right>, duct_table, false),
  };
};
// Lights, then pictures, then meters; the dial face is not one of them but goes right before
// its needles, which it would hide if drawn after them.
using chain_type = element_chain<parts, &parts::face, &parts::overlay, &parts::lamps, &parts::pictures, &parts::dial,
                                 &parts::duct_left, &parts::duct_right>;
chain_type chain;
constexpr lights::lit_unlit meters[] = {meter_pair<chain_type, &parts::duct_left>(),
                                        meter_pair<chain_type, &parts::duct_right>()};

}  // namespace

abi::gauge_header gauges::ovhd_pneu =
    make_gauge_header("ovhd_pneu", chain.list, mouse.data(), click_and_lighting_callback_with<chain, meters>);

}  // namespace cv
