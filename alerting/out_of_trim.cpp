// STAB OUT OF TRIM: lit for 18 draws after each fast trim movement of the autopilot.
#include "alerting/light_rule.h"
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/helpers.h"
#include "resources/bitmaps.h"
#include "state/state.h"

namespace cv {
namespace {

constexpr u8 lit_draws = 18;
struct parts {
  abi::element_static_image face = static_image(bitmap::out_of_trim_face, 0, 0);
  abi::element_static_image stab[2] = {lights::lens(bitmap::dim(bitmap::stab_out_of_trim), 0, 0),
                                       lights::lens(bitmap::bright(bitmap::stab_out_of_trim), 0, 0)};
};
using chain_type = element_chain<parts, &parts::face, &parts::stab>;
chain_type chain;

constexpr lights::pair stab_light = lights::pair_of<chain_type, &parts::stab>();

void draw(gauge_header*) {
  u8& timer = alerting.out_of_trim_timer;
  const lights::pair_state state = timer < lit_draws ? lights::by_switch() : lights::in_test();
  // No power condition of its own: a dead cockpit shows none.
  lights::show(chain, stab_light, lights::battery_powered() ? state : lights::pair_state::off);
  if (timer < lit_draws) ++timer;
}

void CV_HOSTCALL out_of_trim_callback(gauge_header* gauge, i32 service, u32) {
  if (service == abi::service_pre_draw) draw(gauge);
}

// No mouse areas: the light only shows.
mouse_rect mouse[] = {mouse_parent(), mouse_end(), mouse_eol()};

}  // namespace

abi::gauge_header gauges::out_of_trim = make_gauge_header("out_of_trim", chain.list, mouse, out_of_trim_callback);

}  // namespace cv
