// The two ANTI SKID INOP lights: lit with the gear down while the switch is off, and
// for 18 draws after every change of the parking brake.
#include "alerting/light_rule.h"
#include "module/gauge.h"
#include "module/gauges.h"
#include "module/helpers.h"
#include "module/host_inputs.h"
#include "module/panel.h"
#include "module/reset.h"
#include "resources/bitmaps.h"
#include "state/state.h"

namespace cv {
namespace {

constexpr f64 gear_down_above = 16380.0;
constexpr u8 settle_draws = 17;
constexpr f64 parking_brake_set = 32767.0;

struct antiskid_gauge_state {
  i32 brake_sample[2] = {};
  u8 slot = 0;
};
CV_PRIVATE_STATE(antiskid_gauge_state, antiskid);


struct parts {
  abi::element_static_image face = static_image(bitmap::antiskid_face, 0, 0);
  abi::element_static_image inbd = lights::lens(bitmap::antiskid_inop_inbd, 2, 1);
  abi::element_static_image outbd = lights::lens(bitmap::antiskid_inop_outbd, 52, 1);
};
using chain_type = element_chain<parts, &parts::face, &parts::inbd, &parts::outbd>;
chain_type chain;

constexpr u32 inbd_step = chain_type::step<&parts::inbd>();
constexpr u32 outbd_step = chain_type::step<&parts::outbd>();

void show_light(const chain_view& root, u32 step, bool lit) {
  // No power condition of its own: a dead cockpit shows none.
  const bool shown = lights::battery_powered() && (lit || alerting.lights_test_active != 0);
  set_element_shown(root, step, shown);
}

void draw(gauge_header*) {
  const f64 brake = panel::refresh(input::parking_brake);
  const f64 gear_1 = panel::refresh(input::gear_extension);
  const f64 gear_2 = panel::refresh(input::gear_extension_other);
  antiskid.brake_sample[antiskid.slot] = saturate<i32>(clamp_f64(brake, 0.0, parking_brake_set));
  antiskid.slot = antiskid.slot != 0 ? 0 : 1;
  u8& timer = alerting.antiskid_settle_timer;
  if (antiskid.brake_sample[0] != antiskid.brake_sample[1]) timer = 0;
  // Judged before the count moves on: 18 draws lit from the change.
  const bool settling = timer <= settle_draws;
  if (timer <= settle_draws) ++timer;
  const chain_view root = chain;
  show_light(root, inbd_step, gear_1 > gear_down_above && (alerting.antiskid_inbd_switch == 0 || settling));
  show_light(root, outbd_step, gear_2 > gear_down_above && (alerting.antiskid_outbd_switch == 0 || settling));
}

void CV_HOSTCALL antiskid_callback(gauge_header* gauge, i32 service, u32) {
  if (service == abi::service_pre_draw) draw(gauge);
}

// No mouse areas: the lights only show.
mouse_rect mouse[] = {mouse_parent(), mouse_end(), mouse_eol()};

}  // namespace

abi::gauge_header gauges::antiskid = make_gauge_header("antiskid", chain.list, mouse, antiskid_callback);

}  // namespace cv
