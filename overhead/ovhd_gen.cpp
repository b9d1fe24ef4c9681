// The generator panel: ground power, bus transfer, the generator and APU generator
// switches, their lights and the two generator ammeters.
#include "module/control_rows.h"
#include "module/gauges.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "overhead/elements.h"
#include "resources/bitmaps.h"
#include "state/power.h"
#include "state/state.h"

namespace cv {
namespace {

using namespace overhead;
using namespace rows;

constexpr u8 on = 1;
constexpr u8 off = 2;
constexpr u8 source_gen_1 = 1;
constexpr u8 source_gen_2 = 2;
constexpr u8 source_apu = 3;
constexpr u8 source_ground = 4;
constexpr f64 gen_on_line_n2 = 50.0;
constexpr f64 apu_gen_rpm = 95.0;

// Ground power connects only on the ground with the parking brake set.
void ground_power_available(bool, u32) {
  if (host_flag(panel::refresh(input::on_ground)) && host_flag(panel::refresh(input::parking_brake))) {
    electrical.ground_power_request = 1;
    electrical.ground_power_timer = 0;
  }
}

constexpr electrical_state& e = electrical;
constexpr control controls[] = {
    tip("GRD PWR switch: ON", momentary({81, 52, 20, 14}, e.ground_power_switch, e.ground_power_switch_timer, on)),
    tip("GRD PWR switch: OFF", momentary({81, 38, 20, 14}, e.ground_power_switch, e.ground_power_switch_timer, off)),
    tip("BUS TRANS switch: AUTO / OFF", toggle({62, 87, 58, 25}, e.bus_transfer_off)),
    tip("GEN 1 switch: ON", momentary({23, 160, 20, 14}, e.gen_1_switch, e.gen_1_switch_timer, on)),
    tip("GEN 1 switch: OFF", momentary({23, 146, 20, 14}, e.gen_1_switch, e.gen_1_switch_timer, off)),
    tip("APU GEN switch, bus 1: ON", momentary({55, 160, 20, 14}, e.apu_gen_1_switch, e.apu_gen_1_switch_timer, on)),
    tip("APU GEN switch, bus 1: OFF", momentary({55, 146, 20, 14}, e.apu_gen_1_switch, e.apu_gen_1_switch_timer, off)),
    tip("APU GEN switch, bus 2: ON", momentary({106, 160, 20, 14}, e.apu_gen_2_switch, e.apu_gen_2_switch_timer, on)),
    tip("APU GEN switch, bus 2: OFF", momentary({106, 146, 20, 14}, e.apu_gen_2_switch, e.apu_gen_2_switch_timer, off)),
    tip("GEN 2 switch: ON", momentary({139, 160, 20, 14}, e.gen_2_switch, e.gen_2_switch_timer, on)),
    tip("GEN 2 switch: OFF", momentary({139, 146, 20, 14}, e.gen_2_switch, e.gen_2_switch_timer, off)),
    tip("GRD POWER AVAILABLE: ask for ground power (on the ground, parking brake set)",
        push({70, 4, 42, 20}, ground_power_available)),
};
auto mouse = mouse_list<controls, std::size(controls)>();

bool grd_power_available() {
  return powered(e.ground_power) && (e.gen_bus_1_source != source_ground || e.gen_bus_2_source != source_ground);
}
template <u8 electrical_state::*Bus>
bool bus_off() {
  return !powered(electrical.*Bus);
}
template <u8 electrical_state::*Source, u8 Own, i32 electrical_state::*Disconnected, abi::module_var* N2>
bool gen_off_bus() {
  return finite_or(panel::refresh(*N2), 0.0) > gen_on_line_n2 && electrical.*Source != Own &&
         electrical.*Disconnected == 0;
}
bool apu_gen_off_bus() {
  return engines.apu_rpm > apu_gen_rpm && (e.gen_bus_1_source != source_apu || e.gen_bus_2_source != source_apu);
}

auto amp_1_table = table_of(dials::gen_1_amps);
auto amp_2_table = table_of(dials::gen_2_amps);

struct parts {
  abi::element_static_image face = static_image(bitmap::ovhd_gen_face, 0, 0);
  abi::element_static_image overlay = lighting_overlay(bitmap::ovhd_gen_overlay);
  abi::element_static_image meter_faces[2] = {dial_face(dials::gen_1_amps), dial_face(dials::gen_2_amps)};
  abi::element_icon pictures[6] = {
      picture_icon(bitmap::bus_transfer_switch, 62, 87, 2, picture<&electrical, &electrical_state::bus_transfer_off>),
      picture_icon(bitmap::momentary_switch, 81, 38, 3, picture<&electrical, &electrical_state::ground_power_switch>),
      picture_icon(bitmap::momentary_switch, 23, 146, 3, picture<&electrical, &electrical_state::gen_1_switch>),
      picture_icon(bitmap::momentary_switch, 139, 146, 3, picture<&electrical, &electrical_state::gen_2_switch>),
      picture_icon(bitmap::momentary_switch, 55, 146, 3, picture<&electrical, &electrical_state::apu_gen_1_switch>),
      picture_icon(bitmap::momentary_switch, 106, 146, 3, picture<&electrical, &electrical_state::apu_gen_2_switch>),
  };
  abi::element_icon lamps[8] = {
      light_icon(bitmap::grd_power_available, 70, 4, light<grd_power_available>),
      light_icon(bitmap::transfer_bus_off, 3, 70, light<bus_off<&electrical_state::xfr_bus_1>>),
      light_icon(bitmap::transfer_bus_off, 138, 70, light<bus_off<&electrical_state::xfr_bus_2>>),
      light_icon(bitmap::bus_off, 3, 92, light<bus_off<&electrical_state::gen_bus_1>>),
      light_icon(bitmap::bus_off, 138, 92, light<bus_off<&electrical_state::gen_bus_2>>),
      light_icon(bitmap::gen_off_bus, 13, 124,
                 light<gen_off_bus<&electrical_state::gen_bus_1_source, source_gen_1,
                                   &electrical_state::csd_1_disconnected, &input::engine_1_n2_pct>>),
      light_icon(bitmap::gen_off_bus, 129, 124,
                 light<gen_off_bus<&electrical_state::gen_bus_2_source, source_gen_2,
                                   &electrical_state::csd_2_disconnected, &input::engine_2_n2_pct>>),
      light_icon(bitmap::apu_gen_off_bus, 70, 124, light<apu_gen_off_bus>),
  };
  abi::element_needle amps_1[2] = {
      meter_needle(dials::gen_1_amps, reading<&electrical, &electrical_state::gen_1_load_indication>, amp_1_table, true,
                   true),
      meter_needle(dials::gen_1_amps, reading<&electrical, &electrical_state::gen_1_load_indication>, amp_1_table,
                   false, true),
  };
  abi::element_needle amps_2[2] = {
      meter_needle(dials::gen_2_amps, reading<&electrical, &electrical_state::gen_2_load_indication>, amp_2_table, true,
                   true),
      meter_needle(dials::gen_2_amps, reading<&electrical, &electrical_state::gen_2_load_indication>, amp_2_table,
                   false, true),
  };
};
// Lights, then pictures, then meters; the dial face is not one of them but goes right before
// its needles, which it would hide if drawn after them.
using chain_type = element_chain<parts, &parts::face, &parts::overlay, &parts::lamps, &parts::pictures,
                                 &parts::meter_faces, &parts::amps_1, &parts::amps_2>;
chain_type chain;
constexpr lights::lit_unlit meters[] = {meter_pair<chain_type, &parts::amps_1>(),
                                        meter_pair<chain_type, &parts::amps_2>()};

}  // namespace

abi::gauge_header gauges::ovhd_gen =
    make_gauge_header("ovhd_gen", chain.list, mouse.data(), click_and_lighting_callback_with<chain, meters>);

}  // namespace cv
