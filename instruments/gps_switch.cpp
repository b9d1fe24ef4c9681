// The RAD/NAV source button: RAD is NAV1; NAV couples the HSI and the flight director
// to the INS when one is installed, else to the host's GPS.
#include "alerting/light_rule.h"
#include "links/ins.h"
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/helpers.h"
#include "module/host_events.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "resources/bitmaps.h"
#include "state/power.h"
#include "state/state.h"

namespace cv {
namespace {

guidance_state& g = guidance;

constexpr u32 ins_unit = 0;
constexpr i32 image_rad = 0;
constexpr i32 image_nav = 2;
constexpr i32 image_both = 4;

bool gps_drives() { return host_flag(panel::last(input::gps_drives_nav)); }

f64 CV_HOSTCALL light_image(abi::element_icon*) {
  const u8 position = lights::light_switch();
  if (position == lights::switch_test) return image_both;
  const i32 legend = g.ins_nav_selected != 0 || gps_drives() ? image_nav : image_rad;
  return legend + (position == lights::switch_brt ? 1 : 0);
}

struct parts {
  abi::element_static_image face = static_image(bitmap::gps_switch_face, 0, 0);
  abi::element_icon light = icon(bitmap::gps_switch_light, 0, 0, 5, light_image);
};
using chain_type = element_chain<parts, &parts::face, &parts::light>;
chain_type chain;
constexpr u32 light_step = chain_type::step<&parts::light>();

void CV_HOSTCALL gps_switch_callback(gauge_header*, i32 service, u32) {
  if (service != abi::service_pre_draw) return;
  const bool lit = powered(electrical.ac_bus_1) || powered(electrical.ac_bus_2);
  set_element_shown(chain, light_step, lit);
  panel::refresh(input::gps_drives_nav);
}

void request_couplings(u8 wanted) {
  ins::request_coupling_1(ins_unit, wanted);
  ins::request_coupling_2(ins_unit, wanted);
}

i32 CV_HOSTCALL source_click(abi::pixpoint*, u32) {
  g.fd_course_captured = 0;
  if (g.ins_nav_selected != 0) {
    g.ins_nav_selected = 0;
    request_couplings(0);
    return 0;
  }
  // Either the GPS is coupled (this turns it off) or there is no INS (this turns it on).
  if (host_flag(panel::refresh(input::gps_drives_nav)) || !ins::unit_present(ins_unit)) {
    panel::trigger_key_event(event::gps_drives_nav_toggle, 0);
    return 0;
  }
  g.ins_nav_selected = 1;
  if (g.ins_data_valid != 0) request_couplings(1);
  return 0;
}

mouse_rect mouse[] = {
    mouse_parent(),
    mouse_area(0, 0, 34, 34, abi::cursor_hand, abi::mouse_left_single, source_click),
    mouse_tooltip("RAD/NAV: left click, radio / INS (or the GPS without an INS) navigation"),
    mouse_end(),
    mouse_eol(),
};

}  // namespace

abi::gauge_header gauges::gps_switch = make_gauge_header("gps_switch", chain.list, mouse, gps_switch_callback);

}  // namespace cv
