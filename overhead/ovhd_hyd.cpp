// The hydraulic pumps panel: engine and electric pump switches with their LOW PRESSURE
// and OVERHEAT lights.
#include "module/control_rows.h"
#include "module/gauges.h"
#include "overhead/elements.h"
#include "resources/bitmaps.h"
#include "state/state.h"

namespace cv {
namespace {

using namespace overhead;
using namespace rows;

constexpr i32 low_pressure_psi = 1500;
constexpr i32 overheat_temp = 401;

constexpr hydraulics_state& h = hydraulics;
constexpr control controls[] = {
    tip("Hydraulic panel lever: up / down (picture only)", toggle({24, 4, 29, 20}, alerting.hyd_panel_lever)),
    tip("ENG 1 hydraulic pump: ON / OFF", toggle({11, 60, 20, 29}, h.hyd_eng_pump_1_switch)),
    tip("ENG 2 hydraulic pump: ON / OFF", toggle({48, 60, 20, 29}, h.hyd_eng_pump_2_switch)),
    tip("ELEC 1 hydraulic pump: ON / OFF", toggle({94, 60, 20, 29}, h.hyd_elec_pump_1_switch)),
    tip("ELEC 2 hydraulic pump: ON / OFF", toggle({136, 60, 20, 29}, h.hyd_elec_pump_2_switch)),
};
auto mouse = mouse_list<controls, std::size(controls)>();

template <i32 hydraulics_state::*Press>
bool low_pressure() {
  return hydraulics.*Press < low_pressure_psi;
}
template <i32 hydraulics_state::*Temp>
bool overheat() {
  return hydraulics.*Temp >= overheat_temp;
}

struct parts {
  abi::element_static_image face = static_image(bitmap::ovhd_hyd_face, 0, 0);
  abi::element_static_image overlay = lighting_overlay(bitmap::ovhd_hyd_overlay);
  abi::element_icon pictures[5] = {
      picture_icon(bitmap::hyd_pump_switch, 11, 60, 2, picture<&hydraulics, &hydraulics_state::hyd_eng_pump_1_switch>),
      picture_icon(bitmap::hyd_pump_switch, 48, 60, 2, picture<&hydraulics, &hydraulics_state::hyd_eng_pump_2_switch>),
      picture_icon(bitmap::hyd_pump_switch, 94, 60, 2, picture<&hydraulics, &hydraulics_state::hyd_elec_pump_1_switch>),
      picture_icon(bitmap::hyd_pump_switch, 136, 60, 2,
                   picture<&hydraulics, &hydraulics_state::hyd_elec_pump_2_switch>),
      picture_icon(bitmap::hyd_lever, 24, 4, 2, picture<&alerting, &alerting_state::hyd_panel_lever>),
  };
  abi::element_icon lamps[6] = {
      light_icon(bitmap::low_pressure_lens, 4, 37, light<low_pressure<&hydraulics_state::hyd_eng_pump_1_press>>),
      light_icon(bitmap::low_pressure_lens, 41, 37, light<low_pressure<&hydraulics_state::hyd_eng_pump_2_press>>),
      light_icon(bitmap::low_pressure_lens, 87, 37, light<low_pressure<&hydraulics_state::hyd_elec_pump_1_press>>),
      light_icon(bitmap::low_pressure_lens, 129, 37, light<low_pressure<&hydraulics_state::hyd_elec_pump_2_press>>),
      light_icon(bitmap::overheat_lens, 84, 15, light<overheat<&hydraulics_state::elec_pump_1_temp>>),
      light_icon(bitmap::overheat_lens, 126, 15, light<overheat<&hydraulics_state::elec_pump_2_temp>>),
  };
};
using chain_type = element_chain<parts, &parts::face, &parts::overlay, &parts::lamps, &parts::pictures>;
chain_type chain;

}  // namespace

abi::gauge_header gauges::ovhd_hyd =
    make_gauge_header("ovhd_hyd", chain.list, mouse.data(), overhead::click_and_lighting_callback<chain>);

}  // namespace cv
