// The APU panel: its four lights on the panel's own power, EGT and generator load.
#include "module/gauges.h"
#include "overhead/elements.h"
#include "resources/bitmaps.h"
#include "state/state.h"

namespace cv {
namespace {

using namespace overhead;

// Passed to the light rule as a template argument, so the condition is asked again whenever the
// icon callback runs. The rule combines it with panel power, not battery power.
bool low_rpm_starting() { return engines.apu_low_rpm_starting != 0; }
// Tests apu_fault, a separate field from the apu_fault_latch set when the APU is switched off
// early.
bool over_speed() { return engines.apu_fault != 0; }

auto egt_table = table_of(dials::apu_egt);
auto amp_table = table_of(dials::apu_amps);

// the ammeter's is printed on the panel

struct parts {
  abi::element_static_image face = static_image(bitmap::ovhd_apu_face, 0, 0);
  abi::element_static_image overlay = lighting_overlay(bitmap::ovhd_apu_overlay);
  abi::element_static_image egt_face = dial_face(dials::apu_egt);
  abi::element_icon lamps[4] = {
      light_icon(bitmap::apu_low_oil_quantity, 48, 4, panel_test_light),
      light_icon(bitmap::apu_low_oil_pressure, 92, 4, panel_power_light<low_rpm_starting>),
      light_icon(bitmap::apu_high_oil_temp, 48, 27, panel_test_light),
      light_icon(bitmap::apu_over_speed, 92, 27, panel_power_light<over_speed>),
  };
  abi::element_needle egt[2] = {
      meter_needle(dials::apu_egt, reading<&engines, &engines_state::apu_egt>, egt_table, true, true),
      meter_needle(dials::apu_egt, reading<&engines, &engines_state::apu_egt>, egt_table, false, true)};
  abi::element_needle amps[2] = {
      meter_needle(dials::apu_amps, reading<&electrical, &electrical_state::apu_gen_load_indication>, amp_table, true,
                   true),
      meter_needle(dials::apu_amps, reading<&electrical, &electrical_state::apu_gen_load_indication>, amp_table, false,
                   true)};
};
// Lights, then pictures, then meters; the dial face is not one of them but goes right before
// its needles, which it would hide if drawn after them.
using chain_type =
    element_chain<parts, &parts::face, &parts::overlay, &parts::lamps, &parts::egt_face, &parts::egt, &parts::amps>;
chain_type chain;
constexpr lights::lit_unlit meters[] = {meter_pair<chain_type, &parts::egt>(), meter_pair<chain_type, &parts::amps>()};

void CV_HOSTCALL apu_callback(gauge_header*, i32 service, u32) {
  if (service == abi::service_pre_draw) draw_lighting(chain, meters);
}

// No mouse areas: the panel only shows.
mouse_rect mouse[] = {mouse_parent(), mouse_end(), mouse_eol()};

}  // namespace

abi::gauge_header gauges::ovhd_apu = make_gauge_header("ovhd_apu", chain.list, mouse, apu_callback);

}  // namespace cv
