// The electrical meters panel: battery, galley and RESID VOLTS switches, the DC and AC
// meter selectors and the four meters they feed.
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

struct elecmeter_private {
  u8 galley_power_switch = 0;  // the picture only
};
CV_PRIVATE_STATE(elecmeter_private, elecmeter);

constexpr i32 selector_last = 6;

constexpr electrical_state& e = electrical;
constexpr control controls[] = {
    tip("BAT switch: ON / OFF", toggle({34, 254, 81, 56}, e.battery_switch)),
    tip("GALLEY power switch: ON / OFF", toggle({133, 255, 27, 52}, elecmeter.galley_power_switch)),
    tip("RESID VOLTS switch: AC meter reads generator residual volts / normal",
        toggle({191, 275, 29, 27}, e.ac_meter_gen_volts_mode)),
    tip("DC meters selector: one position left, toward STBY PWR",
        step_down({24, 191, 31, 62}, e.dc_meter_selector, 0, selector_last)),
    tip("DC meters selector: one position right, toward TR3",
        step_up({55, 191, 31, 62}, e.dc_meter_selector, 0, selector_last)),
    tip("AC meters selector: one position left, toward STBY PWR",
        step_down({161, 191, 31, 62}, e.ac_meter_selector, 0, selector_last)),
    tip("AC meters selector: one position right, toward TEST",
        step_up({192, 191, 31, 62}, e.ac_meter_selector, 0, selector_last)),
};
auto mouse = mouse_list<controls, std::size(controls)>();

auto dc_amp_table = table_of(dials::dc_amps);
auto dc_volt_table = table_of(dials::dc_volts);
auto freq_table = table_of(dials::frequency);
auto ac_volt_table = table_of(dials::ac_volts);

struct parts {
  abi::element_static_image face = static_image(bitmap::ovhd_elecmeter_face, 0, 0);
  abi::element_static_image overlay = lighting_overlay(bitmap::ovhd_elecmeter_overlay);
  abi::element_static_image meter_faces[4] = {dial_face(dials::dc_amps), dial_face(dials::dc_volts),
                                              dial_face(dials::frequency), dial_face(dials::ac_volts)};
  abi::element_icon pictures[4] = {
      picture_icon(bitmap::battery_switch, 34, 254, 2, picture<&electrical, &electrical_state::battery_switch>),
      picture_icon(bitmap::galley_switch, 133, 255, 2, picture<&elecmeter, &elecmeter_private::galley_power_switch>),
      picture_icon(bitmap::meter_selector, 24, 191, 7, picture<&electrical, &electrical_state::dc_meter_selector>),
      picture_icon(bitmap::meter_selector, 161, 191, 7, picture<&electrical, &electrical_state::ac_meter_selector>),
  };
  abi::element_needle dc_amps[2] = {
      meter_needle(dials::dc_amps, reading<&electrical, &electrical_state::dc_amps_indication>, dc_amp_table, true),
      meter_needle(dials::dc_amps, reading<&electrical, &electrical_state::dc_amps_indication>, dc_amp_table, false),
  };
  abi::element_needle dc_volts[2] = {
      meter_needle(dials::dc_volts, reading<&electrical, &electrical_state::dc_volts_indication>, dc_volt_table, true),
      meter_needle(dials::dc_volts, reading<&electrical, &electrical_state::dc_volts_indication>, dc_volt_table, false),
  };
  abi::element_needle freq[2] = {
      meter_needle(dials::frequency, reading<&electrical, &electrical_state::ac_freq_indication>, freq_table, true),
      meter_needle(dials::frequency, reading<&electrical, &electrical_state::ac_freq_indication>, freq_table, false),
  };
  abi::element_needle ac_volts[2] = {
      meter_needle(dials::ac_volts, reading<&electrical, &electrical_state::ac_volts_indication>, ac_volt_table, true),
      meter_needle(dials::ac_volts, reading<&electrical, &electrical_state::ac_volts_indication>, ac_volt_table, false),
  };
};
// Lights, then pictures, then meters; the dial face is not one of them but goes right before
// its needles, which it would hide if drawn after them.
using chain_type = element_chain<parts, &parts::face, &parts::overlay, &parts::pictures, &parts::meter_faces,
                                 &parts::dc_amps, &parts::dc_volts, &parts::freq, &parts::ac_volts>;
chain_type chain;
constexpr lights::lit_unlit meters[] = {
    meter_pair<chain_type, &parts::dc_amps>(), meter_pair<chain_type, &parts::dc_volts>(),
    meter_pair<chain_type, &parts::freq>(), meter_pair<chain_type, &parts::ac_volts>()};

}  // namespace

abi::gauge_header gauges::ovhd_elecmeter =
    make_gauge_header("ovhd_elecmeter", chain.list, mouse.data(), click_and_lighting_callback_with<chain, meters>);

}  // namespace cv
