// LE FLAPS TRANSIT and LE FLAPS EXT: the leading-edge devices follow the trailing-edge
// flaps, in transit between the detents where they move and extended elsewhere.
#include "alerting/light_rule.h"
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/helpers.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "resources/bitmaps.h"
#include "state/power.h"

namespace cv {
namespace {


// Strictly inside either range where the slats travel.
bool slats_in_transit(f64 flap_position) {
  return (flap_position > 0.0 && flap_position < 409.0) || (flap_position > 2098.0 && flap_position < 4096.0);
}

struct parts {
  abi::element_static_image face = static_image(bitmap::le_lights_face, 0, 0);
  abi::element_static_image transit[2] = {lights::lens(bitmap::dim(bitmap::le_flaps_transit), 1, 1),
                                          lights::lens(bitmap::bright(bitmap::le_flaps_transit), 1, 1)};
  abi::element_static_image extended[2] = {lights::lens(bitmap::dim(bitmap::le_flaps_ext), 51, 1),
                                           lights::lens(bitmap::bright(bitmap::le_flaps_ext), 51, 1)};
};
using chain_type = element_chain<parts, &parts::face, &parts::transit, &parts::extended>;
chain_type chain;

constexpr lights::pair transit = lights::pair_of<chain_type, &parts::transit>();
constexpr lights::pair extended = lights::pair_of<chain_type, &parts::extended>();

void CV_HOSTCALL le_lights_callback(gauge_header*, i32 service, u32) {
  if (service != abi::service_pre_draw) return;
  const chain_view root = chain;
  const f64 flap_position = panel::refresh(input::trailing_edge_flaps);
  const bool powered = ac_powered();
  if (powered && flap_position > 0.0) {
    const bool moving = slats_in_transit(flap_position);
    lights::show(root, moving ? transit : extended, lights::by_switch());
    lights::show(root, moving ? extended : transit, lights::pair_state::off);
    return;
  }
  const lights::pair_state state = powered ? lights::in_test() : lights::pair_state::off;
  lights::show(root, transit, state);
  lights::show(root, extended, state);
}

// No mouse areas: the lights only show.
mouse_rect mouse[] = {mouse_parent(), mouse_end(), mouse_eol()};

}  // namespace

abi::gauge_header gauges::le_lights = make_gauge_header("le_lights", chain.list, mouse, le_lights_callback);

}  // namespace cv
