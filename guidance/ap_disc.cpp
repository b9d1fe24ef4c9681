// The AUTO PILOT DISENGAGED light: flashes while the autopilot panel asks for it, until
// it is clicked or a paddle engages again.
#include "alerting/light_rule.h"
#include "module/gauge.h"
#include "module/helpers.h"
#include "module/gauges.h"
#include "resources/bitmaps.h"
#include "state/state.h"

namespace cv {
namespace {

// One flash cycle: lit for passes 1 to 9 of 21.
constexpr u8 last_lit_pass = 9;
constexpr u8 last_pass = 19;

struct parts {
  abi::element_static_image lens = static_image(bitmap::ap_disc_light, 0, 0);
  abi::element_static_image dim =
      static_image(bitmap::ap_disc_dim, 0, 0, nullptr, element_hidden_flag | lights::self_lit);
  abi::element_static_image bright =
      static_image(bitmap::ap_disc_bright, 0, 0, nullptr, element_hidden_flag | lights::self_lit);
};
using chain_type = element_chain<parts, &parts::lens, &parts::dim, &parts::bright>;
chain_type chain;
constexpr lights::pair light_pair = lights::pair_of<chain_type, &parts::dim, &parts::bright>();


// Dim at DIM, bright at BRT and TEST.
lights::pair_state lit_state() {
  return lights::light_switch() == lights::switch_dim ? lights::pair_state::dim : lights::pair_state::bright;
}

// Without the battery bus the light stays dark.
void update(gauge_header*) {
  guidance_state& g = guidance;
  const chain_view root = chain;
  if (!lights::battery_powered() || g.ap_disconnect_warning == 0 || g.ap_disc_flash_counter > last_pass) {
    g.ap_disc_flash_counter = 0;
    lights::show(root, light_pair, lights::pair_state::off);
    return;
  }
  ++g.ap_disc_flash_counter;
  lights::show(root, light_pair, g.ap_disc_flash_counter <= last_lit_pass ? lit_state() : lights::pair_state::off);
}

void CV_HOSTCALL ap_disc_callback(gauge_header* gauge, i32 service, u32) {
  if (service == abi::service_pre_update) update(gauge);
}

i32 CV_HOSTCALL acknowledge(abi::pixpoint*, u32) {
  guidance.ap_disconnect_warning = 0;
  return 0;
}

mouse_rect mouse[] = {
    mouse_parent(),
    mouse_area(0, 0, 38, 35, abi::cursor_hand, abi::mouse_left_single, acknowledge),
    mouse_tooltip("AUTO PILOT DISENG light: stops its flashing"),
    mouse_end(),
    mouse_eol(),
};

}  // namespace

abi::gauge_header gauges::ap_disc = make_gauge_header("ap_disc", chain.list, mouse, ap_disc_callback);

}  // namespace cv
