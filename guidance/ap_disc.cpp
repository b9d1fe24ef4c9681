// The AUTO PILOT DISENGAGED light: flashes while the autopilot panel asks for it, until
// it is clicked or a paddle engages again.
#include "guidance/lights.h"
#include "module/gauges.h"
#include "resources/bitmaps.h"
#include "state/power.h"
#include "state/state.h"

namespace cv {
namespace {

// One flash cycle: lit for passes 1 to 9 of 21.
constexpr u8 last_lit_pass = 9;
constexpr u8 last_pass = 19;

abi::element_static_image bright = static_image(bitmap::ap_disc_bright, 0, 0, nullptr, element_hidden_flag);
element_header* bright_next[] = {&bright.header, nullptr};
abi::element_static_image dim = static_image(bitmap::ap_disc_dim, 0, 0, bright_next, element_hidden_flag);
element_header* dim_next[] = {&dim.header, nullptr};
abi::element_static_image lens = static_image(bitmap::ap_disc_light, 0, 0, dim_next);
element_header* elements[] = {&lens.header, nullptr};

// The light has no power of its own: without the battery bus it stays dark.
bool light_powered() { return powered(electrical.battery_bus); }

void update() {
  guidance_state& g = guidance;
  if (!light_powered() || g.ap_disconnect_warning == 0 || g.ap_disc_flash_counter > last_pass) {
    g.ap_disc_flash_counter = 0;
    guidance_lights::set(dim.header, bright.header, false);
    return;
  }
  ++g.ap_disc_flash_counter;
  guidance_lights::set(dim.header, bright.header, g.ap_disc_flash_counter <= last_lit_pass);
}

void CV_HOSTCALL ap_disc_callback(gauge_header*, i32 service, u32) {
  if (service == abi::service_pre_update) update();
}

i32 CV_HOSTCALL acknowledge(abi::pixpoint*, u32) {
  guidance.ap_disconnect_warning = 0;
  return 0;
}

mouse_rect mouse[] = {
    mouse_parent(),
    mouse_area(0, 0, 38, 35, abi::cursor_hand, abi::mouse_left_single, acknowledge),
    mouse_end(),
    mouse_eol(),
};

}  // namespace

abi::gauge_header gauges::ap_disc = make_gauge_header("ap_disc", elements, mouse, ap_disc_callback);

}  // namespace cv
