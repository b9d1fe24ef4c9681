// The generator drive panel: the guarded DISCONNECT switches, standby power, drive
// temperature IN/RISE, their lights and the two drive oil temperature meters.
#include "module/control_rows.h"
#include "module/gauges.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "module/reset.h"
#include "overhead/elements.h"
#include "resources/bitmaps.h"
#include "state/power.h"
#include "state/state.h"

namespace cv {
namespace {

using namespace overhead;
using namespace rows;

struct csd_private {
  u8 csd_1_guard_open = 0;
  u8 csd_2_guard_open = 0;
};
CV_PRIVATE_STATE(csd_private, csd);

constexpr f64 low_oil_pressure_n2 = 30.0;
constexpr f64 high_oil_temp = 120.0;

constexpr electrical_state& e = electrical;
constexpr control controls[] = {
    tip("DISCONNECT 1: right click opens / closes the guard, left click disconnects",
        guarded({17, 72, 30, 60, abi::cursor_hand, left_or_right}, e.csd_1_disconnect_switch, csd.csd_1_guard_open)),
    tip("DISCONNECT 2: right click opens / closes the guard, left click disconnects",
        guarded({123, 72, 30, 60, abi::cursor_hand, left_or_right}, e.csd_2_disconnect_switch, csd.csd_2_guard_open)),
    tip("STANDBY POWER switch: AUTO / BAT", toggle({55, 36, 59, 24}, e.standby_power_on_battery)),
    tip("DRIVE TEMP switch: IN / RISE", toggle({77, 84, 17, 36}, e.csd_temp_rise_selected)),
};
auto mouse = mouse_list<controls, std::size(controls)>();

// N2 is refreshed at every draw, whatever the drive.
template <i32 electrical_state::*Disconnected, abi::module_var* N2>
bool low_oil_pressure() {
  const f64 n2 = finite_or(panel::refresh(*N2), 0.0);
  return electrical.*Disconnected != 0 || n2 < low_oil_pressure_n2;
}
template <f64 electrical_state::*Temp>
bool high_oil_temperature() {
  return electrical.*Temp > high_oil_temp;
}
bool standby_power_off() { return !powered(e.dc_standby_bus); }

auto temp_table = table_of(dials::csd_1_temp);
auto temp_table_2 = table_of(dials::csd_2_temp);

struct parts {
  abi::element_static_image face = static_image(bitmap::ovhd_csd_face, 0, 0);
  abi::element_static_image overlay = lighting_overlay(bitmap::ovhd_csd_overlay);
  abi::element_static_image meter_faces[2] = {dial_face(dials::csd_1_temp), dial_face(dials::csd_2_temp)};
  abi::element_icon pictures[4] = {
      picture_icon(bitmap::standby_power_switch, 55, 36, 2,
                   picture<&electrical, &electrical_state::standby_power_on_battery>),
      picture_icon(bitmap::disconnect_guard, 17, 72, 2, picture<&csd, &csd_private::csd_1_guard_open>),
      picture_icon(bitmap::disconnect_guard, 123, 72, 2, picture<&csd, &csd_private::csd_2_guard_open>),
      picture_icon(bitmap::drive_temp_switch, 77, 84, 2,
                   picture<&electrical, &electrical_state::csd_temp_rise_selected>),
  };
  abi::element_icon lamps[5] = {
      light_icon(bitmap::csd_low_oil_pressure, 14, 4,
                 light<low_oil_pressure<&electrical_state::csd_1_disconnected, &input::engine_1_n2_pct>>),
      light_icon(bitmap::csd_low_oil_pressure, 116, 4,
                 light<low_oil_pressure<&electrical_state::csd_2_disconnected, &input::engine_2_n2_pct>>),
      light_icon(bitmap::csd_high_oil_temp, 6, 134, light<high_oil_temperature<&electrical_state::csd_1_oil_temp>>),
      light_icon(bitmap::csd_high_oil_temp, 124, 134, light<high_oil_temperature<&electrical_state::csd_2_oil_temp>>),
      light_icon(bitmap::standby_pwr_off, 65, 4, light<standby_power_off>),
  };
  abi::element_needle temp_1[2] = {
      meter_needle(dials::csd_1_temp, reading<&electrical, &electrical_state::csd_1_temp_indication>, temp_table, true,
                   true),
      meter_needle(dials::csd_1_temp, reading<&electrical, &electrical_state::csd_1_temp_indication>, temp_table, false,
                   true),
  };
  abi::element_needle temp_2[2] = {
      meter_needle(dials::csd_2_temp, reading<&electrical, &electrical_state::csd_2_temp_indication>, temp_table_2,
                   true, true),
      meter_needle(dials::csd_2_temp, reading<&electrical, &electrical_state::csd_2_temp_indication>, temp_table_2,
                   false, true),
  };
};
// Lights, then pictures, then meters; the dial face is not one of them but goes right before
// its needles, which it would hide if drawn after them.
using chain_type = element_chain<parts, &parts::face, &parts::overlay, &parts::lamps, &parts::pictures,
                                 &parts::meter_faces, &parts::temp_1, &parts::temp_2>;
chain_type chain;
constexpr lights::lit_unlit meters[] = {meter_pair<chain_type, &parts::temp_1>(),
                                        meter_pair<chain_type, &parts::temp_2>()};

}  // namespace

abi::gauge_header gauges::ovhd_csd =
    make_gauge_header("ovhd_csd", chain.list, mouse.data(), click_and_lighting_callback_with<chain, meters>);

}  // namespace cv
