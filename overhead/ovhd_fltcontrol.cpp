// The flight controls panel: FLT CONTROL A and B, alternate flaps, flight spoilers, the
// yaw damper and MACH TRIM TEST, with their lights.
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
constexpr f64 low_quantity_pct = 10.0;
constexpr u8 mach_trim_settled = 4;

// The FAIL light shows until the systems count the timer back up.
void mach_trim_test(bool, u32) {
  if (alerting.mach_trim_test_timer != 0) alerting.mach_trim_test_timer = 0;
}

constexpr hydraulics_state& h = hydraulics;
constexpr control controls[] = {
    tip("FLT CONTROL A: one position up, toward STBY RUD", linear({25, 28, 28, 29}, true, h.flt_control_a_off)),
    tip("FLT CONTROL A: one position down, toward ON", linear({25, 57, 28, 28}, false, h.flt_control_a_off)),
    tip("FLT CONTROL B: one position up, toward STBY RUD", linear({75, 28, 28, 29}, true, h.flt_control_b_off)),
    tip("FLT CONTROL B: one position down, toward ON", linear({75, 57, 28, 28}, false, h.flt_control_b_off)),
    tip("ALTERNATE FLAPS master switch: ARM / OFF", toggle({112, 94, 27, 54}, h.alt_flaps_master)),
    tip("ALTERNATE FLAPS switch: one position up, toward UP", three_way({146, 103, 17, 18}, true, h.alt_flaps_switch)),
    tip("ALTERNATE FLAPS switch: one position down, toward DOWN",
        three_way({146, 121, 17, 18}, false, h.alt_flaps_switch)),
    tip("SPOILER A switch: ON / OFF", toggle({25, 104, 30, 58}, h.flight_spoiler_a_off)),
    tip("SPOILER B switch: ON / OFF", toggle({53, 104, 30, 58}, h.flight_spoiler_b_off)),
    tip("YAW DAMPER switch: ON / OFF", toggle({31, 204, 17, 36}, h.yaw_damper_switch)),
    tip("MACH TRIM TEST: test the MACH TRIM FAIL light", push({128, 225, 20, 14}, mach_trim_test)),
};
auto mouse = mouse_list<controls, std::size(controls)>();

// The yaw damper switch picture also carries out an outside toggle command.
f64 CV_HOSTCALL yaw_damper_picture(abi::element_icon* e) {
  if (services.yaw_damper_toggle_request != 0) {
    hydraulics.yaw_damper_switch = hydraulics.yaw_damper_switch != 0 ? 0 : 1;
    services.yaw_damper_toggle_request = 0;
  }
  return inverted<&hydraulics, &hydraulics_state::yaw_damper_switch>(e);
}

bool low_pressure_a() { return h.hyd_a_press < low_pressure_psi || h.flt_control_a_off != 0; }
bool low_pressure_b() { return h.hyd_b_press < low_pressure_psi || h.flt_control_b_off != 0; }
bool standby_low_pressure() { return h.hyd_stby_press < h.hyd_stby_pump_target; }
bool standby_low_quantity() { return h.hyd_stby_qty < low_quantity_pct; }
bool yaw_damper_off() { return h.yaw_damper_engaged == 0; }
bool mach_trim_fail() { return alerting.mach_trim_test_timer < mach_trim_settled; }

struct parts {
  abi::element_static_image face = static_image(bitmap::ovhd_fltcontrol_face, 0, 0);
  abi::element_static_image overlay = lighting_overlay(bitmap::ovhd_fltcontrol_overlay);
  abi::element_icon pictures[7] = {
      picture_icon(bitmap::flt_control_switch, 25, 28, 3, picture<&hydraulics, &hydraulics_state::flt_control_a_off>),
      picture_icon(bitmap::flt_control_switch, 75, 28, 3, picture<&hydraulics, &hydraulics_state::flt_control_b_off>),
      picture_icon(bitmap::spoiler_switch, 26, 104, 2, picture<&hydraulics, &hydraulics_state::flight_spoiler_a_off>),
      picture_icon(bitmap::spoiler_switch, 54, 104, 2, picture<&hydraulics, &hydraulics_state::flight_spoiler_b_off>),
      picture_icon(bitmap::alt_flaps_master_switch, 112, 94, 2,
                   picture<&hydraulics, &hydraulics_state::alt_flaps_master>),
      picture_icon(bitmap::alt_flaps_switch, 146, 103, 3, picture<&hydraulics, &hydraulics_state::alt_flaps_switch>),
      picture_icon(bitmap::yaw_damper_switch, 31, 204, 2, yaw_damper_picture),
  };
  abi::element_icon lamps[7] = {
      light_icon(bitmap::low_pressure_lens, 22, 5, light<low_pressure_a>),
      light_icon(bitmap::low_pressure_lens, 72, 5, light<low_pressure_b>),
      light_icon(bitmap::stby_low_pressure, 114, 4, light<standby_low_pressure>),
      light_icon(bitmap::stby_low_quantity, 114, 26, light<standby_low_quantity>),
      light_icon(bitmap::feel_diff_press, 114, 48, test_light),
      light_icon(bitmap::yaw_damper_light, 20, 180, light<yaw_damper_off>),
      light_icon(bitmap::mach_trim_fail, 118, 180, light<mach_trim_fail>),
  };
};
using chain_type = element_chain<parts, &parts::face, &parts::overlay, &parts::lamps, &parts::pictures>;
chain_type chain;

}  // namespace

abi::gauge_header gauges::ovhd_fltcontrol =
    make_gauge_header("ovhd_fltcontrol", chain.list, mouse.data(), overhead::click_and_lighting_callback<chain>);

}  // namespace cv
