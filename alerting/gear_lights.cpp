// The landing gear lights: red while a leg is in transit or the gear is up with thrust
// lever 1 back, green when down and locked.
#include "alerting/light_rule.h"
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/helpers.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "resources/bitmaps.h"
#include "state/power.h"
#include "state/state.h"

namespace cv {
namespace {

constexpr f64 gear_down = 16383.0;
constexpr f64 gear_moved = 1.0;
constexpr f64 thrust_lever_back_below = 2000.0;

struct parts {
  abi::element_static_image face = static_image(bitmap::gear_lights_face, 0, 0);
  abi::element_static_image red[2] = {lights::lens(bitmap::dim(bitmap::gear_red), 0, 0),
                                      lights::lens(bitmap::bright(bitmap::gear_red), 0, 0)};
  abi::element_static_image green[2] = {lights::lens(bitmap::dim(bitmap::gear_green), 0, 24),
                                        lights::lens(bitmap::bright(bitmap::gear_green), 0, 24)};
};
using chain_type = element_chain<parts, &parts::face, &parts::red, &parts::green>;
chain_type chain;

constexpr lights::pair red_light = lights::pair_of<chain_type, &parts::red>();
constexpr lights::pair green_light = lights::pair_of<chain_type, &parts::green>();

void draw() {
  const bool battery_master = host_flag(panel::refresh(input::battery_master_state));
  const f64 gear = panel::refresh(input::gear_extension);
  const f64 lever = panel::refresh(input::throttle_1_position);
  const bool powered = battery_master || ac_powered();
  const chain_view root = chain;
  if (!powered || lights::test_selected()) {
    const lights::pair_state test = powered ? lights::in_test() : lights::pair_state::off;
    lights::show(root, red_light, test);
    lights::show(root, green_light, test);
    return;
  }
  const bool red = (gear > gear_moved && gear < gear_down) || (lever < thrust_lever_back_below && gear == 0.0);
  const bool green = gear >= gear_down;
  lights::show(root, red_light, red ? lights::by_switch() : lights::pair_state::off);
  lights::show(root, green_light, green ? lights::by_switch() : lights::pair_state::off);
}

void CV_HOSTCALL gear_lights_callback(gauge_header*, i32 service, u32) {
  if (service == abi::service_pre_draw) draw();
}

// No mouse areas: the lights only show.
mouse_rect mouse[] = {mouse_parent(), mouse_end(), mouse_eol()};

}  // namespace

abi::gauge_header gauges::gear_lights = make_gauge_header("gear_lights", chain.list, mouse, gear_lights_callback);

}  // namespace cv
