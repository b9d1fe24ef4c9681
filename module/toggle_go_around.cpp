// The go-around button: arms the flight director's go-around in the modes that allow
// it, and in the air raises the host's speed reference to 250.
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/host_events.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "module/toggle.h"
#include "state/state.h"

namespace cv {
namespace {

constexpr f64 go_around_speed = 250.0;

i32 CV_HOSTCALL go_around_click(abi::pixpoint*, u32) {
  if (guidance.fd_mode >= 4 && guidance.fd_mode <= 6) guidance.go_around_request = 1;
  const f64 speed_reference = panel::refresh(input::go_around_speed_reference);
  const bool airborne = panel::refresh(input::on_ground) == 0.0;
  if (airborne && speed_reference < go_around_speed) {
    panel::trigger_key_event(event::go_around_speed_set, static_cast<u32>(go_around_speed));
  }
  return 0;
}

struct parts {
  abi::element_static_image spot = static_image(bitmap::toggle_spot, 0, 0);
};
element_chain<parts, &parts::spot> chain;
mouse_rect mouse[] = {
    mouse_parent(),
    mouse_area(0, 0, toggle_area_size, toggle_area_size, abi::cursor_hand, abi::mouse_left_single, go_around_click),
    mouse_tooltip("TO/GA: arms the FD go-around (AUTO APP, MAN G/S, BB); airborne, speed ref 250"),
    mouse_end(),
    mouse_eol(),
};

}  // namespace

abi::gauge_header gauges::toggle_go_around = make_gauge_header("toggle_go_around", chain.list, mouse, nullptr);

}  // namespace cv
