// The annunciator light switch, DIM, BRT and TEST, for every warning light of the
// flight deck; TEST with the battery bus powered runs the lights test.
#include "alerting/light_rule.h"
#include "alerting/sound.h"
#include "module/gauge.h"
#include "module/gauges.h"
#include "resources/bitmaps.h"
#include "state/state.h"

namespace cv {
namespace {

f64 CV_HOSTCALL switch_picture(abi::element_icon*) { return lights::light_switch(); }

struct parts {
  abi::element_static_image plate = static_image(bitmap::dimmer_plate, 0, 0);
  abi::element_icon switch_icon =
      icon(bitmap::dimmer_switch, 2, 1, lights::switch_positions, switch_picture, nullptr, abi::image_use_transparency);
};
using chain_type = element_chain<parts, &parts::plate, &parts::switch_icon>;
chain_type chain;

// The click plays whether or not cockpit sounds are on.
void move_switch(i32 step) {
  const i32 from = lights::light_switch();
  const i32 to = from + step;
  if (to < lights::switch_dim || to > lights::switch_test) return;
  alerting.master_lights_switch = static_cast<u8>(to);
  sound::play_ungated(sound::id::toggle_light, sound::once);
}

i32 CV_HOSTCALL switch_up(abi::pixpoint*, u32) {
  move_switch(+1);
  return 0;
}

i32 CV_HOSTCALL switch_down(abi::pixpoint*, u32) {
  move_switch(-1);
  return 0;
}

mouse_rect mouse[] = {
    mouse_parent(),
    mouse_area(0, 0, 62, 32, abi::cursor_uparrow, abi::mouse_left_single, switch_up),
    mouse_tooltip("DIM/BRT/TEST switch: one position up, toward BRT and TEST (lights test)"),
    mouse_area(0, 33, 62, 32, abi::cursor_downarrow, abi::mouse_left_single, switch_down),
    mouse_tooltip("DIM/BRT/TEST switch: one position down, toward DIM"),
    mouse_end(),
    mouse_eol(),
};

void CV_HOSTCALL dimmer_callback(gauge_header*, i32 service, u32) {
  switch (service) {
    case abi::service_pre_install: sound::load(sound::id::toggle_light); break;
    case abi::service_pre_update:
      alerting.lights_test_active = lights::test_selected() && lights::battery_powered() ? 1 : 0;
      break;
    case abi::service_pre_kill: sound::free(sound::id::toggle_light); break;
    default: break;
  }
}

}  // namespace

abi::gauge_header gauges::dimmer = make_gauge_header("dimmer", chain.list, mouse, dimmer_callback);

}  // namespace cv
